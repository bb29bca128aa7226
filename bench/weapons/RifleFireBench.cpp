// A minute of game time in the player's test room with the rifle held down: 32 target stand-ins
// and wood boxes among pillars of every wall kind, the camera sweeping across them, the whole
// world ticked headless at 30 frames a second. Prints game seconds per wall second (goal 2,000)
// and the CPU time of one frame.
//
// The same room with the player standing idle runs beside it as the reference: the ratio says
// what firing costs on top of a frame. The firing run checks that it really fired and hit: every
// cartridge spent is a shot, and the targets lost health.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/weapons/RifleRange.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "audio/EffectScripts.h"
#include "player/PhysicsLayer.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/PlayerTypes.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/MissionEffectPools.h"
#include "weapons/WeaponTypes.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFramesPerRun = 60 * 30; // a minute of game time
constexpr int kTargets = 32;
constexpr float kTargetHp = 1e6f;      // nobody dies: every run shoots the same room

class FiringRange {
public:
    explicit FiringRange(bool armed) {
        scene = bench::LoadPlayerTestRoom(world, kFrame);
        player = scene ? scene->player_controller : nullptr;
        input = scene ? scene->input_controller : nullptr;
        if (!Ready()) return;
        BuildRoom();
        pools.Create();
        scene->fire_line_pool = pools.fire_line_pool->game_object;
        scene->assault_cartridge_pool = pools.assault_cartridge_pool->game_object;
        if (armed) Arm();
        for (int i = 0; i < 10; ++i) world->Tick(kFrame);
    }

    bool Ready() const { return player && input && scene && scene->main_camera; }

    // One frame: the camera swings across the targets every six seconds; the trigger is held.
    void Frame() {
        const float t = static_cast<float>(frame_++) * kFrame;
        scene->main_camera->SetAngleH(45.0f * std::sin(t * 2.0f * 3.14159265f / 6.0f));
        input->is_primary_fire = rifle != nullptr;
        world->Tick(kFrame);
    }

    float DamageTaken() const {
        float sum = 0;
        for (const EnemyController* t : targets) sum += kTargetHp - t->enemy_data.cur_hp;
        return sum;
    }
    int TargetsHit() const {
        int n = 0;
        for (const EnemyController* t : targets) n += t->enemy_data.cur_hp < kTargetHp;
        return n;
    }
    long Spent() const { return rifle ? kBullets - record.total_bullet_count : 0; }

    static constexpr int kBullets = 1000000;
    bench::ScopedSaveDir saves{"rifle-bench"};
    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    PlayerController* player = nullptr;
    PlatformInputController* input = nullptr;
    MissionEffectPools pools;
    std::vector<EnemyController*> targets;
    AssaultRifleController* rifle = nullptr;
    std::shared_ptr<WeaponConfig> row = std::make_shared<WeaponConfig>();
    WeaponData record;

private:
    engine::GameObject* Block(const engine::Vector3& center, const engine::Vector3& size, int layer) {
        engine::GameObject* g = world->CreateObject("Pillar");
        g->SetLayer(layer);
        g->transform->SetPosition(center);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        return g;
    }

    // Four rows of eight targets north of the player, pillars of the three wall kinds and four
    // boxes between them.
    void BuildRoom() {
        for (int i = 0; i < kTargets; ++i) {
            const int row = i / 8, col = i % 8;
            const float x = -7.0f + 2.0f * static_cast<float>(col) + (row % 2 ? 1.0f : 0.0f);
            const float z = 2.0f + 1.1f * static_cast<float>(row);
            targets.push_back(enemy_target::Spawn(*world, {x, 0, z}, kTargetHp));
        }
        const int kinds[] = {PhysicsLayer::WALL, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD};
        for (int i = 0; i < 6; ++i)
            Block({-7.5f + 3.0f * static_cast<float>(i), 1.5f, 1.2f}, {0.4f, 3, 0.4f}, kinds[i % 3]);
        for (int i = 0; i < 4; ++i)
            enemy_target::SpawnWoodBox(*world, {-6.0f + 4.0f * static_cast<float>(i), 0, 1.0f}, kTargetHp);
    }

    void Arm() { rifle = bench::ArmRifle(*world, *player, row, record, kBullets); }

    uint64_t frame_ = 0;
};

double idle_frame_us = 0, firing_frame_us = 0;

void RunMinute(benchmark::State& state, bool armed) {
    FiringRange range(armed);
    if (!range.Ready()) {
        state.SkipWithError("the test room did not make its player and camera");
        return;
    }
    const bench::FrameTimes t = bench::TimeFrames(state, range, kFramesPerRun);
    const double wall = t.wall, cpu = t.cpu;
    const int64_t frames = t.frames;
    if (armed) {
        // At ten shots a second less the reloads, a minute fires hundreds of cartridges.
        const long minutes = static_cast<long>(state.iterations());
        if (range.Spent() < 300 * minutes || range.TargetsHit() < 4 || range.DamageTaken() <= 0) {
            std::printf("spent %ld, targets hit %d, damage %g\n", range.Spent(), range.TargetsHit(), static_cast<double>(range.DamageTaken()));
            state.SkipWithError("the rifle did not fire and hit as expected");
            return;
        }
        state.counters["shots_per_game_s"] = static_cast<double>(range.Spent()) / (60.0 * static_cast<double>(minutes));
        state.counters["targets_hit"] = range.TargetsHit();
    }
    const double game_seconds = static_cast<double>(frames) * kFrame;
    state.counters["game_s_per_wall_s"] = game_seconds / wall;
    state.counters["frame_cpu_us"] = cpu / static_cast<double>(frames) * 1e6;
    std::printf("%s: %.0f game s per wall s (goal 2000), %.2f us CPU per frame\n", armed ? "firing" : "idle",
                game_seconds / wall, cpu / static_cast<double>(frames) * 1e6);
    (armed ? firing_frame_us : idle_frame_us) = cpu / static_cast<double>(frames) * 1e6;
}

void BM_RifleFiringMinute(benchmark::State& state) { RunMinute(state, true); }
void BM_IdleMinute(benchmark::State& state) { RunMinute(state, false); }

BENCHMARK(BM_IdleMinute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RifleFiringMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (idle_frame_us > 0 && firing_frame_us > 0)
        std::printf("firing frame / idle frame: %.2f\n", firing_frame_us / idle_frame_us);
    benchmark::Shutdown();
    return 0;
}
