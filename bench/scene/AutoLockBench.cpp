// Auto-aim over a full mission's worth of targets (32 enemies and the arena's wood boxes) in the
// Depot arena: the driver's way, which searches every 0.5 s and only re-projects its target in
// between, against a plain search on every frame. Both must settle on the same target; prints the
// ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "audio/EffectScripts.h"
#include "bench/ContentBenchMain.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "player/ShooterGameCamera.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "ui/ZUICamera.h"
#include "ui/ZUIControl.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

struct Arena {
    // An early return leaves weapon null, so Ready() is false and the benchmark reports an error
    // instead of measuring half an arena.
    Arena() {
        path = std::filesystem::temp_directory_path() / ("morbrik-autolock-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        engine::Paths::SetSaveDir(path.string() + "/");
        engine::BuildSettings::Override("platform", "android");
        RegisterMissionSceneTypes();
        engine::Physics::ReloadLayerMatrix();
        world = std::make_unique<engine::World>();
        world->LoadScene("Depot");
        scene = GameSceneController::Instance();
        // Up to 60 ticks, two seconds of play, for the scene to come up; the loop ends early once
        // it has.
        for (int i = 0; i < 60 && scene && !scene->Inited(); ++i) world->Tick(kFrame);
        if (!scene || !scene->Inited()) return;
        for (int i = 0; i < 5; ++i) world->Tick(kFrame);
        // Four rows of eight in front of the player, some behind the inner wall.
        for (int i = 0; i < 32; ++i) {
            // The remainder picks the column and the integer quotient the row. For i = 13 the
            // column is 5 and the row 1, giving x = -7 + 10 = 3 and z = -12 + 6 = -6. Over all 32,
            // x runs from -7 to 7 and z from -12 to 6.
            const engine::Vector3 at(-7.0f + 2.0f * static_cast<float>(i % 8), 0, -12.0f + 6.0f * static_cast<float>(i / 8));
            // The index is the key in the scene's set, so the 32 entries must not collide with
            // each other; the same number ends the target's name.
            scene->Enemy_Set[i] = enemy_target::Spawn(*world, at, 100, "E_" + std::to_string(i));
        }
        config = std::make_shared<WeaponConfig>();
        config->is_auto_lock = true;
        record.config = config;
        record.weapon_type = WeaponType::AssaultRifle;
        weapon = world->CreateObject("Weapon")->AddComponent<WeaponController>();
        // The weapon keeps a plain pointer to this struct's own record, so the Arena must not be
        // moved or copied while the weapon lives.
        weapon->weapon_data = &record;
        // No world tick follows the spawns, so physics is brought up to date by hand before the
        // first cast asks about the new targets.
        engine::Physics::SyncTransforms();
    }
    // Resetting the world first destroys the weapon while the record it points at is still alive,
    // since members are destroyed after this body has run.
    ~Arena() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    bool Ready() const { return scene && scene->Inited() && weapon; }

    // The plain way: every candidate tested on every call, as the search step does.
    ObjectController* PlainSearch() const {
        const engine::Camera* cam = scene->main_camera->GetComponent<engine::Camera>();
        const engine::Vector3 eye = scene->main_camera->transform->Position();
        float best = 99999;
        ObjectController* found = nullptr;
        auto consider = [&](ObjectController* actor) {
            const engine::Vector3 at = actor->centroid();
            const engine::Vector3 screen = cam->WorldToScreenPoint(at);
            // A negative depth means the point lies behind the camera, where its projected
            // position would be meaningless.
            if (screen.z < 0) return;
            const engine::Vector3 ui = scene->zui_camera->ScreenToUIPoint(screen);
            const float dist = glm::length(at - eye);
            // The tests run in order of cost: the distance first, then the lock rectangle, and the
            // cast through the scene last, for a candidate that would otherwise win. An equal
            // distance is refused, so the first one found keeps a tie.
            if (dist >= best || !scene->Auto_Lock_Rect->PtInControl({ui.x, ui.y}) ||
                GameSceneController::CheckBlockBetween(at, eye))
                return;
            best = dist;
            found = actor;
        };
        for (const auto& [id, actor] : scene->Enemy_Set) consider(actor);
        // List entries may be empty and a broken box is no longer a target; both are passed over
        // before any projecting is done.
        for (const auto& h : scene->wood_box_list)
            if (auto* box = h ? h->GetComponent<WoodBoxController>() : nullptr; box && !box->Broken()) consider(box);
        return found;
    }

    std::filesystem::path path;
    std::unique_ptr<engine::World> world;
    GameSceneController* scene = nullptr;
    std::shared_ptr<WeaponConfig> config;
    WeaponData record;
    WeaponController* weapon = nullptr;
};

// One simulated second (30 frames) of aiming per iteration, both ways.
void BM_AutoLockAgainstPlainSearch(benchmark::State& state) {
    // Static, so the arena is built on the first call and reused if the library calls this
    // function again. It is then destroyed at program exit.
    static Arena arena;
    if (!arena.Ready()) {
        state.SkipWithError("the Depot arena did not come up");
        return;
    }
    double driver_s = 0, plain_s = 0;
    ObjectController* plain_target = nullptr;
    for (auto _ : state) {
        // Done before the clock is read, so the reset is not charged to the driver, and an
        // iteration does not carry on from the lock the last one ended with.
        arena.scene->ResetAutoLock();
        auto t0 = std::chrono::steady_clock::now();
        // Thirty steps of 1/30 s make the simulated second. The world is not ticked in between, so
        // both ways look at the same still scene and their answers can be compared.
        for (int f = 0; f < 30; ++f) arena.scene->DoAutoLock(kFrame, arena.weapon);
        driver_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 30; ++f) plain_target = arena.PlainSearch();
        plain_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(plain_target);
    }
    ObjectController* driver_target = arena.scene->auto_lock_target.target_obj.Get();
    // Finding nothing counts as a failure too. Otherwise two searches that both came back empty
    // would pass as agreeing.
    if (!driver_target || driver_target != plain_target) {
        state.SkipWithError("the driver and the plain search chose different targets");
        return;
    }
    // Both sums cover the same iterations, so the count cancels out. A value above 1 means the
    // driver is the cheaper way.
    state.counters["plain_over_driver"] = plain_s / driver_s;
    std::printf("auto-aim, 32 enemies: driver %.3f ms, plain search every frame %.3f ms per second of frames, "
                "plain/driver %.2fx, same target\n",
                1e3 * driver_s / static_cast<double>(state.iterations()),
                1e3 * plain_s / static_cast<double>(state.iterations()), plain_s / driver_s);
}
// The count is fixed at 20, so each way gets 20 simulated seconds, 600 frames. A driver total of
// 0.04 s would print as 2.000 ms.
BENCHMARK(BM_AutoLockAgainstPlainSearch)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) { return bench::RunContentBenchmarks(argc, argv); }
