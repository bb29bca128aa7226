// 32 enemies chasing four moving targets over an arena-sized mesh through the whole frame loop,
// each re-aiming every 0.25 s through its navigation component; then the very paths they asked
// for, made through our mesh layer and straight on Detour, with the ratio of the two.
#include "enemies/EnemyController.h"
#include "enemies/EnemyFactory.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "bench/engine/nav/BenchArena.h"
#include "bench/engine/nav/RawDetourPath.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"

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

constexpr int kEnemies = 32;
constexpr int kFrames = 240;  // four seconds at 60 frames a second
constexpr float kFrame = 1.0f / 60.0f;

// One path request as an enemy made it, with the number of corners it received, kept so the same
// request can be repeated on both layers.
struct Query {
    Vector3 from, to;
    size_t corners;
};

// Holds the whole scene. The constructor builds the mesh and makes it current before the world, so
// the agents find it when they start.
struct Arena {
    std::unique_ptr<World> world;
    std::unique_ptr<NavMesh> mesh;
    std::vector<EnemyController*> enemies;
    std::vector<ObjectController*> targets;

    Arena() {
        RegisterSceneTypes();
        RegisterEnemyTypes();
        mesh = NavMesh::Build(ArenaGeometry(), NavBuildSettings{});
        NavMesh::SetCurrent(mesh.get());
        world = std::make_unique<World>();
        world->CreateObject("GameScene")->AddComponent<GameSceneController>();
        for (int t = 0; t < 4; ++t) {
            GameObject* g = world->CreateObject("Target");
            g->transform->SetPosition(TargetAt(t, 0));
            auto* c = g->AddComponent<ObjectController>();
            c->controller_type = ObjectController::ControllerType::Player;
            targets.push_back(c);
        }
        for (int i = 0; i < kEnemies; ++i) {
            GameObject* g = world->CreateObject("Enemy");
            g->transform->SetPosition(StartOf(i));
            auto* agent = g->AddComponent<NavMeshAgent>();
            agent->stopping_distance = 0.5f;
            // The agent and its path component are added before the controller, so both are
            // present when the controller starts.
            g->AddComponent<ControllerNavPath>();
            auto* e = g->AddComponent<EnemyController>();
            e->enemy_data.move_speed = 3.5f;
            e->enemy_data.attack_range = 0.1f;  // keep chasing
            enemies.push_back(e);
        }
        // Runs a first frame before the loop below, which needs the controllers' nav_pather to be
        // set.
        world->Tick(kFrame);
        // Eight enemies share each target. The starting intervals run from 0 to 14 frames, and 15
        // frames at 60 a second make the 0.25 s period, so the re-aims spread over the whole
        // period instead of landing in one frame.
        for (int i = 0; i < kEnemies; ++i) {
            EnemyController* e = enemies[size_t(i)];
            e->target_player = targets[size_t(i % 4)];
            e->check_target_time = 1e9f;  // the chase holds its target
            e->SetTargetPlayer();
            // Staggered, as enemies spawned over frames are.
            e->nav_pather->repath_interval = float(i % 15) * kFrame;
        }
    }
    ~Arena() {
        // The order matters: the world's agents go while the mesh is still alive and current. Left
        // to the members' own destruction, the mesh would go first, as it is declared after the
        // world.
        world.reset();
        NavMesh::SetCurrent(nullptr);
    }

    // Plays 240 frames from first_frame on. With a record it also notes the paths requested; the
    // timed runs pass null and skip that work.
    void Play(int first_frame, std::vector<Query>* record) {
        for (int frame = first_frame; frame < first_frame + kFrames; ++frame) {
            // The targets move before the tick, so enemies that re-aim in this frame aim at the
            // new positions.
            for (int t = 0; t < 4; ++t) targets[size_t(t)]->transform->SetPosition(TargetAt(t, frame));
            world->Tick(kFrame);
            if (!record) continue;
            // An interval of exactly zero after the tick is taken as the sign that this enemy
            // re-aimed in this frame.
            for (size_t i = 0; i < enemies.size(); ++i) {
                ControllerNavPath* nav = enemies[i]->nav_pather;
                // A re-aim during a link crossing waits for the link's end.
                if (nav->repath_interval != 0.0f || nav->nav_agent->IsOnOffMeshLink()) continue;
                // The agent steps before its re-aim: the path starts where this frame's step left it.
                NavMeshAgent* agent = nav->nav_agent;
                record->push_back({agent->NextPosition(), agent->Destination(), agent->PathCorners().size()});
            }
        }
    }
};

// The same query straight on Detour.
size_t RawPath(const NavMesh& mesh, const Query& q, std::vector<dtPolyRef>& polys, std::vector<float>& straight,
               std::vector<unsigned char>& flags, std::vector<dtPolyRef>& refs) {
    return bench_nav::RawPath(mesh, q.from, q.to, polys, straight, flags, refs);
}

void BM_EnemiesChasingOverTheArena(benchmark::State& state) {
    Arena arena;
    if (!arena.mesh) {
        state.SkipWithError("the arena mesh did not build");
        return;
    }
    std::vector<Query> queries;
    arena.Play(0, &queries);
    // In 240 frames an enemy re-aims about 16 times, 32 × 240 / 15 = 512 in all. The limit of 480
    // allows each enemy to miss one, for a late first re-aim or a link crossing.
    if (queries.size() < size_t(kEnemies * kFrames / 15 - kEnemies)) {
        state.SkipWithError("the enemies did not re-aim every quarter second");
        return;
    }

    // The buffers are allocated once and reused, so allocating them is not charged to Detour. A
    // corner takes three floats, hence 256 * 3.
    std::vector<dtPolyRef> polys(512), refs(256);
    std::vector<float> straight(256 * 3);
    std::vector<unsigned char> flags(256);
    NavPath path;
    // Both layers must return as many corners as the enemy received; the positions themselves are
    // not compared.
    for (const Query& q : queries) {
        arena.mesh->FindPath(q.from, q.to, path);
        if (path.corners.size() != q.corners ||
            RawPath(*arena.mesh, q, polys, straight, flags, refs) != q.corners) {
            state.SkipWithError("the mesh layer, Detour and the enemies disagree on a path");
            return;
        }
    }

    // Continues where the recorded frames ended and moves on 240 frames per iteration, so the
    // targets carry on along their course without a jump.
    int frame = kFrames;
    std::chrono::steady_clock::duration frames{0};
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        arena.Play(frame, nullptr);
        frames += std::chrono::steady_clock::now() - start;
        frame += kFrames;
    }

    // The paths are repeated as many times as the frame loop ran. This happens after that loop, so
    // it does not enter the benchmark's own time.
    const int64_t rounds = int64_t(state.iterations());
    auto start = std::chrono::steady_clock::now();
    // Adding up the corners and passing the sum to DoNotOptimize keeps the compiler from dropping
    // the calls.
    size_t corners = 0;
    for (int64_t i = 0; i < rounds; ++i)
        for (const Query& q : queries) {
            arena.mesh->FindPath(q.from, q.to, path);
            corners += path.corners.size();
        }
    auto ours = std::chrono::steady_clock::now() - start;
    start = std::chrono::steady_clock::now();
    for (int64_t i = 0; i < rounds; ++i)
        for (const Query& q : queries) corners += RawPath(*arena.mesh, q, polys, straight, flags, refs);
    auto raw = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(corners);

    // One round covers the requests of 240 frames, so 10 rounds divide by 2400 and the path times
    // can be set beside frame_us.
    const double n = double(rounds) * kFrames;
    const double ours_us = std::chrono::duration<double, std::micro>(ours).count() / n;
    const double raw_us = std::chrono::duration<double, std::micro>(raw).count() / n;
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(frames).count() / n;
    state.counters["paths_per_frame"] = double(queries.size()) / kFrames;
    state.counters["ours_paths_us/frame"] = ours_us;
    state.counters["detour_paths_us/frame"] = raw_us;
    state.counters["ours/detour"] = raw_us > 0 ? ours_us / raw_us : 0.0;
}
BENCHMARK(BM_EnemiesChasingOverTheArena)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, so this file makes a program of its own and cannot be linked with another file
// that has one.
BENCHMARK_MAIN();
