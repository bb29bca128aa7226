// 32 agents chasing four moving targets over an arena-sized mesh, each re-pathing every 0.25 s
// (staggered, 60 frames a second), against Detour's own queries for the very same paths.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "bench/engine/nav/BenchArena.h"
#include "bench/engine/nav/RawDetourPath.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>

using namespace engine;

namespace {

using bench_nav::ArenaGeometry;
using bench_nav::StartOf;
using bench_nav::TargetAt;

// Plays a fixed chase through the agents once to record each path request, replays those requests
// on Detour to confirm the corner counts, and only then times both sides. Scenario owns the world,
// the mesh and the agents, and makes its mesh the current one for as long as it lives. Reset has
// to come before each Play, so that every run starts from the same spots as the recorded one.
constexpr int kAgents = 32;
constexpr int kFramesPerRepath = 15;  // 0.25 s at 60 frames a second
constexpr int kFrames = 240;          // four seconds of play per iteration
constexpr float kFrame = 1.0f / 60.0f;

// One recorded request: its two ends and the number of corners the agent's path had.
struct Query {
    Vector3 from, to;
    size_t corners;
};

struct Scenario {
    World world;
    std::unique_ptr<NavMesh> mesh;
    std::vector<NavMeshAgent*> agents;

    Scenario() {
        mesh = NavMesh::Build(ArenaGeometry(), NavBuildSettings{});
        // Build may have given null; the benchmark tests the mesh before it plays anything.
        NavMesh::SetCurrent(mesh.get());
        for (int i = 0; i < kAgents; ++i) {
            GameObject* object = world.CreateObject("Enemy_" + std::to_string(i));
            object->transform->SetPosition(StartOf(i));
            auto* agent = object->AddComponent<NavMeshAgent>();
            agent->auto_traverse_off_mesh_link = true;
            agents.push_back(agent);
        }
    }
    // The destructor body runs before the members go, so the mesh stops being current before it is
    // freed.
    ~Scenario() { NavMesh::SetCurrent(nullptr); }

    void Reset() {
        for (int i = 0; i < kAgents; ++i) agents[size_t(i)]->Warp(StartOf(i));
    }

    // One run of our layer; `record` collects every path asked for.
    void Play(std::vector<Query>* record) {
        for (int frame = 0; frame < kFrames; ++frame) {
            for (int i = 0; i < kAgents; ++i) {
                NavMeshAgent* agent = agents[size_t(i)];
                // Adding i spreads the requests: agent 0 asks on frames 0, 15, 30, agent 1 on 14,
                // 29, 44. That makes two or three paths a frame, 16 per agent and 512 in a whole
                // run.
                if ((frame + i) % kFramesPerRepath == 0) {
                    Vector3 from = agent->NextPosition();
                    Vector3 to = TargetAt(i % 4, frame);
                    agent->SetDestination(to);
                    // The corners are counted before Step moves the agent, so they belong to the
                    // path from `from`, the same one RawPath is asked for later.
                    if (record) record->push_back({from, to, agent->PathCorners().size()});
                }
                agent->Step(kFrame);
            }
        }
    }
};

// The same query straight on Detour.
size_t RawPath(const NavMesh& mesh, const Query& q, std::vector<dtPolyRef>& polys, std::vector<float>& straight,
               std::vector<unsigned char>& flags, std::vector<dtPolyRef>& refs) {
    return bench_nav::RawPath(mesh, q.from, q.to, polys, straight, flags, refs);
}

void BM_AgentsRepathingOverTheArena(benchmark::State& state) {
    Scenario scenario;
    if (!scenario.mesh) {
        state.SkipWithError("the arena mesh did not build");
        return;
    }
    std::vector<Query> queries;
    scenario.Reset();
    scenario.Play(&queries);

    // RawPath takes its limits from polys.size() and flags.size(), so refs needs as many entries
    // as flags, and straight three floats for each.
    std::vector<dtPolyRef> polys(512), refs(256);
    std::vector<float> straight(256 * 3);
    std::vector<unsigned char> flags(256);
    for (const Query& q : queries) {
        // Only the number of corners is compared, not their positions.
        if (RawPath(*scenario.mesh, q, polys, straight, flags, refs) != q.corners) {
            state.SkipWithError("Detour gives another path than the agents followed");
            return;
        }
    }

    std::chrono::steady_clock::duration ours{0};
    for (auto _ : state) {
        state.PauseTiming();
        scenario.Reset();
        state.ResumeTiming();
        // A clock of our own beside the library's, since the ratio below needs this total as a
        // plain number. Like the paused timing, it leaves Reset out.
        auto start = std::chrono::steady_clock::now();
        scenario.Play(nullptr);
        ours += std::chrono::steady_clock::now() - start;
    }

    auto start = std::chrono::steady_clock::now();
    size_t corners = 0;
    // Replayed once per iteration after the timed loop, so both totals cover the same number of
    // frames and the library's own time excludes Detour's.
    for (int64_t i = 0; i < int64_t(state.iterations()); ++i)
        for (const Query& q : queries) corners += RawPath(*scenario.mesh, q, polys, straight, flags, refs);
    auto raw = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(corners);

    double frames = double(state.iterations()) * kFrames;
    // Our figure holds everything Play does, the Step of all 32 agents included, while Detour's
    // holds the path queries alone.
    double ours_us = std::chrono::duration<double, std::micro>(ours).count() / frames;
    double raw_us = std::chrono::duration<double, std::micro>(raw).count() / frames;
    state.counters["paths_per_frame"] = double(queries.size()) / kFrames;
    state.counters["ours_us/frame"] = ours_us;
    state.counters["detour_us/frame"] = raw_us;
    state.counters["ours/detour"] = raw_us > 0 ? ours_us / raw_us : 0.0;
    state.counters["polygons"] = double(scenario.mesh->PolygonCount());
}
BENCHMARK(BM_AgentsRepathingOverTheArena)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
