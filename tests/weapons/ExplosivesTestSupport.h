#pragma once
// A mission world for the explosive weapons: the player world of the player tests over a content
// root that adds small projectile templates ("Prefabs/Fixture/<class>": a trigger sphere on the
// player-projectile layer carrying the class; mines a solid body instead), the blast pools,
// probe enemies that keep every hit in order, and helpers for walls, props and mines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/ObjectPool.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/Files.h"
#include "engine/physics/Rigidbody.h"
#include "tests/player/PlayerTestSupport.h"
#include "weapons/MinesController.h"
#include "weapons/RPGController.h"
#include "weapons/WeaponTypes.h"

namespace explosives_test {

using engine::Vector3;

// What every probe enemy took, in the order the hits came, across the whole world.
struct HitLog {
    struct Hit {
        std::string target;
        float damage;
        ObjectController* attacker;
        Vector3 normal;
    };
    std::vector<Hit> hits;
    std::vector<float> DamageTo(const std::string& name) const {
        std::vector<float> out;
        for (const Hit& h : hits)
            if (h.target == name) out.push_back(h.damage);
        return out;
    }
};

class ProbeEnemy : public EnemyController {
    ENGINE_COMPONENT(ProbeEnemy, EnemyController)
public:
    HitLog* log = nullptr;
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const Vector3& hit_point,
               const Vector3& hit_normal) override {
        if (log) log->hits.push_back({game_object->name, damage, controller, hit_normal});
        EnemyController::OnHit(damage, weapon, controller, hit_point, hit_normal);
    }
};

// An actor on any layer that only records its hits (a touched player, a friend).
class ProbeActor : public ObjectController {
    ENGINE_COMPONENT(ProbeActor, ObjectController)
public:
    HitLog* log = nullptr;
    void OnHit(float damage, WeaponController*, ObjectController* controller, const Vector3&,
               const Vector3& hit_normal) override {
        if (log) log->hits.push_back({game_object->name, damage, controller, hit_normal});
    }
};

// The real content root seen through links, plus the fixture templates.
class FixtureContent {
public:
    FixtureContent();
    ~FixtureContent();
    // "Prefabs/Fixture/<class_name>", written on first use.
    std::string ProjectileTemplate(const std::string& class_name, bool solid_body = false);

private:
    std::string root_, old_root_;
};

class ExplosivesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh world for the next case of a table.
    void Reset() {
        TearDown();
        SetUp();
    }

    // Probe enemy whose feet stand at `at` (centroid one unit up), registered at once.
    ProbeEnemy* Enemy(const std::string& name, const Vector3& at, float hp = 1000);
    WoodBoxController* Box(const Vector3& at, float hp = 1000);
    engine::GameObject* Wall(const Vector3& at, const Vector3& size, int layer = PhysicsLayer::WALL);
    // An object the projectile can touch, on the given layer.
    engine::GameObject* Touch(const std::string& name, const Vector3& at, int layer, float radius = 0.2f);
    // A mine lying armed at `at` (its centre half a unit up), listed in placement order.
    MineProjectile* ArmedMine(const std::string& name, const Vector3& at, float damage = 7, float radius = 5);
    // A projectile of the class, still, at `at`, fields set as its launcher would.
    ProjectileController* Projectile(const std::string& class_name, const Vector3& at, float damage, float radius,
                                     WeaponController* weapon, float life);
    // A weapon record whose row gives the combo gain, recoil and blast radius.
    WeaponData* Record(WeaponType type, const std::string& name, float damage, float combo_base, float radius,
                       int clip = 5, int total = 20);
    ObjectPool* PoolOf(engine::Handle<engine::GameObject> GameSceneController::*pool) const;
    int BlastsIn(engine::Handle<engine::GameObject> GameSceneController::*pool) const;
    std::vector<std::string> MineNames() const;

    void Tick(int frames = 1) { pw->Tick(frames); }

    std::unique_ptr<FixtureContent> content;
    std::unique_ptr<player_test::PlayerWorld> pw;
    engine::World* world = nullptr;
    GameSceneController* scene = nullptr;
    PlayerController* player = nullptr;
    HitLog log;
    std::vector<std::unique_ptr<WeaponData>> records;
    std::vector<std::shared_ptr<WeaponConfig>> rows;
};

} // namespace explosives_test
