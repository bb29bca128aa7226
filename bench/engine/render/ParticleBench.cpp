// 64 effects shaped as the shipped ones (blood and spark bursts, looping streams), played again
// every second over five seconds at 30 frames a second, against a plain simulation that moves and
// ages every particle every frame. Both start from the same random draws and must end the same.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/PlainParticles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

using namespace engine;

namespace {

// The run is 150 frames of 1/30 s, five seconds. Replays fall on frames 0, 30, 60, 90 and 120, so
// the last one still gets 30 frames before the results are compared.
constexpr int kEffects = 64;
constexpr int kFrames = 150;
constexpr int kReplayEvery = 30;
constexpr float kFrame = 1.0f / 30.0f;

// Played by the benchmark, never on waking.
plain_particles::Settings Shape(float duration, bool loop, float rate, int burst, float lifetime, float speed) {
    plain_particles::Settings s;
    s.duration = duration;
    s.loop = loop;
    s.play_on_awake = false;
    s.emission_rate = rate;
    s.burst = burst;
    s.start_lifetime = lifetime;
    s.start_speed = speed;
    return s;
}
// Effect i takes shape i % 4, so the 64 effects hold 16 of each. The sparks live 0.08 s, less than
// three frames. Both places that index this table write the 4 out, so adding a shape means
// changing both.
const plain_particles::Settings kShapes[] = {
    Shape(0.2f, false, 0, 10, 0.4f, 2),   // hit blood
    Shape(0.5f, false, 0, 30, 0.8f, 3),   // burst blood
    Shape(0.05f, false, 0, 60, 0.08f, 5), // sparks
    Shape(1.0f, true, 40, 5, 0.5f, 1.5f), // a stream
};

// An 8 by 8 grid, 2.5 between neighbours; the integer division picks the row. Effect 10 is in
// column 2 of row 1, at (5, 0.5, 2.5).
Vector3 Place(int i) { return Vector3(float(i % 8) * 2.5f, 0.5f, float(i / 8) * 2.5f); }

// Compares raw bytes in order, so a float that differs in its last bit counts as a mismatch.
bool SameParticles(const std::vector<ParticleSystem::Particle>& a, const std::vector<ParticleSystem::Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) return false;
    return true;
}

void BM_EffectsPlayingOverFiveSeconds(benchmark::State& state) {
    double ours_s = 0, plain_s = 0;
    int runs = 0;
    for (auto _ : state) {
        World world;
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < kEffects; ++i) {
            GameObject* g = world.CreateObject("Effect");
            g->transform->SetPosition(Place(i));
            // Stays inactive until every system is configured, so activation finds the settings,
            // play_on_awake among them, already in place.
            g->SetActive(false);
            auto* ps = g->AddComponent<ParticleSystem>();
            plain_particles::Configure(*ps, kShapes[i % 4]);
            systems.push_back(ps);
        }
        for (ParticleSystem* ps : systems) ps->game_object->SetActive(true);

        // Seeded after the setup, so draws made there cannot shift the sequence; the plain run
        // starts again from the same seed.
        Random::InitState(11);
        auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            if (f % kReplayEvery == 0)
                for (ParticleSystem* ps : systems) ps->Play();
            world.Tick(kFrame);
        }
        auto t1 = std::chrono::steady_clock::now();

        Random::InitState(11);
        std::vector<plain_particles::Plain> plain;
        // Each plain simulation uses the transform of the system with the same index, so both emit
        // from one place. Building them ends before t2 and is not timed.
        for (int i = 0; i < kEffects; ++i) plain.emplace_back(kShapes[i % 4], systems[size_t(i)]->transform);
        auto t2 = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            if (f % kReplayEvery == 0)
                for (auto& p : plain) p.Play();
            for (auto& p : plain) p.Update(kFrame);
        }
        auto t3 = std::chrono::steady_clock::now();

        // Both clocks have stopped, so reading and comparing the particles is in neither time. A
        // mismatch returns before any counter is set.
        for (int i = 0; i < kEffects; ++i) {
            if (!SameParticles(systems[size_t(i)]->Particles(), plain[size_t(i)].Particles())) {
                state.SkipWithError("the particle systems and the plain simulation disagree");
                return;
            }
        }
        ours_s += std::chrono::duration<double>(t1 - t0).count();
        plain_s += std::chrono::duration<double>(t3 - t2).count();
        ++runs;
    }
    // Mean microseconds for one frame of all 64 effects: 0.003 s over 2 runs is 3000 / 300, so 10.
    const double ours_us = ours_s * 1e6 / (double(runs) * kFrames);
    const double plain_us = plain_s * 1e6 / (double(runs) * kFrames);
    state.counters["ours_us/frame"] = ours_us;
    state.counters["plain_us/frame"] = plain_us;
    state.counters["ours/plain"] = plain_us > 0 ? ours_us / plain_us : 0.0;
}
BENCHMARK(BM_EffectsPlayingOverFiveSeconds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
