// What making objects during a mission costs: each template the Depot arena makes while it plays
// (the enemies' models, their break effects, the scene's effects) copied and destroyed again,
// from its compiled description and by walking its JSON, on the same arena in one process; the
// copies must agree object by object. Then the whole Cleaner mission both ways.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <set>

#include "bench/BenchSupport.h"
#include "bench/ContentBenchMain.h"
#include "engine/core/TemplateReplay.h"
#include "enemies/EnemyFactory.h"
#include "scene/GameSceneController.h"
#include "tests/scene/CleanerRun.h"
#include "tests/scene/TemplateTree.h"

namespace {

using cleaner_run::Options;
using cleaner_run::ScriptedCleanerRun;

// The arena after its start-up, with the templates it makes during play.
struct Arena {
    // The seed is fixed, so the walked and the replayed benchmark each start from an arena set up
    // the same way.
    ScriptedCleanerRun run{Options{.seed = 9, .day_level = 30}};
    // Runs parallel to kinds: entry i of one describes entry i of the other, so both must grow
    // together.
    std::vector<std::string> templates;
    // What each is: 0 an enemy's model (a spawn), 1 an enemy's break effect (a death), 2 a scene effect.
    std::vector<int> kinds;

    // Plays the start-up for at most 120 frames, then gathers the templates. Call it once, before
    // CopyAll or Tree.
    bool Ready() {
        if (!run.Loaded()) return false;
        while (!run.Scene()->Inited() && run.Frames() < 120) run.Frame();
        GameSceneController* scene = run.Scene();
        if (!scene || !scene->enemy_ref_map) return false;
        std::set<std::string> seen;
        auto add = [&](const std::string& t, int kind) {
            // An empty name is dropped, and a repeated one keeps the kind it was first seen with.
            // An effect listed both for an enemy and for the scene is thus copied once and counted
            // as a break effect.
            if (t.empty() || !seen.insert(t).second) return;
            templates.push_back(t);
            kinds.push_back(kind);
        };
        for (auto& [type, holder] : scene->enemy_ref_map->Enemy_Set) {
            add(scene->enemy_ref_map->ModelTemplate(type), 0);
            for (const std::string& a : scene->enemy_ref_map->AccessoryOf(type)) add(a, 1);
        }
        for (const std::string& e : scene->Eff_Accessory) add(e, 2);
        // An empty list is refused here, which also keeps the per-copy average in RunCopies from
        // dividing by zero.
        return !templates.empty();
    }

    // One copy of every template, made far off and destroyed at once; CPU seconds by kind.
    void CopyAll(double* cpu) {
        // The caller's array needs three entries, one per kind. Times are added to it, so it must
        // start at zero and can collect over many iterations.
        engine::World& world = *run.World();
        for (size_t i = 0; i < templates.size(); ++i) {
            const double c0 = bench::CpuSeconds();
            // A template that yields no object is skipped, though the time of the attempt still
            // counts. Destroying the copy at once keeps the arena from filling up over the
            // iterations.
            if (engine::GameObject* g =
                    world.Instantiate(templates[i], engine::Vector3(0, -500, 0), engine::Quaternion(1, 0, 0, 0)))
                world.DestroyImmediate(g);
            cpu[kinds[i]] += bench::CpuSeconds() - c0;
        }
    }

    // Describes one copy as a list of lines, so two ways of making it can be compared with a plain
    // vector comparison. If no object is made the list stays empty.
    std::vector<std::string> Tree(const std::string& t) {
        engine::World& world = *run.World();
        std::vector<std::string> out;
        if (engine::GameObject* g = world.Instantiate(t, engine::Vector3(0, -500, 0), engine::Quaternion(1, 0, 0, 0))) {
            template_tree::Describe(*g, 0, out);
            world.DestroyImmediate(g);
        }
        return out;
    }
};

// Index 0 is walked and 1 replayed, taken straight from the bool. A zero left here tells main that
// the benchmark did not finish or was not run.
double copy_us[2] = {0, 0};
double kind_us[2][3] = {};

// Compares both ways on each template before timing anything, so a speed is never reported for
// copies that differ.
void RunCopies(benchmark::State& state, bool replay) {
    Arena arena;
    if (!arena.Ready()) {
        state.SkipWithError("the arena did not load");
        return;
    }
    engine::World& world = *arena.run.World();
    for (const std::string& t : arena.templates) {
        engine::SetTemplateReplay(world, false);
        auto walked = arena.Tree(t);
        engine::SetTemplateReplay(world, true);
        if (arena.Tree(t) != walked) {
            state.SkipWithError(("the copies of " + t + " differ").c_str());
            return;
        }
    }
    // The comparison above leaves replay switched on, so the wanted way has to be set again before
    // the timed loop.
    engine::SetTemplateReplay(world, replay);
    double cpu[3] = {0, 0, 0};
    for (auto _ : state) arena.CopyAll(cpu);
    double count[3] = {0, 0, 0};
    for (int k : arena.kinds) ++count[k];
    const char* names[3] = {"us_enemy_model", "us_break_effect", "us_scene_effect"};
    double total = 0;
    for (int k = 0; k < 3; ++k) {
        total += cpu[k];
        // Seconds over all iterations become microseconds per copy: 0.012 s over 200 iterations
        // and 3 templates is 20 us. A kind without templates reports 0 instead of dividing by
        // zero.
        const double us = count[k] > 0 ? cpu[k] / static_cast<double>(state.iterations()) / count[k] * 1e6 : 0;
        state.counters[names[k]] = us;
        kind_us[replay][k] = us;
    }
    // Averaged over templates, not over the three kinds, so a kind with more templates weighs
    // more.
    const double us = total / static_cast<double>(state.iterations()) / static_cast<double>(arena.templates.size()) * 1e6;
    state.counters["us_per_copy"] = us;
    state.counters["templates"] = static_cast<double>(arena.templates.size());
    copy_us[replay] = us;
}

void BM_CopyWalked(benchmark::State& state) { RunCopies(state, false); }
void BM_CopyReplayed(benchmark::State& state) { RunCopies(state, true); }

double mission_rate[2] = {0, 0};

void RunMission(benchmark::State& state, bool replay) {
    double wall = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        ScriptedCleanerRun run(Options{.seed = 5});
        if (!run.Loaded()) {
            state.SkipWithError("the arena did not load");
            return;
        }
        // The switch belongs to a world, and each iteration makes a new one, so it is set each
        // time. Loading is already done by then and is not affected.
        engine::SetTemplateReplay(*run.World(), replay);
        const auto w0 = std::chrono::steady_clock::now();
        run.RunToShop();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        frames += run.Frames();
        if (!run.AtShop()) {
            state.SkipWithError("the mission did not reach the shop");
            return;
        }
    }
    // Frames times the frame length is the game time played, so 600 game seconds in 0.25 wall
    // seconds is a rate of 2400.
    const double rate = static_cast<double>(frames) * cleaner_run::kFrame / wall;
    state.counters["game_s_per_wall_s"] = rate;
    // Reached only when every mission got to the shop; an early return leaves the entry at its
    // earlier value.
    mission_rate[replay] = rate;
}

void BM_MissionWalked(benchmark::State& state) { RunMission(state, false); }
void BM_MissionReplayed(benchmark::State& state) { RunMission(state, true); }

BENCHMARK(BM_CopyWalked)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_CopyReplayed)->Unit(benchmark::kMillisecond)->Iterations(200);
// Both mission benchmarks play the same seed the same number of times, which makes their rates
// comparable.
BENCHMARK(BM_MissionWalked)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MissionReplayed)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    const int status = bench::RunContentBenchmarks(argc, argv);
    // Needs both results, so a filter that picks one benchmark prints no ratio. Times are divided
    // walked by replayed, while the mission rates below are divided the other way round; in both,
    // above 1 means replay is faster.
    if (copy_us[0] > 0 && copy_us[1] > 0)
        std::printf("a copy: %.1f us walked, %.1f us replayed (%.2fx); enemy model %.1f -> %.1f us, break effect "
                    "%.1f -> %.1f us, scene effect %.1f -> %.1f us\n",
                    copy_us[0], copy_us[1], copy_us[0] / copy_us[1], kind_us[0][0], kind_us[1][0], kind_us[0][1],
                    kind_us[1][1], kind_us[0][2], kind_us[1][2]);
    if (mission_rate[0] > 0 && mission_rate[1] > 0)
        std::printf("whole mission: %.0f game s per wall s walked, %.0f replayed (%.2fx)\n", mission_rate[0],
                    mission_rate[1], mission_rate[1] / mission_rate[0]);
    return status;
}
