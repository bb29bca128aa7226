// 64 playing sources for one frame, headless and mixed by OpenAL Soft; 500 sound-event triggers
// per frame through a count limit and the rules.
#include <chrono>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "audio/ZAudioEffects.h"
#include "audio/ZAudioLimits.h"
#include "audio/ZAudioManager.h"
#include "audio/ZAudioRuleMaxTime.h"
#include "bench/ContentBenchMain.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace {

// Measures what the audio layer costs per 1/60 s world tick, with short sine clips made in memory.
// The headless benchmark ticks looping sources, replays the same number of frames in a plain
// position loop, and fails if the two timings part. The mixed benchmark follows each tick with a
// loopback render of the same length of sound. The trigger benchmark fires sound events in bursts
// between ticks and reports how many sources are playing at the end.
constexpr float kFrame = 1.0f / 60.0f;

// The length is cut down to whole samples: 0.5 s at 22050 Hz gives 11025 mono samples. The peak of
// 0.3 leaves headroom below full scale.
engine::AudioClipRef Tone(float seconds, float freq) {
    std::vector<float> s(static_cast<size_t>(seconds * 22050));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(6.2831853f * freq * i / 22050.0f);
    return engine::AudioClip::FromSamples("tone", s, 1, 22050);
}

// 64 sources: every one plays a looping clip, every fourth has a one-shot on top.
std::vector<engine::AudioSource*> SixtyFour(engine::World& world) {
    std::vector<engine::AudioSource*> out;
    for (int i = 0; i < 64; ++i) {
        auto* s = world.CreateObject("Source")->AddComponent<engine::AudioSource>();
        // Each source gets its own length and pitch, so the loops wrap on different frames: source
        // 0 has 0.5 s at pitch 0.8, source 63 has 1.13 s at 1.43.
        s->SetClip(Tone(0.5f + 0.01f * i, 220.0f + 10.0f * i));
        s->SetLoop(true);
        s->SetPitch(0.8f + 0.01f * i);
        out.push_back(s);
    }
    // This tick comes before Play, so the plain timing, which starts from zero after this function
    // returns, does not count it.
    world.Tick(kFrame);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i]->Play();
        if (i % 4 == 0) out[i]->PlayOneShot(Tone(30.0f, 880.0f));
    }
    return out;
}

// The same timing written plainly: one position per source, wrapped at its clip's length.
struct PlainVoice {
    double time, length, pitch;
};

void BM_SixtyFourPlayingSourcesHeadless(benchmark::State& state) {
    engine::World world;
    std::vector<engine::AudioSource*> sources = SixtyFour(world);
    std::vector<PlainVoice> plain;
    for (auto* s : sources) plain.push_back({0.0, s->Clip()->Length(), s->Pitch()});
    // One untimed tick, matched by the single plain step below. Both sides must have advanced the
    // same number of frames before the loop starts, or the drift check compares different moments.
    world.Tick(kFrame);
    for (auto& v : plain) v.time = std::fmod(v.time + kFrame * v.pitch, v.length);

    uint64_t frames = 0;
    auto engine_start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Tick(kFrame);
        // Counted so that the plain loop replays exactly as many frames as the engine ran.
        ++frames;
    }
    const double engine_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - engine_start).count();
    // The plain loop over the same frames, timed on its own.
    auto start = std::chrono::steady_clock::now();
    for (uint64_t f = 0; f < frames; ++f) {
        for (auto& v : plain) v.time = std::fmod(v.time + static_cast<double>(kFrame) * v.pitch, v.length);
        // A compiler barrier once per frame, to keep the optimizer from folding the frames of this
        // loop together.
        benchmark::ClobberMemory();
    }
    const double plain_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    double worst = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        double d = std::abs(sources[i]->Time() - plain[i].time);
        // Positions wrap, so the shorter way round the clip counts. In a 0.5 s clip, 0.499 against
        // 0.001 differs by 0.498 one way but only 0.002 the other.
        worst = std::max(worst, std::min(d, plain[i].length - d));
    }
    if (worst > 1e-3) state.SkipWithError("sources and the plain timing disagree");
    state.counters["plain_ns_per_frame"] = plain_ns / static_cast<double>(frames);
    // Both totals cover the same frames, so they divide without being scaled per frame.
    state.counters["ratio_to_plain"] = plain_ns > 0 ? engine_ns / plain_ns : 0;
    state.counters["worst_drift_s"] = worst;
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_SixtyFourPlayingSourcesHeadless);

void BM_SixtyFourPlayingSourcesMixed(benchmark::State& state) {
    if (!engine::AudioDevice::OpenLoopback(44100)) {
        state.SkipWithError("no loopback device");
        return;
    }
    {
        // The inner scope destroys the world and its sources before the device is closed below.
        engine::World world;
        SixtyFour(world);
        // 44100 / 60 is 735 sample frames, so each render covers one tick; two channels make 1470
        // values.
        std::vector<int16_t> out(735 * 2); // one frame at 44.1 kHz, stereo
        for (auto _ : state) {
            world.Tick(kFrame);
            engine::AudioDevice::RenderLoopback(out.data(), 735);
            benchmark::DoNotOptimize(out.data());
        }
        state.SetItemsProcessed(state.iterations() * 64);
    }
    engine::AudioDevice::Close();
}
BENCHMARK(BM_SixtyFourPlayingSourcesMixed);

// 50 enemies, each with copies of two hit events: one limited by count, both under a rule.
void BM_FiveHundredTriggersPerFrame(benchmark::State& state) {
    // These records are static and outlive a world. The library may call this function several
    // times while it settles on an iteration count, so each call starts from empty records and the
    // same random seed.
    ZAudioEffectRandom::s_random_index.clear();
    ZAudioEffectRandom::s_play_interval.clear();
    ZAudioLimitTimeAndCount::ClearRecords();
    engine::Random::InitState(1);
    engine::World world;
    ZAudioManager::instance();
    std::vector<engine::AudioClipRef> clips = {Tone(0.12f, 300), Tone(0.15f, 400), Tone(0.1f, 500)};
    std::vector<IZAudioEvent*> events;
    for (int enemy = 0; enemy < 50; ++enemy) {
        engine::GameObject* owner = world.CreateObject("Enemy");
        for (const char* name : {"BulletHit", "BluntHit"}) {
            engine::GameObject* g = world.CreateObject(name);
            // The object stays inactive until its components and their fields are set.
            g->SetActive(false);
            g->transform->SetParent(owner->transform, false);
            auto* src = g->AddComponent<engine::AudioSource>();
            src->SetVolume(0.7f);
            auto* e = g->AddComponent<ZAudioEffectRandom>();
            e->audioClips = clips;
            e->volumOffset = 0.1f;
            e->pitchOffset = 0.1f;
            // The second letter tells the names apart: BulletHit has 'u' and gets the count limit,
            // BluntHit has 'l' and does not.
            if (name[1] == 'u') {
                auto* limit = g->AddComponent<ZAudioLimitTimeAndCount>();
                limit->maxCount = 3;
                limit->deltaTime = 0.1f;
            }
            g->SetActive(true);
            events.push_back(e);
        }
    }
    for (auto [mode, max] : {std::pair{ZAudioRuleMaxTime::Mode::Default, 8}, std::pair{ZAudioRuleMaxTime::Mode::Cutoff, 1}}) {
        engine::GameObject* g = world.CreateObject("Rule");
        g->SetActive(false);
        auto* rule = g->AddComponent<ZAudioRuleMaxTime>();
        rule->evtRefs = {{"SoundEvent/BulletHit", {}}, {"SoundEvent/BluntHit", {}}};
        rule->mode = mode;
        rule->max = max;
        // Still milliseconds here; the rule turns it into 0.03 s when it is set up.
        rule->judgeTime = 30;
        g->SetActive(true);
    }
    world.Tick(kFrame);
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            events[next]->Trigger();
            next = (next * 7 + 13) % events.size();
        }
        world.Tick(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 500);
    state.counters["playing_sources"] = static_cast<double>(ZAudioManager::instance()->PlayingCount());
}
BENCHMARK(BM_FiveHundredTriggersPerFrame);

} // namespace

int main(int argc, char** argv) { return bench::RunContentBenchmarks(argc, argv); }
