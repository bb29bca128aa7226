// The ice gun's cone at the attack frame: who is inside it, what blocks it, the combo, the
// cartridge and the one resolution per shot.
#include "tests/weapons/beams/BeamsTestSupport.h"

#include <cmath>

#include "weapons/IceGunController.h"

using namespace beams_test;

namespace {

// Drives the ice gun through one small world per test: place targets around the player, let them
// settle, fire, then read hits, health, combo and clip count. Most tests go through Spray, which
// first has Fire arm a shot and then has CheckHit resolve it, so the order of those two calls
// matters. The ready-pose test calls Fire with chosen time steps, and the last one holds the
// trigger and ticks whole frames, leaving the gun to reach its attack frame by itself. InCone is
// also checked alone, with plain vectors.
class IceGunTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.frequency = 1; // one shot per held second
        gun = w.Arm<IceGunController>("IceGun", WeaponType::IceGun);
        // Marks the ready pose as done so that a single Fire call arms a shot. Tests about the
        // pose itself undo this with ResetWeaponFireReadyState.
        gun->ready_fire = WeaponController::FireReady::Finished;
    }
    // The player's centroid moved `distance` units along a heading `degrees` off its forward
    // axis (positive to its right), raised by `rise`.
    Vector3 Around(float degrees, float distance, float rise = 0) const {
        // Works on world axes, so it matches the player's heading only while the player faces +z.
        // For example, 90 degrees at distance 5 gives an offset of (5, rise, 0). The rise is added
        // on top, so distance stays horizontal.
        const float a = degrees * engine::Mathf::Deg2Rad;
        return w.player->centroid() + Vector3{std::sin(a) * distance, rise, std::cos(a) * distance};
    }
    // A shot, then its attack frame.
    void Spray() {
        engine::Physics::SyncTransforms();
        // Far more than the one second between shots, so the interval never holds back this shot,
        // even straight after another.
        gun->fire_interval = 9999;
        gun->Fire(w.player, 0.02f);
        gun->CheckHit(w.player);
    }

    BeamWorld w;
    IceGunController* gun = nullptr;
};

TEST_F(IceGunTest, TheConeTakesWhatIsWithinThirtyDegreesAndInRange) {
    struct Case { const char* name; float degrees; float distance; float rise; bool hit; };
    const float range = 10;
    const Case cases[] = {
        {"straight ahead", 0, 5, 0, true},
        {"29 degrees", 29, 5, 0, true},
        {"31 degrees", 31, 5, 0, false},
        {"29 degrees to the left", -29, 5, 0, true},
        {"abreast", 90, 5, 0, false},
        {"behind", 180, 5, 0, false},
        {"one short of the range", 0, range - 1, 0, true},
        {"one past the range", 0, range + 1, 0, false},
        {"raised, 29 degrees", 29, 5, 2, true},
    };
    // All cases share one clip and each Spray spends a cartridge, so the clip must outlast the
    // table or the later hits would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEnemy* e = w.Enemy(Around(c.degrees, c.distance, c.rise));
        w.Settle();
        Spray();
        EXPECT_EQ(e->hits, c.hit ? 1 : 0);
        if (c.hit) {
            EXPECT_EQ(e->last_weapon, gun) << "the enemy sees the ice gun, so it can freeze";
            EXPECT_FLOAT_EQ(e->enemy_data.cur_hp, 1000 - w.Damage(gun));
        }
        w.world->DestroyImmediate(e->game_object);
    }
}

TEST_F(IceGunTest, AWallHidesAnEnemyButTheShotIsStillSpent) {
    RecordingEnemy* e = w.Enemy(Around(0, 6));
    // The wall stands halfway to the enemy, which is straight ahead and in range, so only the wall
    // can explain the miss.
    w.Block(Around(0, 3), {3, 3, 0.2f});
    w.Settle();
    const int clip = w.record.clip_bullet_count;
    Spray();
    EXPECT_EQ(e->hits, 0);
    EXPECT_EQ(w.record.clip_bullet_count, clip - 1);
    EXPECT_TRUE(w.player->CouldEnterAfterFire());
}

TEST_F(IceGunTest, TheComboGainsOncePerConeThatHitsAnEnemy) {
    struct Case { const char* name; int enemies; int boxes; float gain; };
    const Case cases[] = {{"three enemies", 3, 0, 1}, {"only boxes", 0, 2, 0}, {"nothing", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::GameObject*> made;
        std::vector<RecordingEnemy*> enemies;
        std::vector<WoodBoxController*> boxes;
        // Enemies stand at -10, 0 and 10 degrees and boxes at -5 and 5, all well inside the cone.
        // Three hits must still add combo_base once, not three times.
        for (int i = 0; i < c.enemies; ++i) {
            enemies.push_back(w.Enemy(Around(-10.0f + 10 * i, 4)));
            made.push_back(enemies.back()->game_object);
        }
        for (int i = 0; i < c.boxes; ++i) {
            boxes.push_back(w.Box(Around(-5.0f + 10 * i, 3)));
            made.push_back(boxes.back()->game_object);
        }
        w.Settle();
        const float before = w.player->cur_combo_val;
        const int clip = w.record.clip_bullet_count;
        Spray();
        EXPECT_FLOAT_EQ(w.player->cur_combo_val - before, c.gain * w.row->combo_base);
        EXPECT_EQ(w.record.clip_bullet_count, clip - 1) << "every cone costs one cartridge";
        for (RecordingEnemy* e : enemies) EXPECT_EQ(e->hits, 1);
        for (WoodBoxController* b : boxes) EXPECT_FLOAT_EQ(b->cur_hp, 1000 - w.Damage(gun));
        // Emptied before the boxes are destroyed, so the list carries no dead box into the next
        // case.
        w.scene->wood_box_list.clear();
        for (engine::GameObject* g : made) w.world->DestroyImmediate(g);
    }
}

TEST_F(IceGunTest, OneShotResolvesOneConeHoweverManyAttackFrames) {
    RecordingEnemy* e = w.Enemy(Around(0, 4));
    w.Settle();
    const int clip = w.record.clip_bullet_count;
    gun->CheckHit(w.player);
    EXPECT_EQ(e->hits, 0) << "an attack frame without a shot does nothing";
    Spray();
    gun->CheckHit(w.player);
    EXPECT_EQ(e->hits, 1);
    EXPECT_EQ(w.record.clip_bullet_count, clip - 1);
}

TEST_F(IceGunTest, ABurstArmsOnlyAfterItsReadyPoseAndNeverWithAnEmptyClip) {
    gun->ResetWeaponFireReadyState();
    gun->fireable = true; // left over from an earlier burst
    gun->fire_interval = 9999;
    gun->Fire(w.player, 0.1f);
    EXPECT_FALSE(gun->fireable) << "a new burst clears the armed shot";
    gun->Fire(w.player, 0.1f);
    EXPECT_FALSE(gun->fireable);
    // The steps now add up to 0.45 s, past the 0.3 s pose; after the second call they came to only
    // 0.2 s.
    gun->Fire(w.player, 0.25f);
    EXPECT_TRUE(gun->fireable) << "armed once 0.3 s of ready pose have passed";
    gun->fireable = false;
    w.record.clip_bullet_count = 0;
    // The pose is done and the interval has passed again, which leaves the empty clip as the one
    // reason not to arm.
    gun->fire_interval = 9999;
    gun->Fire(w.player, 0.1f);
    EXPECT_FALSE(gun->fireable);
}

TEST_F(IceGunTest, TheConeTestUsesTheHorizontalPlaneOnly) {
    struct Case { Vector3 local; bool inside; };
    // The edge is sideways over forward at tan 30, about 0.577, so 0.57 is in and 0.58 is out.
    // Height changes nothing, and a zero offset counts as outside.
    const Case cases[] = {
        {{0, 0, 1}, true},   {{0, 5, 1}, true},        {{0.57f, 0, 1}, true}, {{0.58f, 0, 1}, false},
        {{1, 0, 0}, false},  {{0, 0, 0}, false},       {{0, 0, -1}, false},   {{-0.57f, -3, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IceGunController::InCone(c.local), c.inside) << c.local.x << "," << c.local.y << "," << c.local.z;
}

} // namespace

namespace {

TEST_F(IceGunTest, HoldingFireSpraysAtTheShootingClipsAttackFrameAfterTheReadyPose) {
    gun->ResetWeaponFireReadyState();
    RecordingEnemy* e = w.Enemy(Around(0, 4));
    w.Settle();
    w.HoldFire(true);
    // 0.25 s: still raising the gun.
    for (int i = 0; i < 7; ++i) w.Tick();
    EXPECT_EQ(e->hits, 0);
    EXPECT_FALSE(gun->fireable);
    // The ready pose ends at 0.3 s; the clip's attack frame comes 0.16 s into the shot.
    for (int i = 0; i < 12; ++i) w.Tick();
    // Released before a second shot is due at one per second, so exactly one hit is expected.
    w.HoldFire(false);
    EXPECT_EQ(e->hits, 1);
    EXPECT_EQ(e->last_weapon, gun);
}

} // namespace
