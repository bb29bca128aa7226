// A minute of game time in the player's test room with 32 target stand-ins, fired at three ways
// in one process: the local rifle held down (the reference), then a teammate's gatling replica
// and a teammate's laser replica, each swept across the targets. Prints the CPU time of one
// frame of each and the replicas' cost beside the rifle's. Each run checks that it really shot:
// the rifle's targets lost health; the replicas' only took the teammate into their hatred.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/EffectScripts.h"
#include "bench/BenchSupport.h"
#include "bench/weapons/RifleRange.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/PlayerTypes.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "tests/weapons/ReplicaTestSupport.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/MissionEffectPools.h"
#include "weapons/WeaponFactory.h"
#include "weapons/WeaponTypes.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// At kFrame's thirty frames a second this is 1,800 frames, one minute of game time per timed
// iteration.
constexpr int kFramesPerRun = 60 * 30;
constexpr int kTargets = 32;
// High enough that no target dies while being shot: 20 damage at ten shots a second for the two
// timed minutes is about 24,000 of the 1,000,000.
constexpr float kTargetHp = 1e6f;

// The values index frame_us and kNames, and main divides by slot 0, so Rifle must stay first and
// the order must match kNames.
enum class Shooter { Rifle, Gatling, Laser };

class Range {
public:
    explicit Range(Shooter who) : who_(who) {
        replica_test::RegisterTypes();
        scene = bench::LoadPlayerTestRoom(world, kFrame);
        player = scene ? scene->player_controller : nullptr;
        input = scene ? scene->input_controller : nullptr;
        // Leaving here keeps ready_ false, which RunMinute turns into a skipped benchmark instead
        // of ticking a half-built room.
        if (!player || !input || !scene->main_camera || !GameData::Instance()) return;
        for (int i = 0; i < kTargets; ++i) {
            const int row = i / 8, col = i % 8;
            // Odd rows shift one unit right, into the gaps of the row in front. Target 13 is row
            // 1, column 5, so x = -7 + 10 + 1 = 4 and z = 4 + 1.1 = 5.1.
            const float x = -7.0f + 2.0f * static_cast<float>(col) + (row % 2 ? 1.0f : 0.0f);
            const float z = 4.0f + 1.1f * static_cast<float>(row);
            targets.push_back(enemy_target::Spawn(*world, {x, 0, z}, kTargetHp));
        }
        pools.Create();
        // The scene gets its pools before anyone is armed, because the teammate is already
        // shooting during the ten ticks that end this constructor.
        scene->fire_line_pool = pools.fire_line_pool->game_object;
        scene->assault_cartridge_pool = pools.assault_cartridge_pool->game_object;
        scene->blood_pool = pools.hit_blood_pool->game_object;
        if (who == Shooter::Rifle) ArmRifle();
        else ArmTeammate(who == Shooter::Gatling ? "Gatling" : "Laser");
        // These frames run outside the timed loop, so settling the room is not charged to the
        // shooter. The rifle's trigger is first pulled in Frame.
        for (int i = 0; i < 10; ++i) world->Tick(kFrame);
        ready_ = who == Shooter::Rifle ? rifle != nullptr : replica != nullptr;
    }
    bool Ready() const { return ready_; }

    // One frame: the aim swings across the targets every six seconds; fire is held.
    void Frame() {
        // frame_ runs on across iterations, so the second minute continues the sweep. Frame 45 is
        // t = 1.5 s, a quarter period, and gives +45 degrees; frame 135 gives -45. One minute
        // holds exactly ten sweeps.
        const float t = static_cast<float>(frame_++) * kFrame;
        const float angle = 45.0f * std::sin(t * 2.0f * 3.14159265f / 6.0f);
        if (rifle) {
            scene->main_camera->SetAngleH(angle);
            input->is_primary_fire = true;
        } else {
            // A replica is aimed by turning the teammate's body; the local rifle is aimed through
            // the camera.
            mate->transform->SetRotation(engine::Quat::Euler(0, angle, 0));
        }
        world->Tick(kFrame);
    }

    // An unhurt target adds exactly 0, so RunMinute can compare a replica's sum with 0 without a
    // tolerance.
    float DamageTaken() const {
        float sum = 0;
        for (const EnemyController* e : targets) sum += kTargetHp - e->enemy_data.cur_hp;
        return sum;
    }
    // Counts the targets whose hate_set holds the teammate. In the rifle run mate is null and the
    // result is 0.
    int Reacted() const {
        int n = 0;
        for (const EnemyController* e : targets) n += mate && e->hate_set.count(mate);
        return n;
    }

    // Declared before world, so it is constructed first and destroyed after the world is gone.
    bench::ScopedSaveDir saves{"replica-bench"};
    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    PlayerController* player = nullptr;
    PlatformInputController* input = nullptr;
    MissionEffectPools pools;
    std::vector<EnemyController*> targets;
    AssaultRifleController* rifle = nullptr;
    replica_test::StandInTeammate* mate = nullptr;
    WeaponController* replica = nullptr;
    std::shared_ptr<WeaponConfig> row = std::make_shared<WeaponConfig>();
    WeaponData record;

private:
    // The rifle keeps a pointer to record, so record has to be a member and not a local. The
    // reserve of 1,000,000 cannot run out in two minutes at ten shots a second.
    void ArmRifle() { rifle = bench::ArmRifle(*world, *player, row, record, 1000000); }
    // Each early return leaves replica null, and the constructor then reports the range as not
    // ready.
    void ArmTeammate(const char* weapon) {
        // The player stands aside; the teammate takes its place, facing the targets.
        player->transform->SetPosition({0, 0, -6});
        mate = replica_test::MakeTeammate(*world, "Prefabs/AvatarModel/Human", {0, 0, 0});
        if (!mate) return;
        replica = WeaponFactory::CreateWeaponCoop(weapon);
        if (!replica) return;
        mate->Hold(replica);
        world->Tick(kFrame);
        mate->BeginShoot();
    }

    Shooter who_;
    bool ready_ = false;
    uint64_t frame_ = 0;
};

// CPU microseconds per frame, indexed by Shooter. A slot stays 0 when its run was filtered out or
// failed its check, and main reads 0 as no result.
double frame_us[3] = {0, 0, 0};
const char* kNames[3] = {"local rifle", "gatling replica", "laser replica"};

// The room is built before the timed loop and checked after it, so neither cost enters the
// figures.
void RunMinute(benchmark::State& state, Shooter who) {
    Range range(who);
    if (!range.Ready()) {
        state.SkipWithError("the test room did not arm its shooter");
        return;
    }
    const bench::FrameTimes t = bench::TimeFrames(state, range, kFramesPerRun);
    const double cpu = t.cpu, wall = t.wall;
    const int64_t frames = t.frames;
    // The runs agree on what they did: the rifle hurt its targets; a replica hurt none and made
    // several react.
    if (who == Shooter::Rifle ? range.DamageTaken() <= 0 : (range.DamageTaken() != 0 || range.Reacted() < 2)) {
        // The measured values are printed before the skip, to show which half of the check failed.
        std::printf("%s: damage %g, reacted %d\n", kNames[int(who)], double(range.DamageTaken()), range.Reacted());
        state.SkipWithError("the shooter did not fire as expected");
        return;
    }
    state.counters["frame_cpu_us"] = cpu / static_cast<double>(frames) * 1e6;
    // Two iterations are 3,600 frames, or 120 game seconds; done in 0.06 s of wall time they would
    // give 2,000.
    state.counters["game_s_per_wall_s"] = static_cast<double>(frames) * kFrame / wall;
    if (who != Shooter::Rifle) state.counters["targets_reacted"] = range.Reacted();
    // Stored only after the checks above, so a run that did not shoot properly never enters main's
    // ratios.
    frame_us[int(who)] = cpu / static_cast<double>(frames) * 1e6;
    std::printf("%s: %.2f us CPU per frame\n", kNames[int(who)], frame_us[int(who)]);
}

void BM_LocalRifleInto32(benchmark::State& s) { RunMinute(s, Shooter::Rifle); }
void BM_GatlingReplicaInto32(benchmark::State& s) { RunMinute(s, Shooter::Gatling); }
void BM_LaserReplicaInto32(benchmark::State& s) { RunMinute(s, Shooter::Laser); }

// The fixed count of two runs both minutes in one Range, so health lost and hatred gained add up
// over them.
BENCHMARK(BM_LocalRifleInto32)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GatlingReplicaInto32)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LaserReplicaInto32)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // A ratio needs both runs: with a filter that selects only the laser, slot 0 is still 0 and
    // nothing is printed.
    for (int i = 1; i < 3; ++i)
        if (frame_us[0] > 0 && frame_us[i] > 0)
            std::printf("%s frame / local rifle frame: %.2f\n", kNames[i], frame_us[i] / frame_us[0]);
    benchmark::Shutdown();
    return 0;
}
