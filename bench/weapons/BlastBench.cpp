// Who a blast reaches, over a field of 400 target stand-ins among walls: our test (squared
// distance first, the line cast only for targets inside the radius) against the plain order (a
// line cast for every target, then the distance). Both must pick the same targets for every
// blast; prints the speed ratio.
#include <chrono>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerTypes.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "weapons/BlastReach.h"
#include "weapons/WeaponTypes.h"

namespace {

// Times two functions that answer the same question, which enemies a blast at a point reaches, on
// one shared Field. OurReach asks blast_reach::Enemies, while PlainReach walks the scene's
// Enemy_Set itself. BM_BlastReach times one of them per run, chosen by its argument.
// BM_OursAgainstPlain runs both over the same blast points and compares the resulting lists, so a
// difference in order counts as a mismatch too.
constexpr float kRadius = 5;
constexpr int kBlasts = 200;

struct Field {
    // The order matters: the content root comes before anything that may load content, the types
    // are registered before objects are made, and the random seed is set before the first draw.
    Field() {
        engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
        engine::Log::SetEchoToStderr(false);
        engine::RegisterRenderTypes();
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        RegisterPlayerTypes();
        RegisterSceneTypes();
        RegisterWeaponTypes();
        enemy_target::RegisterTypes();
        engine::Physics::ReloadLayerMatrix();
        // A fixed seed gives the same walls and blasts on every run. Walls draw first, so changing
        // their number also moves every blast point.
        engine::Random::InitState(7);
        scene = world.CreateObject("GameScene")->AddComponent<GameSceneController>();
        engine::GameObject* floor = world.CreateObject("Floor");
        floor->SetLayer(PhysicsLayer::FLOOR);
        // A box 1 thick centred at -0.5 has its top at height 0, where the targets are spawned.
        floor->transform->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j) enemy_target::Spawn(world, {i * 3.0f - 30, 0, j * 3.0f - 30});
        for (int k = 0; k < 60; ++k) {
            engine::GameObject* w = world.CreateObject("Wall");
            w->SetLayer(PhysicsLayer::WALL);
            // Values in braces are evaluated left to right, so x is drawn before z under any
            // compiler and the layout stays repeatable.
            w->transform->SetPosition({engine::Random::Range(-30.0f, 30.0f), 1, engine::Random::Range(-30.0f, 30.0f)});
            w->AddComponent<engine::BoxCollider>()->SetSize({2, 3, 0.3f});
        }
        for (int b = 0; b < kBlasts; ++b)
            blasts.push_back({engine::Random::Range(-30.0f, 30.0f), 1.2f, engine::Random::Range(-30.0f, 30.0f)});
        // One step and a transform sync complete the set-up before the first line cast. The
        // benchmarks do not tick this world again.
        world.Tick(1.0f / 60);
        engine::Physics::SyncTransforms();
    }
    engine::World world;
    GameSceneController* scene = nullptr;
    std::vector<engine::Vector3> blasts;
};

// The field is built on the first call, by whichever benchmark runs first, and lives until the
// program exits. Both callers fetch it before their timed loop, so building it is not measured.
Field& TheField() {
    static Field field;
    return field;
}

// The plain order: a line cast for every target before its distance is looked at.
std::vector<ObjectController*> PlainReach(const GameSceneController& scene, const engine::Vector3& p) {
    std::vector<ObjectController*> out;
    for (const auto& [id, enemy] : scene.Enemy_Set) {
        const engine::Vector3 c = enemy->centroid();
        if (GameSceneController::CheckBlockBetween(p, c)) continue;
        // The comparison is strict and uses squares to avoid a root: an offset of (3, 0, 4) gives
        // 25, which is not below 25, so a target exactly 5 away is left out.
        if (engine::Vec::SqrMagnitude(c - p) < kRadius * kRadius) out.push_back(enemy);
    }
    return out;
}

std::vector<ObjectController*> OurReach(const engine::Vector3& p) {
    std::vector<ObjectController*> out;
    // Unwraps each handle to a plain pointer, so the list has the same type as PlainReach's and
    // the two can be compared with ==.
    for (const auto& h : blast_reach::Enemies(p, kRadius)) out.push_back(h.Get());
    return out;
}

void BM_BlastReach(benchmark::State& state) {
    Field& f = TheField();
    const bool ours = state.range(0) == 1;
    size_t reached = 0;
    for (auto _ : state) {
        for (const engine::Vector3& p : f.blasts) reached += ours ? OurReach(p).size() : PlainReach(*f.scene, p).size();
    }
    // Average over all blasts: 1800 targets reached in 3 iterations of 200 blasts gives 3.
    state.counters["targets_per_blast"] =
        static_cast<double>(reached) / (static_cast<double>(state.iterations()) * kBlasts);
    state.SetLabel(ours ? "distance first" : "line cast first");
}
BENCHMARK(BM_BlastReach)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Both side by side on the same blasts: the same targets, in the same order; prints the ratio.
void BM_OursAgainstPlain(benchmark::State& state) {
    Field& f = TheField();
    double ours_s = 0, plain_s = 0;
    bool agree = true;
    size_t reached = 0;
    for (auto _ : state) {
        std::vector<std::vector<ObjectController*>> a, b;
        auto t0 = std::chrono::steady_clock::now();
        for (const engine::Vector3& p : f.blasts) a.push_back(OurReach(p));
        ours_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        t0 = std::chrono::steady_clock::now();
        for (const engine::Vector3& p : f.blasts) b.push_back(PlainReach(*f.scene, p));
        plain_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Once false, this stays false, so a mismatch in any iteration is still reported after the
        // loop. The comparison runs outside both timed spans.
        agree = agree && a == b;
        for (const auto& r : a) reached += r.size();
    }
    if (!agree) state.SkipWithError("the two orders reach different targets");
    // Above 1 means that the distance-first order is faster.
    state.counters["plain_over_ours"] = plain_s / ours_s;
    std::printf("blast reach: %d blasts over %zu targets, ours %.3f ms, plain %.3f ms, plain/ours %.1fx, %.2f reached per blast\n",
                kBlasts, f.scene->Enemy_Set.size(), 1e3 * ours_s / state.iterations(), 1e3 * plain_s / state.iterations(),
                plain_s / ours_s, static_cast<double>(reached) / (static_cast<double>(state.iterations()) * kBlasts));
}
// With a fixed count the library need not call the function repeatedly to find one, which would
// print the line each time.
BENCHMARK(BM_OursAgainstPlain)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
