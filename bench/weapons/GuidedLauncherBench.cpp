// The busiest launcher frame: the guided launcher's 16 missiles homing on 16 moving targets, one
// frame per iteration (the world's whole step: the missiles' flight and contacts, the targets).
// Beside it the same flight written plainly over an array of poses; both runs start from the
// same launch, must end at the same places, and the ratio of their costs is printed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "weapons/PGMController.h"
#include "weapons/WeaponTypes.h"

namespace {

// Flies homing missiles through the game's own World and again through PlainStep, then compares
// cost and end positions. Setup prepares a content folder and registers the types; each Mission
// builds a world with targets, a launcher and its weapon record. Launch fills the launcher's lock
// list and fires, and Step moves the targets before ticking the world. BM_GuidedAgainstPlain works
// out the aim points in advance and records each frame's game time, so PlainStep gets matching
// inputs. PlainStep takes its constants from PGMProjectile and PGMController but repeats the
// steering itself, so a change to the missiles' flight must be made here too.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMissiles = 16;
constexpr int kFlightFrames = 240; // four seconds: the targets stay out of reach

namespace fs = std::filesystem;

// The shipped content seen through links, plus the missile template.
struct Setup {
    Setup() {
        const fs::path real(GAME_ASSETS_DIR);
        // The process id keeps benchmarks running at the same time out of each other's folder.
        const fs::path root = fs::temp_directory_path() / ("guided-bench-" + std::to_string(::getpid()));
        // Each benchmark function has its own static Setup, so this can run twice in one process
        // on the same folder, and creating links that already exist would throw. remove_all
        // deletes the links themselves, not the content they point to.
        fs::remove_all(root);
        fs::create_directories(root / "resources" / "Bench");
        // The links store the path as given, so GAME_ASSETS_DIR must be absolute. The resources
        // folder is left out and made as a real directory, so that the Bench folder can be added
        // without writing into the real content.
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "resources") fs::create_directory_symlink(e.path(), root / e.path().filename());
        for (const auto& e : fs::directory_iterator(real / "resources")) fs::create_symlink(e.path(), root / "resources" / e.path().filename());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement.
        std::ofstream(root / "resources" / "Bench" / "Missile.json")
            << R"({"root": {"name": "Missile", "layer": 16, "components": [
                 {"type": "SphereCollider", "fields": {"radius": 0.2, "is_trigger": true}}, {"type": "PGMProjectile"}]}})";
        engine::Paths::SetContentRoot(root.string());
        engine::Physics::ReloadLayerMatrix();
        engine::Log::SetEchoToStderr(false);
        engine::RegisterRenderTypes();
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        RegisterEffectScriptTypes();
        RegisterWeaponTypes();
        RegisterSceneTypes();
        enemy_target::RegisterTypes();
    }
};

// The targets walk sideways, so every missile turns every frame.
engine::Vector3 TargetFeet(int i, double t) {
    // Depends only on the index and the time, so positions for later frames can be computed ahead.
    // Target 0 at time 0 stands at x = -30; its neighbours are 4 apart, each swaying by up to 3.
    const float x = -30.0f + 4.0f * static_cast<float>(i) + 3.0f * static_cast<float>(std::sin(t + i));
    return {x, 0, 160};
}

struct Mission {
    engine::World world;
    GameSceneController* scene = nullptr;
    PGMController* launcher = nullptr;
    std::vector<EnemyController*> targets;
    WeaponData record;
    std::shared_ptr<WeaponConfig> row = std::make_shared<WeaponConfig>();
    double t = 0;

    Mission() {
        // CreatePool and FindObjectsOfType are not passed a world, so this one is made current
        // first.
        world.MakeCurrent();
        scene = world.CreateObject("GameScene")->AddComponent<GameSceneController>();
        scene->boom_m_pool = ObjectPool::CreatePool("BoomMPool", "Prefabs/Effect/BoomM", 1, 3)->game_object;
        for (int i = 0; i < kMissiles; ++i) targets.push_back(enemy_target::Spawn(world, TargetFeet(i, 0), 1e9f));
        engine::GameObject* g = world.CreateObject("PGM");
        g->transform->SetPosition({0, 1.5f, 0});
        launcher = g->AddComponent<PGMController>();
        row->is_infinity_ammo = true;
        record.config = row;
        record.damage_val = 50;
        record.clip_capacity = record.clip_bullet_count = record.total_bullet_count = 1;
        // The launcher holds a plain pointer into this Mission, so a Mission must stay where it
        // was built and not be copied or moved.
        launcher->weapon_data = &record;
        // Names the template that Setup writes to resources/Bench/Missile.json; the two must
        // change together.
        launcher->Accessory = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Bench/Missile"});
        // Runs one frame before any launch, so t is already 1/60 when the constructor ends.
        Step();
    }
    void Step() {
        t += kFrame;
        // Targets move before the tick, so missiles steer at this frame's positions. The aim
        // points in BM_GuidedAgainstPlain rely on this order.
        for (int i = 0; i < kMissiles; ++i) targets[i]->transform->SetPosition(TargetFeet(i, t));
        world.Tick(kFrame);
    }
    // One missile at each target, launched as a release does.
    void Launch() {
        for (EnemyController* e : targets) {
            PGMController::LockEntry lock;
            lock.info.type = NearestTargetType::Enemy;
            lock.info.transform = e->transform;
            lock.info.target_obj = e;
            lock.info.enabel = true;
            launcher->auto_lock_target_dir.push_back(lock);
        }
        launcher->fireable = true;
        launcher->CheckHit(nullptr);
    }
    std::vector<PGMProjectile*> Missiles() const { return engine::GameObject::FindObjectsOfType<PGMProjectile>(); }
};

// The same homing flight over plain poses.
struct PlainMissile {
    engine::Vector3 position{0};
    engine::Quaternion rotation{1, 0, 0, 0};
    // Pitch and position are what carry over between frames; the rotation is rebuilt at every
    // step.
    float pitch = PGMProjectile::kInitialPitch;
};

void PlainStep(std::vector<PlainMissile>& missiles, const std::vector<engine::Vector3>& aims, float dt, float game_time) {
    for (size_t i = 0; i < missiles.size(); ++i) {
        PlainMissile& m = missiles[i];
        // Starts afresh from the line to the aim point, which must differ from the missile's
        // position for the direction to exist.
        m.rotation = engine::Quat::LookRotation(engine::Vec::Normalized(aims[i] - m.position));
        m.pitch = std::max(0.0f, m.pitch - PGMProjectile::kPitchDrop * dt);
        const engine::Vector3 right = m.rotation * engine::Vector3(1, 0, 0);
        // Tilts the nose up from that line: facing +z with right at +x, a turn about -right
        // carries forward towards +y. The tilt shrinks steadily and stops at zero, after which the
        // missile heads straight for its aim.
        m.rotation = engine::Quat::AngleAxis(m.pitch, -right) * m.rotation;
        const engine::Vector3 forward = m.rotation * engine::Vector3(0, 0, 1);
        // The roll comes from the total game time and is not added up frame by frame. Turning
        // about the forward axis leaves the heading unchanged, so it does not affect the position.
        m.rotation = engine::Quat::AngleAxis(game_time * PGMProjectile::kRollDegrees, forward) * m.rotation;
        m.position += (m.rotation * engine::Vector3(0, 0, 1)) * (PGMController::kMissileSpeed * dt);
    }
}

void BM_GuidedMissilesInFlight(benchmark::State& state) {
    static Setup setup;
    Mission mission;
    mission.Launch();
    int frames = 0;
    for (auto _ : state) {
        // After 240 frames the missiles are replaced, with the clock paused, so that the measured
        // frames stay within the flight. DestroyImmediate removes the old ones before the new
        // launch.
        if (frames == kFlightFrames) {
            state.PauseTiming();
            for (PGMProjectile* m : mission.Missiles()) mission.world.DestroyImmediate(m->game_object);
            mission.Launch();
            frames = 0;
            state.ResumeTiming();
        }
        mission.Step();
        ++frames;
    }
    state.counters["missiles"] = static_cast<double>(mission.Missiles().size());
}
BENCHMARK(BM_GuidedMissilesInFlight)->Unit(benchmark::kMicrosecond);

// Both flights from one launch over the same frames: the places must agree; prints the ratio.
void BM_GuidedAgainstPlain(benchmark::State& state) {
    static Setup setup;
    double ours_s = 0, plain_s = 0, worst = 0;
    for (auto _ : state) {
        Mission mission;
        mission.Launch();
        std::vector<PGMProjectile*> missiles = mission.Missiles();
        // The loops below index missiles up to kMissiles, so a smaller count must stop here.
        if (missiles.size() != kMissiles) {
            state.SkipWithError("the release did not launch one missile per target");
            return;
        }
        std::vector<PlainMissile> plain(kMissiles);
        // Pairs missile i with target i, which relies on Missiles() listing them in launch order.
        for (int i = 0; i < kMissiles; ++i) plain[i].position = missiles[i]->transform->Position();
        // The plain flight sees each frame's targets as the missiles do: after they moved.
        std::vector<std::vector<engine::Vector3>> aims(kFlightFrames, std::vector<engine::Vector3>(kMissiles));
        std::vector<float> times(kFlightFrames);
        const double t0 = mission.t;
        // Step adds kFrame before it moves the targets, hence f + 1: with t0 at 1/60, frame 0 aims
        // at the positions for 2/60. The aim point is 1 above the target's feet.
        for (int f = 0; f < kFlightFrames; ++f)
            for (int i = 0; i < kMissiles; ++i) aims[f][i] = TargetFeet(i, t0 + kFrame * (f + 1)) + engine::Vector3(0, 1, 0);

        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFlightFrames; ++f) {
            mission.Step();
            // Recorded as the frames run, because PlainStep needs the same game time for its roll.
            times[f] = static_cast<float>(engine::Time::ScaledTime());
        }
        ours_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFlightFrames; ++f) PlainStep(plain, aims[f], kFrame, times[f]);
        plain_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(plain.data());

        for (int i = 0; i < kMissiles; ++i)
            worst = std::max<double>(worst, engine::Vec::Distance(missiles[i]->transform->Position(), plain[i].position));
    }
    // Allows a gap of 0.01 for rounding, since the two flights do not do identical arithmetic. The
    // largest gap over all missiles and iterations is what counts.
    if (worst > 1e-2) state.SkipWithError("the two flights end apart");
    state.counters["worst_gap"] = worst;
    state.counters["ours_over_plain"] = ours_s / plain_s;
    // Totals are divided by all frames flown: 0.0072 s over 3 iterations of 240 frames prints as
    // 10 us.
    std::printf("guided missiles: ours %.3f us, plain %.3f us per frame of %d missiles, ours/plain %.1fx, apart by %.2g\n",
                1e6 * ours_s / (kFlightFrames * state.iterations()), 1e6 * plain_s / (kFlightFrames * state.iterations()),
                kMissiles, ours_s / plain_s, worst);
}
BENCHMARK(BM_GuidedAgainstPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
