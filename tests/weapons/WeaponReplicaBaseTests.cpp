// The replica base a teammate's weapon is built on: no HUD, never dry, damage 0, the shot pacing
// and the ready phase of the weapon it copies, attached hidden at the hand, and zero-damage hits
// that only enter the teammate in an enemy's hatred. Replicas made through the factory from the
// shipped templates share this device's record of the weapon and never spend it.
#include <gtest/gtest.h>

#include <memory>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "tests/player/CameraTestSupport.h"
#include "tests/weapons/ReplicaTestSupport.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/WeaponCoopController.h"
#include "weapons/WeaponFactory.h"
#include "weapons/WeaponTypes.h"

namespace {

using engine::Vector3;
using replica_test::StandInTeammate;

class ReplicaBaseWorld : public player_test::CameraWorld {
public:
    ReplicaBaseWorld() {
        RegisterWeaponTypes();
        enemy_target::RegisterTypes();
        replica_test::RegisterTypes();
        row->afterFireTime = 0.6f;
        record.config = row;
        record.weapon_name = "AK47";
        record.weapon_type = WeaponType::AssaultRifle;
        record.damage_val = 40;
        record.frequency_val = 0.2f;
        record.clip_capacity = 30;
        record.clip_bullet_count = 0;
        record.total_bullet_count = 0;
        mate = replica_test::MakeTeammate(*world, "Prefabs/AvatarModel/Human", {3, 0, 0});
        Tick();
    }
    WeaponCoopController* Replica(const std::string& name = "Replica") {
        engine::GameObject* g = world->CreateObject(name);
        g->AddComponent<engine::Renderer>();
        auto* w = g->AddComponent<WeaponCoopController>();
        w->weapon_data = &record;
        return w;
    }

    std::shared_ptr<WeaponConfig> row = std::make_shared<WeaponConfig>();
    WeaponData record;
    StandInTeammate* mate = nullptr;
};

TEST(WeaponReplicaBase, EveryReplicaTheFactoryAddsIsAReplicaThatAnswersNoHudBulletsAndZeroDamage) {
    // A bare object is no launcher model.
    testing_support::ExpectLogError no_rocket("weapon:RocketLauncher can't find Projectile_RPG!");
    ReplicaBaseWorld w;
    w.avatar->damage_val = 10;
    const WeaponType replicas[] = {WeaponType::AssaultRifle, WeaponType::ShotGun, WeaponType::RocketLauncher,
                                   WeaponType::Laser,        WeaponType::PGM,     WeaponType::Gatling,
                                   WeaponType::M32,          WeaponType::IonCannon, WeaponType::IceGun};
    for (WeaponType type : replicas) {
        SCOPED_TRACE(static_cast<int>(type));
        engine::GameObject* obj = w.world->CreateObject("Model");
        WeaponController* r = WeaponFactory::AddCoopControllerWithType(type, obj);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->GetType().IsA(WeaponCoopController::StaticType()));
        r->weapon_data = &w.record; // an empty magazine and a hard-hitting record
        EXPECT_TRUE(r->HaveBullets());
        EXPECT_EQ(r->GetDamageValWithAvatar(3.0f, w.avatar), 0.0f);
        // The local weapon of the same record would hit hard: the replica's answer is its own.
        auto* local = w.world->CreateObject("Local")->AddComponent<WeaponController>();
        local->weapon_data = &w.record;
        EXPECT_GT(local->GetDamageValWithAvatar(3.0f, w.avatar), 0.0f);
        local->weapon_data = nullptr;
        r->weapon_data = nullptr;
    }
}

TEST(WeaponReplicaBase, TheWeaponButtonAndTheLockFrameAreNeverTouched) {
    ReplicaBaseWorld w;
    engine::GameObject* lock = w.world->CreateObject("PGM_Lock_Rect");
    w.scene->PGM_Lock_Rect = lock;
    for (bool active : {true, false}) {
        lock->SetActive(active);
        WeaponCoopController* r = w.Replica();
        r->UpdateWeaponFrame(true);
        r->UpdateWeaponFrame(false);
        EXPECT_EQ(lock->ActiveSelf(), active);
    }
    // The local base does switch it: the test would see a replica that did.
    WeaponController* local = w.world->CreateObject("Local")->AddComponent<WeaponController>();
    local->weapon_data = &w.record;
    lock->SetActive(true);
    local->UpdateWeaponFrame(true);
    EXPECT_FALSE(lock->ActiveSelf());
}

TEST(WeaponReplicaBase, TheFirstShotNeverWaitsAndTheIntervalIsThisDevicesOverTheComboRatio) {
    struct Case {
        float frequency, combo;
        float interval; // expected seconds between two shots
    };
    const Case cases[] = {{0.2f, 1.0f, 0.2f}, {0.2f, 2.0f, 0.1f}, {0.5f, 1.25f, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        ReplicaBaseWorld w;
        w.record.frequency_val = c.frequency;
        WeaponCoopController* r = w.Replica();
        r->SetComboRateRatio(c.combo);
        EXPECT_EQ(r->fire_interval, 9999.0f);
        EXPECT_TRUE(r->CouldMakeNextShoot());
        r->FireUpdate(w.mate, 0.03f);
        EXPECT_EQ(r->fire_interval, 0.0f);
        EXPECT_TRUE(w.mate->FireLightOn());
        r->fire_interval = c.interval - 0.01f;
        EXPECT_FALSE(r->CouldMakeNextShoot());
        r->FireUpdate(w.mate, 0.03f); // no shot: the lights fade
        EXPECT_FALSE(w.mate->FireLightOn());
        r->fire_interval = c.interval + 1e-4f;
        EXPECT_TRUE(r->CouldMakeNextShoot());
        // A reload: the next shot is immediate again.
        r->fire_interval = 0;
        r->ResetFireInterval();
        EXPECT_TRUE(r->CouldMakeNextShoot());
    }
}

TEST(WeaponReplicaBase, TheReadyPhaseRunsAgainOnlyAfterAReturnToIdleShoot) {
    ReplicaBaseWorld w;
    WeaponCoopController* r = w.Replica();
    w.mate->Hold(r);
    EXPECT_FALSE(r->OnReadyFire(w.mate, 0.05f)); // None -> Readying
    EXPECT_EQ(r->ready_fire, WeaponController::FireReady::Readying);
    float t = 0;
    while (!r->OnReadyFire(w.mate, 0.05f)) {
        t += 0.05f;
        ASSERT_LT(t, 1.0f);
    }
    EXPECT_NEAR(t + 0.05f, 0.2f, 0.051f);
    EXPECT_EQ(r->ready_fire, WeaponController::FireReady::Finished);
    // A reload resets only the interval.
    w.mate->Reload();
    EXPECT_TRUE(r->OnReadyFire(w.mate, 0.0f));
    EXPECT_EQ(r->fire_interval, 9999.0f);
    // A burst that ends returns the teammate to IdleShoot: the phase starts over.
    w.mate->BeginShoot();
    w.mate->EndShoot();
    EXPECT_EQ(w.mate->FireStateType(), PlayerStateType::IdleShoot);
    EXPECT_EQ(r->ready_fire, WeaponController::FireReady::None);
    EXPECT_FALSE(r->OnReadyFire(w.mate, 0.05f));
}

TEST(WeaponReplicaBase, AttachedAtTheHandBoneOffsetByTheTemplatesPositionAndHidden) {
    ReplicaBaseWorld w;
    WeaponCoopController* r = w.Replica();
    r->ori_pos = {0.1f, -0.2f, 0.3f};
    engine::Transform* hand = w.mate->Hand();
    ASSERT_NE(hand, nullptr);
    r->GunOn();
    r->Reset(hand);
    EXPECT_EQ(r->transform->Parent(), hand);
    const Vector3 expected = hand->Position() + Vector3(0.1f, -0.2f, 0.3f);
    EXPECT_NEAR(glm::distance(r->transform->Position(), expected), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(r->transform->LocalRotation().w), 1.0f, 1e-5f);
    EXPECT_FALSE(r->IsShown());
}

TEST(WeaponReplicaBase, AZeroDamageHitEntersTheTeammateInALivingEnemysHatredAtOne) {
    ReplicaBaseWorld w;
    WeaponCoopController* r = w.Replica();
    w.mate->Hold(r);
    const float damage = r->GetDamageValWithAvatar(w.mate->ComboDamageRatio(), w.avatar);
    struct Case {
        const char* name;
        EnemyStateType state; // None: as spawned
        float before;         // -1: no entry
        float after;          // -1: no entry
    };
    const Case cases[] = {
        {"new entry", EnemyStateType::None, -1, 1},
        {"existing entry kept", EnemyStateType::None, 7.5f, 7.5f},
        {"shown", EnemyStateType::Show, -1, -1},
        {"dead", EnemyStateType::Dead, -1, -1},
    };
    float z = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyController* e = enemy_target::Spawn(*w.world, {0, 0, z += 2}, 100);
        w.Tick(2);
        if (c.before >= 0) e->AddHateTarget(w.mate, c.before);
        if (c.state != EnemyStateType::None) e->SetState(c.state == EnemyStateType::Show ? e->SHOW_STATE : e->DEAD_STATE);
        const float hp = e->enemy_data.cur_hp;
        e->OnHit(damage, r, w.mate, e->centroid(), {0, 0, -1});
        const auto it = e->hate_set.find(w.mate);
        if (c.after < 0) EXPECT_EQ(it, e->hate_set.end());
        else {
            ASSERT_NE(it, e->hate_set.end());
            EXPECT_EQ(it->second, c.after);
        }
        EXPECT_EQ(e->enemy_data.cur_hp, hp);
    }
}

// The shipped templates through the factory: two teammates carrying the same weapon share this
// device's one record and never change its ammunition, whatever they fire.
TEST(WeaponReplicaBase, TwoTeammatesOnOneRecordNeverChangeItsAmmunition) {
    ReplicaBaseWorld w;
    w.config->Init();
    w.profile->WeaponData_Set.Set("AK47", WeaponData::CreateDefault(*w.config->WeaponConfig_Set.Find("AK47")));
    WeaponData* record = w.profile->WeaponData_Set.Find("AK47")->get();
    record->total_bullet_count = 90;
    WeaponController* a = WeaponFactory::CreateWeaponCoop("AK47");
    WeaponController* b = WeaponFactory::CreateWeaponCoop("AK47");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->GetType().IsA(WeaponCoopController::StaticType()));
    EXPECT_EQ(a->weapon_data, record);
    EXPECT_EQ(b->weapon_data, record);
    const int clip = record->clip_bullet_count, total = record->total_bullet_count;
    StandInTeammate* other = replica_test::MakeTeammate(*w.world, "Prefabs/AvatarModel/Human", {-3, 0, 0}, 8);
    w.Tick();
    w.mate->Hold(a);
    other->Hold(b);
    w.mate->BeginShoot();
    other->BeginShoot();
    w.Tick(90);
    w.mate->Reload();
    other->Reload();
    w.mate->EndShoot();
    other->EndShoot();
    EXPECT_EQ(record->clip_bullet_count, clip);
    EXPECT_EQ(record->total_bullet_count, total);
}

} // namespace
