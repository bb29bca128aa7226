// The nine replica kinds on the shipped templates, held by a teammate on the shipped model: they
// set up, aim along the teammate's forward, play the member's clips and show their shot.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestSupport.h"
#include "tests/weapons/ReplicaWorld.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/WeaponReplicas.h"

namespace {

using engine::Vector3;
using namespace replica_test;

// Tries the muzzle node by its bare name, then by the longer path under Root/Rotate, because the
// templates place it in either spot. The result is null when neither path matches, so callers
// assert on it before reading a position.
engine::Transform* MuzzleOf(WeaponController* w) {
    engine::Transform* t = w->transform->Find("fire_ori");
    return t ? t : w->transform->Find("Root/Rotate/fire_ori");
}

// One enabled renderer anywhere below the object is enough. An object with no renderers also gives
// false, so the hidden check alone would pass on an empty template; the check after Hold, which
// expects true, rules that out.
bool AnyRendererOn(engine::GameObject* g) {
    for (engine::Renderer* r : g->GetComponentsInChildren<engine::Renderer>(true))
        if (r->IsEnabled()) return true;
    return false;
}

TEST(ReplicaKinds, EachKindOnItsShippedTemplateSetsUpHiddenAndAimsWhereTheTeammateFaces) {
    // One world and one teammate serve every kind here, so each pass has to leave the teammate out
    // of its shooting pose and the weapon put away before the next begins.
    ReplicaWorld w;
    for (const KindName& k : kKinds) {
        SCOPED_TRACE(k.name);
        WeaponController* made = WeaponFactory::CreateWeaponCoop(k.name);
        ASSERT_NE(made, nullptr);
        auto* r = dynamic_cast<WeaponCoopController*>(made);
        // The factory hands back the base pointer. A failed ASSERT leaves the whole test, so the
        // kinds after a broken one are not run.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetWeaponType(), k.type);
        // The order matters: the weapon first learns whose clips it plays, then is placed on the
        // hand, and the following tick completes the set-up that is_inited reports.
        r->SetWeaponAni(w.mate->game_object, w.mate->spine.Get());
        r->Reset(w.mate->Hand());
        w.Tick(); // the set-up
        EXPECT_TRUE(r->is_inited);
        EXPECT_FALSE(AnyRendererOn(r->game_object)) << "hidden until taken in hand";
        // These three kinds are expected to sit a quarter turn about x in the hand, the others
        // with no local rotation; (1, 0, 0, 0) is the identity, w first.
        const bool turned = k.type == WeaponType::Gatling || k.type == WeaponType::IceGun || k.type == WeaponType::IonCannon;
        const engine::Quaternion expected = turned ? engine::Quat::Euler(90, 0, 0) : engine::Quaternion(1, 0, 0, 0);
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between them, so a tolerance of 1e-4 allows
        // about 1.6 degrees.
        EXPECT_NEAR(std::abs(glm::dot(r->transform->LocalRotation(), expected)), 1.0f, 1e-4f);
        w.mate->Hold(r);
        EXPECT_TRUE(AnyRendererOn(r->game_object));
        // In the teammate's shooting pose the muzzle points ahead of it, level to within ~15 degrees.
        w.mate->BeginShoot();
        // The muzzle follows the animated hand, so the shooting pose needs some ticks to take hold
        // before anything is measured.
        w.Tick(10);
        engine::Transform* muzzle = MuzzleOf(r);
        ASSERT_NE(muzzle, nullptr);
        // Measured in the teammate's own space, so the result does not depend on where it stands
        // or faces. For a unit vector, z above 0.95 keeps the muzzle within about 18 degrees of
        // straight ahead.
        const Vector3 f = w.mate->transform->InverseTransformDirection(muzzle->Forward());
        EXPECT_GT(f.z, 0.95f) << f.x << " " << f.y << " " << f.z;
        const Vector3 at = w.mate->transform->InverseTransformPoint(muzzle->Position());
        EXPECT_GT(at.y, 1.2f);
        EXPECT_LT(at.y, 1.9f);
        EXPECT_GT(at.z, 0.5f);
        w.mate->EndShoot();
        r->GunOff();
        EXPECT_FALSE(AnyRendererOn(r->game_object));
    }
}

TEST(ReplicaKinds, ClipNamesFollowTheWeaponName) {
    // The four clips a kind may choose for itself: two for the upper body, two for the lower.
    struct Case {
        const char* name;
        const char* shoot;
        const char* ready;
        const char* idle_down;
        const char* shoot_down;
    };
    // Kinds borrow across families, so a row cannot be derived from its weapon's name.
    // Winchester1200 and Xm1014 differ only in the shot number, 01 against 02, on both body
    // halves, and Laser uses its Shooting01 as the ready pose and Shooting02 as the shot.
    const Case cases[] = {
        {"AK47", "AK_UpperBody_Shooting01", "AK_UpperBody_FireReady", "AK_LowerBody_Idle01", "AK_LowerBody_Shooting01"},
        {"M16", "AK_UpperBody_Shooting01", "AK_UpperBody_FireReady", "AK_LowerBody_Idle01", "AK_LowerBody_Shooting01"},
        {"FN2000", "AK_UpperBody_Shooting01", "AK_UpperBody_FireReady", "AK_LowerBody_Idle01", "AK_LowerBody_Shooting01"},
        {"MP5", "MP5_UpperBody_Shooting01", "MP5_UpperBody_FireReady", "MP5_LowerBody_Idle01", "MP5_LowerBody_Shooting01"},
        {"Uzi", "MP5_UpperBody_Shooting01", "MP5_UpperBody_FireReady", "MP5_LowerBody_Idle01", "MP5_LowerBody_Shooting01"},
        {"P90", "MP5_UpperBody_Shooting01", "MP5_UpperBody_FireReady", "MP5_LowerBody_Idle01", "MP5_LowerBody_Shooting01"},
        {"Gatling", "Rifle_Gatlin_UpperBody_Shooting01_b", "Rifle_Gatlin_UpperBody_Shooting01_a",
         "Rifle_Gatlin_LowerBody_Idle01", "Rifle_Gatlin_LowerBody_Shooting01_b"},
        {"Winchester1200", "W1200_UpperBody_Shooting01", "W1200_UpperBody_FireReady", "W1200_LowerBody_Idle01",
         "W1200_LowerBody_Shooting01"},
        {"Xm1014", "W1200_UpperBody_Shooting02", "W1200_UpperBody_FireReady", "W1200_LowerBody_Idle01",
         "W1200_LowerBody_Shooting02"},
        {"XM12", "W1200_UpperBody_Shooting02", "W1200_UpperBody_FireReady", "W1200_LowerBody_Idle01",
         "W1200_LowerBody_Shooting02"},
        {"Laser", "LaserGun_UpperBody_Shooting02", "LaserGun_UpperBody_Shooting01", "AK_LowerBody_Idle01",
         "LaserGun_LowerBody_Shooting01"},
        {"IceGun", "GyoGun_UpperBody_Shooting01", "GyoGun_UpperBody_FireReady", "W1200_LowerBody_Idle01",
         "GyoGun_LowerBody_Shooting01"},
        {"M32", "M32_UpperBody_Shooting02", "W1200_UpperBody_FireReady", "W1200_LowerBody_Idle01",
         "W1200_LowerBody_Shooting02"},
        // The launchers keep the base's fire-ready clip.
        {"RPG", "RPG_UpperBody_Shooting01", "AK_UpperBody_Shooting01", "RPG_LowerBody_Idle01", "RPG_LowerBody_Shooting01"},
        {"PGM", "RPG_UpperBody_Shooting01", "AK_UpperBody_Shooting01", "RPG_LowerBody_Idle01", "RPG_LowerBody_Shooting01"},
        {"IonCannon", "IonCannon_UpperBody_Shooting01", "AK_UpperBody_Shooting01", "RPG_LowerBody_Idle01",
         "RPG_LowerBody_Shooting01"},
    };
    ReplicaWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponController* r = WeaponFactory::CreateWeaponCoop(c.name);
        ASSERT_NE(r, nullptr);
        r->SetWeaponAni(w.mate->game_object, w.mate->spine.Get());
        // Read straight after SetWeaponAni, with no Reset or tick between, so the names must be
        // settled by then.
        EXPECT_EQ(r->ANI_SHOOT, c.shoot);
        EXPECT_EQ(r->ANI_FIRE_READY, c.ready);
        EXPECT_EQ(r->ANI_IDLE_DOWN, c.idle_down);
        EXPECT_EQ(r->ANI_SHOOT_DOWN, c.shoot_down);
        // Never changed by a kind.
        EXPECT_EQ(r->ANI_DEATH, "Death01");
        EXPECT_EQ(r->ANI_INJURED, "A_UP_Idle01");
        EXPECT_EQ(r->ANI_SWITCH_DOWN, "LowerBody_Idle01");
        // The clips the teammate plays exist on its model.
        auto* anim = w.mate->GetComponent<engine::Animation>();
        ASSERT_NE(anim, nullptr);
        EXPECT_NE(anim->GetState(c.shoot), nullptr) << c.shoot;
        // Destroy leaves the object pending and the tick lets the world drop it, so weapons from
        // earlier rows do not pile up.
        w.world->Destroy(r->game_object);
        w.Tick();
    }
}

TEST(ReplicaKinds, WhatAMissingPieceOfContentLeavesIsAKindThatNeverShoots) {
    // Each kind with its effect list cut short, and the ice gun without its freeze time.
    testing_support::ExpectLogError short_list("has no accessory");
    // Both expectations live until the end of the test, so they cover the errors logged in every
    // pass.
    testing_support::ExpectLogError no_freeze("weapon:IceGun has no frozenTime; the replica stays unarmed");
    for (const KindName& k : kKinds) {
        for (bool cut_freeze : {false, true}) {
            // Only the ice gun gets the second pass; each other kind runs once.
            if (cut_freeze && k.type != WeaponType::IceGun) continue;
            SCOPED_TRACE(std::string(k.name) + (cut_freeze ? " without frozenTime" : " without accessories"));
            ReplicaWorld w;
            WeaponData* record = w.Record(k.name);
            // The config row is shared, so it is copied before Ex_conf is dropped, and other
            // holders keep the full row. The swap comes before the weapon is created.
            auto row = std::make_shared<WeaponConfig>(*record->config);
            if (cut_freeze) row->Ex_conf.reset();
            record->config = row;
            WeaponController* r = WeaponFactory::CreateWeaponCoop(k.name);
            ASSERT_NE(r, nullptr);
            // The list is emptied after creation but before Hold and the ticks, which is when the
            // set-up looks for its accessories.
            if (!cut_freeze) r->Accessory = std::make_shared<std::vector<std::string>>();
            w.mate->Hold(r);
            w.Tick(2);
            auto* replica = dynamic_cast<WeaponCoopController*>(r);
            EXPECT_FALSE(replica->is_inited);
            EnemyController* e = w.Enemy(w.Ahead(6));
            // Counted after the enemy is spawned, so only something launched could raise the
            // number.
            const size_t objects = w.world->ObjectCount();
            w.mate->BeginShoot();
            w.Tick(45);
            // Beyond the shoot state, the message and the attack frame are tried by hand as well,
            // so each route to a shot must stop at the failed set-up. The casts give null for
            // other kinds, which skip these calls.
            if (auto* rpg = dynamic_cast<RPGCoopController*>(r)) rpg->OnRemoteFire(w.mate, w.Ahead(6, 0, 1));
            if (auto* ion = dynamic_cast<IonCannonCoopController*>(r)) ion->OnRemoteFire(w.mate, w.Ahead(6, 0, 1));
            if (auto* pgm = dynamic_cast<PGMCoopController*>(r)) pgm->OnRemoteFire(w.mate, {w.Ahead(6, 0, 1)});
            r->CheckHit(w.mate);
            w.Tick(5);
            EXPECT_EQ(e->hate_set.count(w.mate), 0u) << "nothing reached the enemy";
            EXPECT_EQ(w.pools.fire_line_pool->CountInUse(), 0);
            EXPECT_EQ(w.pools.assault_cartridge_pool->CountInUse() + w.pools.shotgun_cartridge_pool->CountInUse(), 0);
            EXPECT_EQ(w.world->ObjectCount(), objects) << "nothing launched";
            EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(w.mate->game_object, r->ANI_SHOOT));
            w.mate->EndShoot();
        }
    }
}

} // namespace
