#pragma once
// The player's mission world with what the beam and melee weapons meet: enemies that record
// their hits and take scripted grab draws, boxes, walls, friendly characters, a camera looking
// down +z from behind the player's right shoulder, and a weapon built by hand around a muzzle.
#include <memory>
#include <string>
#include <vector>

#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "tests/player/PlayerTestSupport.h"
#include "weapons/WeaponTypes.h"

namespace beams_test {

using engine::Vector3;

class RecordingEnemy : public EnemyController {
    ENGINE_COMPONENT(RecordingEnemy, EnemyController)
public:
    int hits = 0;
    WeaponController* last_weapon = nullptr;
    int draw = 99;

    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const Vector3& hit_point,
               const Vector3& hit_normal) override {
        ++hits;
        last_weapon = weapon;
        EnemyController::OnHit(damage, weapon, controller, hit_point, hit_normal);
    }

protected:
    int ChaisawDraw() const override { return draw; }
};

// A friendly character: counts what reaches it.
class HitCounter : public ObjectController {
    ENGINE_COMPONENT(HitCounter, ObjectController)
public:
    int hits = 0;
    void OnHit(float, WeaponController*, ObjectController*, const Vector3&, const Vector3&) override { ++hits; }
};

void RegisterBeamsTestTypes();

class BeamWorld : public player_test::PlayerWorld {
public:
    BeamWorld() {
        RegisterWeaponTypes();
        RegisterBeamsTestTypes();
        StartPlayer();
        avatar->damage_val = 0;
    }

    // A weapon of class W hanging at the player's muzzle height, its muzzle at `muzzle`
    // (world, the player standing at the origin facing +z).
    template <class W>
    W* Arm(const std::string& name, WeaponType type, const Vector3& muzzle = {0, 1.5f, 0.5f}) {
        engine::GameObject* g = world->CreateObject(name);
        g->transform->SetParent(player->transform, false);
        g->transform->SetPosition(muzzle);
        g->AddComponent<engine::Renderer>();
        engine::GameObject* ori = world->CreateObject("fire_ori");
        ori->transform->SetParent(g->transform, false);
        before_add(g);
        auto* w = g->AddComponent<W>();
        row->afterFireTime = 0.8f;
        row->combo_base = 1;
        row->recoil = 0;
        record.config = row;
        record.weapon_name = name;
        record.weapon_type = type;
        record.exist_state = WeaponExistState::Owned;
        record.damage_val = 10;
        record.frequency_val = frequency;
        record.clip_capacity = 30;
        record.clip_bullet_count = 30;
        record.total_bullet_count = 100;
        record.range_val = 10;
        w->weapon_data = &record;
        w->SetWeaponAni(player->game_object, player->spine.Get());
        player->primary_weapon.push_back(w);
        player->ChangePrimaryWeapon(w);
        Tick(); // the weapon's start-up
        return w;
    }

    // An enemy whose centroid (one unit above its feet) is at `centroid`, on a 0.6 x 2 x 0.6 box.
    RecordingEnemy* Enemy(const Vector3& centroid, float hp = 1000, Vector3 size = {0.6f, 2, 0.6f}) {
        engine::GameObject* g = world->CreateObject("Enemy");
        g->SetLayer(PhysicsLayer::ENEMY);
        g->transform->SetPosition(centroid - Vector3{0, 1, 0});
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetCenter({0, 1, 0});
        auto* e = g->AddComponent<RecordingEnemy>();
        e->enemy_data.hp_capacity = hp;
        e->enemy_data.cur_hp = hp;
        return e;
    }

    WoodBoxController* Box(const Vector3& centroid, float hp = 1000) {
        engine::GameObject* g = world->CreateObject("WoodBox");
        g->SetLayer(PhysicsLayer::WOOD_BOX);
        g->transform->SetPosition(centroid - Vector3{0, 1, 0});
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize({0.6f, 0.6f, 0.6f});
        box->SetCenter({0, 1, 0});
        auto* b = enemy_target::AddWoodBox(g, hp);
        scene->wood_box_list.emplace_back(g);
        return b;
    }

    engine::GameObject* Block(const Vector3& centre, const Vector3& size, int layer = PhysicsLayer::WALL) {
        engine::GameObject* g = world->CreateObject("Block");
        g->SetLayer(layer);
        g->transform->SetPosition(centre);
        g->AddComponent<engine::BoxCollider>()->SetSize(size);
        return g;
    }

    HitCounter* Npc(const Vector3& centre, const Vector3& size) {
        engine::GameObject* g = Block(centre, size, PhysicsLayer::NPC);
        return g->AddComponent<HitCounter>();
    }

    engine::Camera* Camera(const Vector3& at = {1, 1.5f, -2}) {
        engine::GameObject* g = world->CreateObject("MainCamera");
        g->tag = "MainCamera";
        g->transform->SetPosition(at);
        return g->AddComponent<engine::Camera>();
    }

    // Places what was made this frame and lets the new components start.
    void Settle() {
        Tick();
        engine::Physics::SyncTransforms();
    }

    float Damage(WeaponController* w) const { return w->GetDamageValWithAvatar(player->ComboDamageRatio(), avatar); }

    WeaponData record;
    float frequency = 0.1f; // seconds between shots of the next weapon armed
    std::shared_ptr<WeaponConfig> row = std::make_shared<WeaponConfig>();
    // Runs on the model before the weapon class is added (children its creation step finds).
    std::function<void(engine::GameObject*)> before_add = [](engine::GameObject*) {};
};

} // namespace beams_test
