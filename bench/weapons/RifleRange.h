#pragma once
// The firing benchmarks' shared room: the player's test room loaded headless, the local rifle put
// in the player's hands, and the timed minutes of frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/EffectScripts.h"
#include "bench/BenchSupport.h"
#include "data/WeaponData.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "player/PlayerController.h"
#include "player/PlayerTypes.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/WeaponTypes.h"

namespace bench {

// The player's test room in a new world, with the types the firing benchmarks place, ticked until
// its player stands (at most 30 frames). The scene, or none when the room did not load.
inline GameSceneController* LoadPlayerTestRoom(std::unique_ptr<engine::World>& world, float frame) {
    engine::BuildSettings::Override("platform", "android");
    engine::RegisterRenderTypes();
    engine::RegisterModelTypes();
    engine::RegisterPhysicsTypes();
    RegisterEffectScriptTypes();
    RegisterPlayerTypes();
    RegisterSceneTypes();
    RegisterWeaponTypes();
    enemy_target::RegisterTypes();
    engine::Physics::ReloadLayerMatrix();
    world = std::make_unique<engine::World>();
    world->LoadScene("PlayerTest");
    GameSceneController* scene = GameSceneController::Instance();
    for (int i = 0; i < 30 && scene && !scene->player_controller; ++i) world->Tick(frame);
    return scene;
}

// An AK47 held by the player: ten shots a second of 20 damage, a clip of 30 and `bullets` in
// reserve, its muzzle 0.6 ahead, its flash and hit effects from the shipped prefabs. `row` and
// `record` are the caller's, so it can read what was spent.
inline AssaultRifleController* ArmRifle(engine::World& world, PlayerController& player,
                                        const std::shared_ptr<WeaponConfig>& row, WeaponData& record, int bullets) {
    engine::GameObject* g = world.CreateObject("AK47");
    g->AddComponent<engine::Renderer>();
    engine::GameObject* muzzle = world.CreateObject("fire_ori");
    muzzle->transform->SetParent(g->transform, false);
    muzzle->transform->SetLocalPosition({0, 0, 0.6f});
    engine::GameObject* ejector = world.CreateObject("bullet_eff_ori");
    ejector->transform->SetParent(g->transform, false);
    ejector->transform->SetLocalPosition({0.1f, 0.05f, 0.1f});
    auto* rifle = g->AddComponent<AssaultRifleController>();
    rifle->Accessory = std::make_shared<std::vector<std::string>>(std::vector<std::string>{
        "Prefabs/Effect/RifleFireSpark", "Prefabs/Effect/HitSpark", "Prefabs/Effect/HitMetal", "Prefabs/Effect/HitWood"});
    row->recoil = 3;
    row->combo_base = 0.2f;
    row->afterFireTime = 0.8f;
    record.config = row;
    record.weapon_name = "AK47";
    record.weapon_type = WeaponType::AssaultRifle;
    record.exist_state = WeaponExistState::Owned;
    record.damage_val = 20;
    record.frequency_val = 0.1f;
    record.clip_capacity = 30;
    record.clip_bullet_count = 30;
    record.total_bullet_count = bullets;
    rifle->weapon_data = &record;
    rifle->SetWeaponAni(player.game_object, player.spine.Get());
    rifle->ori_pos = {0.25f, 1.3f, 0.3f};
    rifle->Reset(player.transform);
    player.primary_weapon.push_back(rifle);
    player.ChangePrimaryWeapon(rifle);
    return rifle;
}

// What the timed minutes cost: process CPU and wall seconds over so many frames.
struct FrameTimes {
    double cpu = 0, wall = 0;
    int64_t frames = 0;
    double CpuMicrosPerFrame() const { return cpu / static_cast<double>(frames) * 1e6; }
};

// Each iteration of `state` runs `frames_per_run` of `range.Frame()`, timed.
template <class Range> FrameTimes TimeFrames(benchmark::State& state, Range& range, int frames_per_run) {
    FrameTimes t;
    for (auto _ : state) {
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = CpuSeconds();
        for (int i = 0; i < frames_per_run; ++i) range.Frame();
        t.cpu += CpuSeconds() - c0;
        t.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        t.frames += frames_per_run;
    }
    return t;
}

} // namespace bench
