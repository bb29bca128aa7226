#pragma once
// The player's mission world with a rifle in hand, the mission's tracer and case pools, and a
// camera the test can pin: the camera at (0, 0.5, -3) looking along +z over the player standing
// at the origin facing +z, so the aim ray runs straight down the z axis at height 0.5.
#include <memory>
#include <string>
#include <vector>

#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "tests/player/CameraTestSupport.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/MissionEffectPools.h"
#include "weapons/WeaponTypes.h"

namespace rifle_test {

using engine::Vector3;
const engine::Quaternion kAhead(1, 0, 0, 0);

struct RifleSpec {
    std::string name = "AK47";
    float damage = 20;
    float interval = 0.1f;  // seconds between shots
    int clip = 30;
    int total = 300;
    float combo_base = 0.5f;
    float recoil = 3;
    bool infinite = false;
};

class RifleWorld : public player_test::CameraWorld {
public:
    explicit RifleWorld(const RifleSpec& spec = {}) {
        RegisterWeaponTypes();
        enemy_target::RegisterTypes();
        pools.Create();
        scene->fire_line_pool = pools.fire_line_pool->game_object;
        scene->assault_cartridge_pool = pools.assault_cartridge_pool->game_object;
        avatar->damage_val = 10; // adds 10 x interval to every shot
        rifle = MakeRifle(spec);
        // Held at the shoulder pointing where the player faces, whatever pose the clips give
        // the hand.
        rifle->SetWeaponAni(player->game_object, player->spine.Get());
        rifle->ori_pos = {0.25f, 1.3f, 0.3f};
        rifle->Reset(player->transform);
        player->primary_weapon.push_back(rifle);
        player->ChangePrimaryWeapon(rifle);
        Tick(); // the rifle's set-up
    }

    AssaultRifleController* MakeRifle(const RifleSpec& spec) {
        engine::GameObject* g = world->CreateObject(spec.name);
        g->AddComponent<engine::Renderer>();
        engine::GameObject* muzzle = world->CreateObject("fire_ori");
        muzzle->transform->SetParent(g->transform, false);
        muzzle->transform->SetLocalPosition({0, 0, 0.6f});
        engine::GameObject* ejector = world->CreateObject("bullet_eff_ori");
        ejector->transform->SetParent(g->transform, false);
        ejector->transform->SetLocalPosition({0.1f, 0.05f, 0.1f});
        auto* w = g->AddComponent<AssaultRifleController>();
        w->Accessory = std::make_shared<std::vector<std::string>>(std::vector<std::string>{
            "Prefabs/Effect/RifleFireSpark", "Prefabs/Effect/HitSpark", "Prefabs/Effect/HitMetal",
            "Prefabs/Effect/HitWood"});
        row->recoil = spec.recoil;
        row->combo_base = spec.combo_base;
        row->is_infinity_ammo = spec.infinite;
        row->afterFireTime = 0.8f;
        record.config = row;
        record.weapon_name = spec.name;
        record.weapon_type = WeaponType::AssaultRifle;
        record.exist_state = WeaponExistState::Owned;
        record.damage_val = spec.damage;
        record.frequency_val = spec.interval;
        record.clip_capacity = spec.clip;
        record.clip_bullet_count = spec.clip;
        record.total_bullet_count = spec.total;
        w->weapon_data = &record;
        return w;
    }

    // Puts the camera, the player and the muzzle where the header says, for a shot fired now.
    void Pin() {
        player->transform->SetPosition({0, 0, 0});
        player->transform->SetRotation(kAhead);
        camera->transform->SetPosition({0, 0.5f, -3});
        camera->transform->SetRotation(kAhead);
        aim->transform->SetPosition({0, 0.5f, 20});
        if (rifle->fire_ori) {
            rifle->fire_ori->SetPosition({0.2f, 1.3f, 0.6f});
            rifle->fire_ori->SetRotation(kAhead);
        }
        engine::Physics::SyncTransforms();
    }
    // One shot past the fire-ready clip, with the pinned camera.
    void Shoot() {
        Pin();
        rifle->ready_fire = WeaponController::FireReady::Finished;
        rifle->Fire(player, player_test::kFrame);
    }

    engine::GameObject* Block(const Vector3& center, const Vector3& size, int layer, const std::string& name = "Block") {
        engine::GameObject* w = Wall(center, size, layer);
        w->name = name;
        return w;
    }
    EnemyController* Target(float z, float hp = 100) {
        return enemy_target::Spawn(*world, {0, 0, z}, hp);
    }

    static int InUse(const engine::Handle<engine::GameObject>& pool) {
        auto* p = pool ? pool->GetComponent<ObjectPool>() : nullptr;
        return p ? p->CountInUse() : -1;
    }
    int Tracers() const { return pools.fire_line_pool->CountInUse(); }
    int Cases() const { return pools.assault_cartridge_pool->CountInUse(); }
    // The damage of one shot: the weapon's, plus the avatar's per-second share over one interval.
    float ShotDamage(const RifleSpec& spec = {}) const { return spec.damage + 10 * spec.interval; }

    std::shared_ptr<WeaponConfig> row = std::make_shared<WeaponConfig>();
    WeaponData record;
    MissionEffectPools pools;
    AssaultRifleController* rifle = nullptr;
};

} // namespace rifle_test
