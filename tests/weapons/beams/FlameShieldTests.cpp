// The two weapons that resolve no hit: the flamethrower spends and loops its clip, the shield
// only switches its stance clips.
#include "tests/weapons/beams/BeamsTestSupport.h"

#include "audio/AnimationUtil.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"
#include "weapons/FlameController.h"
#include "weapons/ShieldController.h"

using namespace beams_test;

namespace {

// Gives null when the player has no Animation component, so a test can assert on the clip before
// using it.
engine::AnimationState* Clip(PlayerController* p, const std::string& name) {
    auto* anim = p->game_object->GetComponent<engine::Animation>();
    return anim ? anim->GetState(name) : nullptr;
}

TEST(FlamethrowerTest, HoldingFireSpendsOneCartridgePerIntervalAndHurtsNobody) {
    BeamWorld w;
    auto* flame = w.Arm<FlameController>("Flame", WeaponType::Flame);
    RecordingEnemy* e = w.Enemy({0, 1, 1.5f});
    w.Settle();
    ASSERT_NE(Clip(w.player, flame->ANI_SHOOT), nullptr) << "the avatar has the throwing clip";
    const int clip = w.record.clip_bullet_count;
    // Two seconds of holding fire in 0.05 s frames at an interval of 0.1 s.
    flame->fire_interval = 9999;
    // The large starting interval lets frame 0 fire. The interval then restarts and reaches 0.05
    // at frame 1, too soon, and 0.1 at frame 2, which fires again. Shots fall on the even frames 0
    // to 38, which makes 20.
    for (int frame = 0; frame < 40; ++frame) {
        flame->FireUpdate(w.player, 0.05f);
        // The world is not ticked in this loop, so the test advances the interval by hand.
        flame->fire_interval += 0.05f;
        // This marks the clip once the first shot has started it. A restart by a later shot would
        // rewind the time and fail the last check.
        if (frame == 0) Clip(w.player, flame->ANI_SHOOT)->time = 0.5f;
    }
    EXPECT_EQ(clip - w.record.clip_bullet_count, 20);
    EXPECT_EQ(e->hits, 0);
    EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, 1000);
    engine::AnimationState* shoot = Clip(w.player, flame->ANI_SHOOT);
    EXPECT_TRUE(shoot->enabled);
    EXPECT_EQ(shoot->wrap_mode, engine::WrapMode::Loop);
    EXPECT_FLOAT_EQ(shoot->time, 0.5f) << "the looping clip is started once per burst, not per shot";
}

TEST(FlamethrowerTest, AnEmptyClipStopsTheFlameAndTheFirstShotNeedsNoReadyPose) {
    BeamWorld w;
    auto* flame = w.Arm<FlameController>("Flame", WeaponType::Flame);
    flame->fire_interval = 9999;
    flame->FireUpdate(w.player, 0.02f);
    // A single call takes the clip from 30 to 29, so the shot left on the very first update.
    EXPECT_EQ(w.record.clip_bullet_count, 29) << "no fire-ready phase";
    w.record.clip_bullet_count = 0;
    flame->fire_interval = 9999;
    flame->FireUpdate(w.player, 0.02f);
    EXPECT_EQ(w.record.clip_bullet_count, 0);
    // A shot would have restarted the interval. It stays near 9999, so the weapon can fire as soon
    // as it has cartridges again.
    EXPECT_GT(flame->fire_interval, 1.0f) << "an empty clip does not restart the interval";
}

TEST(FlamethrowerTest, AModelWithoutAMuzzleLogsItsType) {
    testing_support::ExpectLogError logged_error("weapon:Flame can't find fire_ori!");
    BeamWorld w;
    engine::LogCapture log;
    // Arm creates the muzzle before running this hook and adds the weapon after it, so renaming
    // the child here makes the weapon's lookup by name fail.
    w.before_add = [](engine::GameObject* g) { g->transform->Find("fire_ori")->game_object->name = "other"; };
    w.Arm<FlameController>("Flame", WeaponType::Flame);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "weapon:Flame can't find fire_ori!"));
}

TEST(ShieldTest, FireSwitchesBetweenStanceAndRunAndSpendsNothing) {
    BeamWorld w;
    auto* shield = w.Arm<ShieldController>("Shield", WeaponType::Shield);
    const int clip = w.record.clip_bullet_count, total = w.record.total_bullet_count;
    struct Step { bool running; const char* clip; };
    // The stance comes back as a third step to show that the run clip is dropped again when the
    // player stops.
    const Step steps[] = {{false, "Shidle_Idle01"}, {true, "Shield_UpperBody_Run01"}, {false, "Shidle_Idle01"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.clip);
        w.player->SetMoveState(s.running ? w.player->RUN_STATE : w.player->IDLE_STATE);
        // An interval of 0 would hold back a weapon that paces its shots, as with the flamethrower
        // above.
        shield->fire_interval = 0; // the shield ignores the interval
        shield->FireUpdate(w.player, 0.02f);
        EXPECT_EQ(shield->ANI_SHOOT, s.clip);
        engine::AnimationState* st = Clip(w.player, s.clip);
        ASSERT_NE(st, nullptr);
        EXPECT_TRUE(st->enabled);
        EXPECT_EQ(st->wrap_mode, engine::WrapMode::Loop);
    }
    EXPECT_EQ(w.record.clip_bullet_count, clip);
    EXPECT_EQ(w.record.total_bullet_count, total);
}

TEST(ShieldTest, FireIdleWhileRunningPlaysTheClipLastChosenByFire) {
    BeamWorld w;
    auto* shield = w.Arm<ShieldController>("Shield", WeaponType::Shield);
    struct Case { PlayerStateType move; bool ran_with_fire; const char* clip; };
    const Case cases[] = {
        {PlayerStateType::Run, true, "Shield_UpperBody_Run01"},
        {PlayerStateType::Run, false, "Shidle_Idle01"},
        {PlayerStateType::Idle, true, "Shidle_Idle01"},
    };
    for (const Case& c : cases) {
        // Sets the clip that an earlier fire update would have left behind. Running with an idle
        // trigger returns this value as it stands, while a standing player gets the stance clip
        // whatever was left.
        shield->ANI_SHOOT = c.ran_with_fire ? shield->ani_shield_run : shield->ani_shield_stay;
        EXPECT_EQ(shield->GetFireStateAnimation(c.move, PlayerStateType::IdleShoot), c.clip);
    }
    // The last case left the run clip in ANI_SHOOT, so getting the stance clip here shows that
    // reloading does not read that field.
    EXPECT_EQ(shield->GetFireStateAnimation(PlayerStateType::Run, PlayerStateType::Reload), "Shidle_Idle01");
}

TEST(ShieldTest, APlayerHoldingTheShieldTakesFullDamage) {
    BeamWorld w;
    w.Arm<ShieldController>("Shield", WeaponType::Shield);
    // Armour is set to zero so that the whole 25 points must show up as lost health. The clip
    // count and the fire state are checked as well, since a block could have spent or changed
    // them.
    w.avatar->armor_val = 0;
    const float hp = w.avatar->cur_hp;
    const int clip = w.record.clip_bullet_count;
    w.player->OnHit(25, nullptr, nullptr, {0, 1, 0}, {0, 1, 0});
    EXPECT_FLOAT_EQ(w.avatar->cur_hp, hp - 25);
    EXPECT_EQ(w.record.clip_bullet_count, clip);
    EXPECT_EQ(w.Fire(), PlayerStateType::IdleShoot);
}

} // namespace
