// The aiming camera's two casts in the Depot arena of a Cleaner mission, as a still view asks
// them frame after frame (the follow's wall cast from above the avatar back to the camera, the
// aim cast along the view), once afresh through Physics::Raycast and once through kept memos.
// Both must give the same answers to the bit; the ratio says what keeping them saves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/ContentBenchMain.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "player/ShooterGameCamera.h"
#include "tests/scene/CleanerRun.h"

namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::RaycastMemo;
using engine::Vector3;

double pair_ns[2] = {0, 0}; // afresh, kept

bool SameHit(bool found_a, const RaycastHit& a, bool found_b, const RaycastHit& b) {
    if (found_a != found_b) return false;
    return !found_a || (std::memcmp(&a.distance, &b.distance, sizeof a.distance) == 0 &&
                        std::memcmp(&a.point, &b.point, sizeof a.point) == 0 && a.collider == b.collider);
}

void BM_StillViewCasts(benchmark::State& state) {
    cleaner_run::ScriptedCleanerRun run(cleaner_run::Options{.seed = 5});
    if (!run.Loaded()) {
        state.SkipWithError("the arena did not load");
        return;
    }
    for (int i = 0; i < 90; ++i) run.Frame();
    const ShooterGameCamera* cam = run.Scene()->main_camera;
    if (!cam || !run.Scene()->player_controller) {
        state.SkipWithError("no camera or player");
        return;
    }
    const int mask = cam->mask;
    const Vector3 eye = cam->transform->Position(), ahead = cam->transform->Forward();
    const Vector3 close = run.Scene()->player_controller->transform->Position() + Vector3(0, 1.8f, 0);
    const float reach = glm::length(eye - close) + cam->padding;
    const Vector3 back = (eye - close) / glm::length(eye - close);
    const bool kept = state.range(0) != 0;

    RaycastMemo follow, aim;
    RaycastHit a, b;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const bool hit_follow =
            kept ? follow.Raycast(close, back, a, reach, mask) : Physics::Raycast(close, back, a, reach, mask);
        const bool hit_aim = kept ? aim.Raycast(eye, ahead, b, 100, mask) : Physics::Raycast(eye, ahead, b, 100, mask);
        benchmark::DoNotOptimize(hit_follow);
        benchmark::DoNotOptimize(hit_aim);
    }
    pair_ns[kept ? 1 : 0] = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
                            static_cast<double>(state.iterations());

    RaycastHit fresh_a, fresh_b, kept_a, kept_b;
    const bool fa = Physics::Raycast(close, back, fresh_a, reach, mask);
    const bool fb = Physics::Raycast(eye, ahead, fresh_b, 100, mask);
    const bool ka = follow.Raycast(close, back, kept_a, reach, mask);
    const bool kb = aim.Raycast(eye, ahead, kept_b, 100, mask);
    if (!SameHit(fa, fresh_a, ka, kept_a) || !SameHit(fb, fresh_b, kb, kept_b))
        state.SkipWithError("the kept casts differ from fresh ones");
}
BENCHMARK(BM_StillViewCasts)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
    const int status = bench::RunContentBenchmarks(argc, argv);
    if (pair_ns[0] > 0 && pair_ns[1] > 0)
        std::printf("still view's two casts: %.0f ns afresh, %.0f ns kept, kept / afresh %.3f\n", pair_ns[0],
                    pair_ns[1], pair_ns[1] / pair_ns[0]);
    return status;
}
