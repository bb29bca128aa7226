// A whole Cleaner mission in the Depot arena, headless at 30 frames a second, played by the
// scripted player of the mission tests from the quest to the shop: prints game seconds per wall
// second (goal at least 2,000).
//
// Then the arena under a full house: the player stops firing and shrugs off every blow, the waves
// fill the registry to its cap of 32, and each frame with 32 live enemies is timed (goal at most
// 1 ms of CPU). The same arena with the waves not started yet is the reference: the ratio says
// what 32 enemies cost on top of the arena's frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "bench/BenchSupport.h"
#include "bench/ContentBenchMain.h"
#include "data/AvatarData.h"
#include "tests/scene/CleanerRun.h"

namespace {

using cleaner_run::Options;
using cleaner_run::ScriptedCleanerRun;

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_CleanerMissionToTheShop(benchmark::State& state) {
    double wall = 0, cpu = 0;
    int64_t frames = 0;
    int wins = 0;
    uint64_t digest = 0;
    for (auto _ : state) {
        ScriptedCleanerRun run(Options{.seed = 5});
        if (!run.Loaded()) {
            state.SkipWithError("the arena did not load");
            return;
        }
        const double w0 = WallSeconds(), c0 = bench::CpuSeconds();
        run.RunToShop();
        cpu += bench::CpuSeconds() - c0;
        wall += WallSeconds() - w0;
        frames += run.Frames();
        if (!run.AtShop()) {
            state.SkipWithError("the mission did not reach the shop");
            return;
        }
        wins += run.win_frame >= 0;
        // Every run of one seed plays the same mission; the digest lets a change be checked
        // against the build before it.
        if (digest != 0 && digest != run.Digest()) {
            state.SkipWithError("two runs of one seed differ");
            return;
        }
        digest = run.Digest();
    }
    const double game_seconds = static_cast<double>(frames) * cleaner_run::kFrame;
    state.counters["game_s_per_wall_s"] = game_seconds / wall;
    state.counters["frame_cpu_us"] = cpu / static_cast<double>(frames) * 1e6;
    state.counters["wins"] = wins;
    std::printf("whole mission: %.0f game s per wall s (goal 2000), %.1f us CPU per frame, %.0f game s a run, "
                "frame records %016llx\n",
                game_seconds / wall, cpu / static_cast<double>(frames) * 1e6,
                game_seconds / static_cast<double>(state.iterations()), static_cast<unsigned long long>(digest));
}

double idle_frame_us = 0, full_frame_us = 0;

// Frames with the arena full (or, for the reference, before the first wave) timed one by one.
void RunArena(benchmark::State& state, bool full) {
    ScriptedCleanerRun run(Options{.seed = 9, .day_level = 30});
    if (!run.Loaded()) {
        state.SkipWithError("the arena did not load");
        return;
    }
    run.hold_fire = true;
    // The start-up, then the first second of the kind's four-second wait before its waves.
    while (!run.Scene()->Inited() && run.Frames() < 120) run.Frame();
    for (int i = 0; i < 30; ++i) run.Frame();
    PlayerController* player = run.Scene()->player_controller;
    if (!player || !player->avatar_data) {
        state.SkipWithError("no player");
        return;
    }
    player->avatar_data->hp_capacity = player->avatar_data->cur_hp = 1e12f;
    if (full) {
        while (run.LiveEnemies() < 32 && run.Frames() < 30 * 600) {
            run.Frame();
            player->avatar_data->cur_hp = 1e12f;
        }
        if (run.LiveEnemies() < 32) {
            state.SkipWithError("the waves did not fill the arena");
            return;
        }
    }
    double cpu = 0;
    int64_t timed = 0;
    for (auto _ : state) {
        player->avatar_data->cur_hp = 1e12f;
        const bool counts = full ? run.LiveEnemies() >= 32 : run.LiveEnemies() == 0;
        const double c0 = bench::CpuSeconds();
        run.Frame();
        const double spent = bench::CpuSeconds() - c0;
        if (counts) {
            cpu += spent;
            ++timed;
        }
    }
    if (timed == 0) {
        state.SkipWithError("no frame had the wanted number of enemies");
        return;
    }
    const double us = cpu / static_cast<double>(timed) * 1e6;
    state.counters["frame_cpu_us"] = us;
    state.counters["timed_frames"] = static_cast<double>(timed);
    std::printf("%s: %.1f us CPU per frame (%s) over %lld frames, frame records %016llx\n",
                full ? "32 live enemies" : "arena, no enemies", us, full ? "goal 1000" : "reference",
                static_cast<long long>(timed), static_cast<unsigned long long>(run.Digest()));
    (full ? full_frame_us : idle_frame_us) = us;
}

void BM_ArenaBeforeTheWaves(benchmark::State& state) { RunArena(state, false); }
void BM_ArenaWith32Enemies(benchmark::State& state) { RunArena(state, true); }

BENCHMARK(BM_CleanerMissionToTheShop)->Unit(benchmark::kMillisecond)->Iterations(3);
// The kind waits four seconds before its first wave: about 90 frames are left for the reference.
BENCHMARK(BM_ArenaBeforeTheWaves)->Unit(benchmark::kMicrosecond)->Iterations(60);
BENCHMARK(BM_ArenaWith32Enemies)->Unit(benchmark::kMicrosecond)->Iterations(900);

} // namespace

int main(int argc, char** argv) {
    const int status = bench::RunContentBenchmarks(argc, argv);
    if (idle_frame_us > 0 && full_frame_us > 0)
        std::printf("32-enemy frame / arena frame: %.2f\n", full_frame_us / idle_frame_us);
    return status;
}
