// The player takes every weapon of the shipped table in turn, from the real templates: it
// switches to it, fires a clip, reloads and switches on, and nothing is logged as wrong.
#include "PlayerTestSupport.h"

#include <algorithm>

#include "audio/EffectScripts.h"
#include "engine/core/Log.h"
#include "weapons/WeaponFactory.h"
#include "weapons/WeaponTypes.h"

using namespace player_test;
using T = PlayerStateType;

namespace {

// Frames until the fire state is `state`; false when it never comes within `seconds`.
bool WaitFor(PlayerWorld& w, T state, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && w.Fire() != state; ++i) w.Tick();
    return w.Fire() == state;
}

// The kinds whose own mounting turns them; on the weapon base they hang unturned.
bool IsTurnedWhenMounted(WeaponType type) {
    return type == WeaponType::Gatling || type == WeaponType::IceGun || type == WeaponType::IonCannon ||
        type == WeaponType::Saw;
}

} // namespace

TEST(WeaponCycleTest, EveryWeaponOfTheTableFiresReloadsAndSwitches) {
    RegisterEffectScriptTypes();
    RegisterWeaponTypes();
    PlayerWorld w;
    w.config->Init();
    ASSERT_TRUE(w.config->Load_finished);
    w.profile->Init(); // a new profile from the tables: a record for every weapon
    for (const auto& entry : w.profile->AvatarData_Set) entry.second->skill_list = {"null", "null"};

    engine::LogCapture log;
    ASSERT_TRUE(w.StartPlayer());
    PlayerController* p = w.player;
    ASSERT_EQ(p->primary_weapon.size(), 1u); // the avatar's own weapon, made by the set-up
    for (const auto& [name, row] : w.config->WeaponConfig_Set) {
        if (name == p->primary_weapon[0]->weapon_data->weapon_name) continue;
        WeaponController* weapon = WeaponFactory::CreateWeapon(name);
        ASSERT_NE(weapon, nullptr) << name;
        weapon->SetWeaponAni(p->game_object, p->spine.Get());
        engine::Transform* bone = p->transform->Find(PlayerController::WeaponBonePath(weapon->GetWeaponType()));
        ASSERT_NE(bone, nullptr) << name;
        weapon->Reset(bone);
        EXPECT_EQ(weapon->transform->Parent(), bone) << name;
        p->primary_weapon.push_back(weapon);
    }
    ASSERT_EQ(p->primary_weapon.size(), w.config->WeaponConfig_Set.size());
    w.Tick(30); // the aiming pose fades in

    const size_t count = p->primary_weapon.size();
    for (size_t i = 0; i < count; ++i) {
        WeaponController* weapon = p->primary_weapon[i];
        WeaponData* record = weapon->weapon_data;
        SCOPED_TRACE(record->weapon_name);
        ASSERT_EQ(p->CurWeapon(), weapon);
        // A primary weapon plays its switch clip, which hands over to Shoot and so back to idle.
        ASSERT_TRUE(WaitFor(w, T::IdleShoot, 5)) << static_cast<int>(w.Fire());
        // Only the weapon in hand shows (of those whose shown object has a renderer to switch).
        for (WeaponController* other : p->primary_weapon) {
            if (other->render_obj && other->render_obj->GetComponent<engine::Renderer>()) {
                EXPECT_EQ(other->IsShown(), other == weapon) << other->weapon_data->weapon_name;
            }
        }

        // Aiming, the muzzle of a weapon that hangs on the bone as it is lies ahead of the hand.
        engine::Transform* muzzle = weapon->transform->Find("fire_ori");
        if (muzzle && !IsTurnedWhenMounted(weapon->GetWeaponType())) {
            const engine::Transform* hand = weapon->transform->Parent();
            const float ahead = p->transform->InverseTransformPoint(muzzle->Position()).z -
                p->transform->InverseTransformPoint(hand->Position()).z;
            EXPECT_GT(ahead, 0.2f) << "the muzzle does not point forward";
        }

        const bool infinite = record->config->is_infinity_ammo;
        const float seconds = std::min(4.0f, static_cast<float>(record->clip_bullet_count) * weapon->FireRate() + 1.0f);
        const int before = record->clip_bullet_count;
        ASSERT_GT(before, 0);
        w.HoldFire(true);
        bool shot = false;
        for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
            w.HoldFire(true);
            w.Tick();
            shot = shot || w.Fire() == T::Shoot;
        }
        w.HoldFire(false);
        EXPECT_TRUE(shot);
        ASSERT_TRUE(WaitFor(w, T::IdleShoot, 5)) << static_cast<int>(w.Fire());
        EXPECT_LE(record->clip_bullet_count, before);

        // Kinds still on the weapon base spend nothing themselves; the rest of the clip goes as
        // a kind would spend it, so the reload has something to do.
        while (!infinite && record->clip_bullet_count > 0) record->OnFire();
        const bool reloads = record->EnableReload();
        EXPECT_EQ(reloads, !infinite && record->total_bullet_count > 0);
        p->WeaponReload();
        if (reloads) {
            EXPECT_EQ(w.Fire(), T::Reload);
            ASSERT_TRUE(WaitFor(w, T::IdleShoot, 5)) << static_cast<int>(w.Fire());
            EXPECT_EQ(record->clip_bullet_count, std::min(record->clip_capacity, record->total_bullet_count));
            EXPECT_TRUE(weapon->HaveBullets());
        }

        p->ChangeNextPrimaryWeapon();
        WeaponController* next = p->primary_weapon[(i + 1) % count];
        EXPECT_EQ(p->CurPrimaryWeapon(), next);
        EXPECT_EQ(w.Fire(), next->weapon_data->is_secondary ? T::IdleShoot : T::SwitchWeapon);
    }
    EXPECT_EQ(p->CurWeapon(), p->primary_weapon[0]); // round the list and back to the first

    // The test world has no statistics address, which the profile notes; nothing else may complain.
    for (const auto& line : log.Lines())
        if ((line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Warning) &&
            line.text.rfind("UploadStatistics: no statistics address", 0) != 0)
            ADD_FAILURE() << line.text;
}
