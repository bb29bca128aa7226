// The player's state factory, the fire cycle through its states, the run clip and the spine
// bend chosen by the running direction.
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace player_test;

namespace {

// Runs one step beyond the known types 1 to 18 at both ends. For 0 and 19 an idle state is built
// that still reports the number asked for, so GetStateType alone does not tell a fallback. It can
// be interrupted, as idle can.
TEST(PlayerStateFactoryTest, BuildsEachTypeWithItsInterruptFlagAndFallsBackToIdleForUnknownTypes) {
    testing_support::ExpectLogError logged_error("PlayerState Create Error! Type");
    const std::vector<int> interruptible = {1, 2, 3, 5};
    for (int t = 0; t <= 19; ++t) {
        SCOPED_TRACE(t);
        auto s = PlayerState::Create(static_cast<PlayerStateType>(t), nullptr, false);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(static_cast<int>(s->GetStateType()), t);
        const bool known = t >= 1 && t <= 18;
        const bool expect_interrupt =
            !known || std::find(interruptible.begin(), interruptible.end(), t) != interruptible.end();
        EXPECT_EQ(s->EnableInterrupt(), expect_interrupt);
        if (!known) {
            EXPECT_NE(dynamic_cast<PlayerIdleState*>(s.get()), nullptr);
        }
    }
    EXPECT_NE(dynamic_cast<PlayerAfterShootState*>(PlayerState::Create(PlayerStateType::AfterShoot, nullptr, false).get()),
              nullptr);
    // Built with a null second argument, the after-shoot state has an interval of 0.8. The
    // temporary that owns it lives to the end of the full expression, long enough for the field to
    // be read.
    EXPECT_FLOAT_EQ(static_cast<PlayerAfterShootState*>(
                        PlayerState::Create(PlayerStateType::AfterShoot, nullptr, false).get())->interval_time,
                    0.8f);
}

TEST(PlayerStateFactoryTest, CoopAsksTheInstalledMakerForTheTeammatesVariant) {
    // A type known to this test alone, so a successful cast proves that the object came from the
    // installed maker.
    struct Variant : PlayerIdleState {};
    int asked = 0;
    PlayerState::SetCoopFactory([&](PlayerStateType) -> std::unique_ptr<PlayerState> {
        ++asked;
        return std::make_unique<Variant>();
    });
    auto coop = PlayerState::Create(PlayerStateType::Run, nullptr, true);
    auto local = PlayerState::Create(PlayerStateType::Run, nullptr, false);
    // The factory is static and its lambda refers to the local `asked`. Left installed, it would
    // outlive this test and be called with a dangling reference.
    PlayerState::SetCoopFactory(nullptr);
    EXPECT_NE(dynamic_cast<Variant*>(coop.get()), nullptr);
    // The maker never sets a type, so the Run reported here was put on the state by Create. The
    // single call counted below shows that a local player's state does not consult the maker.
    EXPECT_EQ(coop->GetStateType(), PlayerStateType::Run);
    EXPECT_NE(dynamic_cast<PlayerRunState*>(local.get()), nullptr);
    EXPECT_EQ(asked, 1);
}

// The fire cycle, frame by frame: what is held, what the shoot clip says, and where the
// fire machine stands after the frame.
struct Frame {
    bool fire;
    bool clip_done;
    PlayerStateType after;
};
// One scripted run: the weapon's starting ammunition and after-fire time, the frames to play, and
// the totals expected at the end. A row needs both totals, because the right states could still be
// reached with an extra stop or an extra network update.
struct Cycle {
    const char* what;
    int clip, total;
    float after_fire;
    std::vector<Frame> frames;
    int stops;      // the weapon told to stop: leaving Shoot, and going back to idle from elsewhere
    int fire_sets;  // coop fire-state updates
};

TEST(PlayerFireCycleTest, FollowsTheFireRules) {
    using T = PlayerStateType;
    // fire_sets counts one update per change of state, not per frame. Holding fire gives 1, while
    // Shoot, AfterShoot, IdleShoot gives 3. The same after-fire 0 row stops the weapon 3 times: on
    // leaving Shoot, on entering AfterShoot and on returning to idle.
    const Cycle cycles[] = {
        {"press with bullets shoots", 10, 100, 0.8f, {{true, false, T::Shoot}, {true, false, T::Shoot}}, 0, 1},
        {"an empty clip with no reserve stays idle", 0, 0, 0.8f,
         {{true, false, T::IdleShoot}, {true, false, T::IdleShoot}, {false, false, T::IdleShoot}}, 0, 0},
        {"holding through the clip's end keeps shooting without leaving", 10, 100, 0.8f,
         {{true, false, T::Shoot}, {true, true, T::Shoot}, {true, true, T::Shoot}, {true, true, T::Shoot}}, 0, 1},
        {"after-fire 0 returns on the first after-shoot frame", 10, 100, 0.0f,
         {{true, false, T::Shoot}, {true, false, T::Shoot}, {false, true, T::AfterShoot}, {false, true, T::IdleShoot}},
         3, 3}, // the after-shoot state stops the weapon once more on entry
        {"released before the clip ends waits for it", 10, 100, 0.0f,
         {{true, false, T::Shoot}, {true, false, T::Shoot}, {false, false, T::Shoot}, {false, true, T::AfterShoot}},
         2, 2},
        {"shooting the clip empty reloads", 2, 20, 0.8f,
         {{true, false, T::Shoot}, {true, false, T::Shoot}, {true, true, T::Reload}}, 1, 2},
    };
    for (const Cycle& c : cycles) {
        SCOPED_TRACE(c.what);
        WorldOptions o;
        o.coop = o.connection = true;
        PlayerWorld w(o);
        w.StartPlayer();
        ScriptedWeapon* gun = w.GiveWeapon(c.clip, c.total, 10, c.after_fire);
        w.Tick();
        ASSERT_EQ(w.Fire(), T::IdleShoot);
        // Cleared after the settling frame, so the totals cover the scripted frames alone. The
        // gun's own stop count is not reset, so the rows expecting 0 also require that equipping
        // it caused no stop.
        w.net.sent.clear();
        w.scene->hud.bullets.clear();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE(i);
            w.HoldFire(c.frames[i].fire);
            // Button and clip flag are both set before the tick, because that tick's state decides
            // from them. `after` is the state once it has run.
            gun->clip_done = c.frames[i].clip_done;
            w.Tick();
            EXPECT_EQ(w.Fire(), c.frames[i].after);
        }
        EXPECT_EQ(gun->stops, c.stops);
        int fire_sets = 0;
        // Other user variables use the same request, so the type has to be checked before
        // counting.
        for (auto* r : w.net.Sent<SetUserVariableRequest>())
            if (r->type == ZNetUserVarType::PlayerFireState) ++fire_sets;
        EXPECT_EQ(fire_sets, c.fire_sets);
        // The ammunition display is refreshed on the frame of the press.
        EXPECT_FALSE(w.scene->hud.bullets.empty());
    }
}

// An empty clip with 30 in reserve goes straight from the press to Reload. Fire is then released,
// or the refilled gun would shoot again and spoil the bullet count checked at the end.
TEST(PlayerFireCycleTest, ReloadLeavesAtEightyFivePercentOfItsClip) {
    PlayerWorld w;
    w.StartPlayer();
    w.GiveWeapon(0, 30, 10);
    w.HoldFire(true);
    w.Tick();
    ASSERT_EQ(w.Fire(), PlayerStateType::Reload);
    w.HoldFire(false);
    // The reload clip lasts 1.2 s: it is left once 1.02 s have played.
    int frames = 0;
    // The limit of 100 frames turns a reload that never ends into a failed expectation instead of
    // a hang.
    while (w.Fire() == PlayerStateType::Reload && frames < 100) {
        w.Tick();
        ++frames;
    }
    EXPECT_EQ(w.Fire(), PlayerStateType::IdleShoot);
    // 1.02 s is 30.6 frames, so the exit falls on a whole frame near it. Two frames of tolerance
    // cover that rounding, yet still rule out the full 1.2 s.
    EXPECT_NEAR(frames * kFrame, 1.02f, 2 * kFrame);
    EXPECT_EQ(w.player->CurWeapon()->weapon_data->clip_bullet_count, 10);
}

// The gun's clip is already done when fire is released, which would send an ordinary weapon to
// AfterShoot in that frame. Here the frame is spent on the release, the state is left one frame
// later, and the launch is not repeated.
TEST(PlayerFireCycleTest, ReleasingTheGuidedMissileLauncherLaunchesAtOnce) {
    PlayerWorld w;
    w.StartPlayer();
    ScriptedWeapon* gun = w.GiveWeapon();
    gun->record.weapon_type = WeaponType::PGM;
    w.HoldFire(true);
    w.Tick();
    ASSERT_EQ(w.Fire(), PlayerStateType::Shoot);
    w.HoldFire(false);
    gun->clip_done = true;
    w.Tick();
    EXPECT_EQ(gun->releases, 1);
    EXPECT_EQ(w.Fire(), PlayerStateType::Shoot) << "nothing else happens in the frame of the release";
    w.Tick();
    EXPECT_EQ(gun->releases, 1);
    EXPECT_NE(w.Fire(), PlayerStateType::Shoot);
}

// The table sits close to the borders: 60 still counts as forward and 61 as right, -139 as left
// and 141 as backward. The bends differ by side, 10 to the right but -20 to the left, so neither
// can be derived by flipping the sign.
TEST(PlayerRunTest, RunClipAndBendFollowTheAngleToTheFacing) {
    struct Case {
        float degrees; // of the movement direction from the facing, to the right
        const char* clip;
        float h, v, hv;
    };
    const Case cases[] = {
        {0, "Lower_body_Run01", 0, 15, -10},    {60, "Lower_body_Run01", 0, 15, -10},
        {61, "Lower_body_Run04", 10, 10, -10},  {100, "Lower_body_Run04", 10, 10, -10},
        {-100, "Lower_body_Run03", -20, 10, -10}, {-139, "Lower_body_Run03", -20, 10, -10},
        {141, "Lower_body_Run02", 0, -10, 0},   {180, "Lower_body_Run02", 0, -10, 0},
    };
    PlayerWorld w;
    PlayerController* p = w.StartPlayer();
    // The player faces 30 degrees and not 0, and the directions below add the same 30. A clip
    // chosen from the world direction instead of the facing would fail.
    p->transform->SetRotation(engine::Quat::Euler(0, 30, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Vector3 dir = engine::Quat::Euler(0, 30 + c.degrees, 0) * Vector3(0, 0, 1);
        p->character_motor->SetDesiredMovementDirection(dir);
        // 2 s at 60 degrees a second allow 120 degrees of change. One player serves every case, so
        // each starts from the previous bend, and the widest step, from 10 to -20, is well within
        // reach.
        for (int i = 0; i < 20; ++i) p->UpdateRunAni(0.1f); // 60 degrees a second: long enough
        EXPECT_EQ(p->ANI_MOVE_RUN, c.clip);
        EXPECT_NEAR(p->angle_h_spine, c.h, 1e-4f);
        EXPECT_NEAR(p->angle_v_spine, c.v, 1e-4f);
        EXPECT_NEAR(p->angle_v_head_spine, c.hv, 1e-4f);
        EXPECT_NEAR(p->angle_h_head_spine, 0, 1e-4f);
    }
}

// Half a second takes 30 off the 50, leaving 20. The remaining third of a second takes off exactly
// those 20.
TEST(PlayerRunTest, ABendRelaxesAtSixtyDegreesASecondInIdle) {
    PlayerWorld w;
    PlayerController* p = w.StartPlayer();
    const engine::Quaternion rest = p->spine_ori_rot;
    p->angle_v_spine = 50;
    p->ResetSpineRot(0.5f);
    EXPECT_NEAR(p->angle_v_spine, 20, 1e-4f);
    // Checks the bone as well as the number: the spine must still be visibly turned at 20 degrees
    // and back at its rest rotation at 0.
    EXPECT_GT(engine::Quat::Angle(p->spine->LocalRotation(), rest), 1.0f);
    p->ResetSpineRot(50.0f / 60.0f - 0.5f);
    EXPECT_NEAR(p->angle_v_spine, 0, 1e-4f);
    EXPECT_LT(engine::Quat::Angle(p->spine->LocalRotation(), rest), 1e-2f);
}

} // namespace
