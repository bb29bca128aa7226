// The laser: what the beam reaches on a shot, where it ends, and how it keeps its target.
#include "tests/weapons/beams/BeamsTestSupport.h"

#include "weapons/LasergunController.h"

using namespace beams_test;

namespace {

class LaserTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = w.Camera();
        laser = w.Arm<LasergunController>("Laser", WeaponType::Laser, muzzle);
        // The beam effect as the accessory would give it.
        engine::GameObject* root = w.world->CreateObject("LaserEffect");
        engine::GameObject* beam = w.world->CreateObject("effect_lasergun_mod");
        beam->transform->SetParent(root->transform, false);
        root->SetActive(false);
        laser->laser_eff_root = root;
        laser->laser_eff = beam;
        laser->ready_fire = WeaponController::FireReady::Finished;
    }
    // One frame of holding fire with the shot interval passed.
    void Shoot() {
        engine::Physics::SyncTransforms();
        laser->fire_interval = 9999;
        laser->FireUpdate(w.player, 0.02f);
    }
    // The world point `along` units past the beam's end, on the beam's line.
    Vector3 PastTarget(float along) const {
        const Vector3 dir = glm::normalize(laser->laser_target_pos - muzzle);
        return laser->laser_target_pos + dir * along;
    }

    Vector3 muzzle{0, 1.5f, 0.5f};
    BeamWorld w;
    engine::Camera* camera = nullptr;
    LasergunController* laser = nullptr;
};

TEST_F(LaserTest, TwoEnemiesOnTheBeamAreBothHitAndTheComboGainsTwice) {
    // The crosshair ray runs along x = 1 to the wall; the beam slants from x = 0 to it, past
    // two thin enemies the crosshair ray misses.
    w.Block({1, 1.5f, 10}, {4, 4, 1});
    RecordingEnemy* near = w.Enemy({1.0f / 3, 1.5f, 3.5f}, 1000, {0.3f, 2, 0.3f});
    RecordingEnemy* far = w.Enemy({2.0f / 3, 1.5f, 6.5f}, 1000, {0.3f, 2, 0.3f});
    w.Settle();
    const float combo_before = w.player->cur_combo_val;
    const float damage = w.Damage(laser);
    const int clip = w.record.clip_bullet_count;
    Shoot();
    EXPECT_NEAR(laser->laser_target_pos.z, 9.5f, 1e-3f);
    EXPECT_EQ(near->hits, 1);
    EXPECT_EQ(far->hits, 1);
    EXPECT_FLOAT_EQ(near->enemy_data.cur_hp, 1000 - damage);
    EXPECT_FLOAT_EQ(far->enemy_data.cur_hp, 1000 - damage);
    EXPECT_FLOAT_EQ(w.player->cur_combo_val - combo_before, 2 * w.row->combo_base);
    EXPECT_EQ(w.record.clip_bullet_count, clip - 1);
    EXPECT_TRUE(laser->laser_eff_root->ActiveSelf()) << "a shot shows the beam";
    laser->StopFire(w.player);
    EXPECT_FALSE(laser->laser_eff_root->ActiveSelf());
}

TEST_F(LaserTest, TheBeamReachesHalfAUnitPastItsTarget) {
    struct Case { float gap; bool hit; };
    for (const Case c : {Case{0.3f, true}, Case{0.8f, false}}) {
        SCOPED_TRACE(c.gap);
        BeamWorld& world = w;
        // A thin panel under the crosshair ends the beam; the enemy stands behind it on the
        // beam's line, its near face `gap` past the beam's end.
        engine::GameObject* panel = world.Block({1, 1.5f, 8}, {0.4f, 0.4f, 0.1f});
        world.Settle();
        Shoot();
        ASSERT_NEAR(laser->laser_target_pos.z, 7.95f, 1e-3f);
        RecordingEnemy* e = world.Enemy(PastTarget(c.gap + 0.1f), 1000, {0.2f, 0.2f, 0.2f});
        world.Settle();
        Shoot();
        EXPECT_EQ(e->hits, c.hit ? 1 : 0);
        world.world->DestroyImmediate(e->game_object);
        world.world->DestroyImmediate(panel);
    }
}

TEST_F(LaserTest, AFriendlyCharacterStopsTheBeamAndTakesNothing) {
    HitCounter* npc = w.Npc({1, 1.5f, 5}, {1, 3, 1});
    RecordingEnemy* behind = w.Enemy({1, 1.5f, 8});
    w.Block({1, 1.5f, 10}, {4, 4, 1});
    w.Settle();
    Shoot();
    EXPECT_NEAR(laser->laser_target_pos.z, 4.5f, 1e-3f) << "the aim stops on the character";
    EXPECT_EQ(npc->hits, 0);
    EXPECT_EQ(behind->hits, 0);
}

TEST_F(LaserTest, AnAimBehindThePlayerOrIntoNothingKeepsTheLastTarget) {
    struct Case { const char* name; bool turn_round; };
    for (const Case c : {Case{"behind", true}, Case{"nothing", false}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* wall = w.Block({1, 1.5f, 10}, {4, 4, 1});
        w.Settle();
        laser->laser_target_pos = {};
        Shoot();
        const Vector3 target = laser->laser_target_pos;
        ASSERT_NEAR(target.z, 9.5f, 1e-3f);
        const Vector3 scale = laser->laser_eff->transform->LocalScale();
        const engine::Quaternion turn = laser->laser_eff_root->transform->Rotation();
        if (c.turn_round) {
            w.player->transform->SetRotation(engine::Quat::Euler(0, 180, 0));
        } else {
            // Back off so the world's origin lies ahead: an empty cast must not aim there.
            w.world->DestroyImmediate(wall);
            w.player->transform->SetPosition({0, 0, -20});
        }
        engine::Physics::SyncTransforms();
        laser->ResetLaserTransform(w.player);
        EXPECT_EQ(laser->laser_target_pos, target);
        EXPECT_EQ(laser->laser_eff->transform->LocalScale(), scale);
        EXPECT_NEAR(glm::dot(laser->laser_eff_root->transform->Rotation(), turn), 1.0f, 1e-4f);
        w.player->transform->SetRotation({1, 0, 0, 0});
        w.player->transform->SetPosition({0, 0, 0});
        if (c.turn_round) w.world->DestroyImmediate(wall);
    }
}

TEST_F(LaserTest, TheDrawnBeamIsHalfAUnitShortAndNeverNegative) {
    // Muzzle on the crosshair's line; a wall face at the given distance ahead of it.
    laser->transform->SetPosition({1, 1.5f, 0.5f});
    struct Case { float distance; float scale_y; };
    for (const Case c : {Case{0.3f, 0}, Case{0.5f, 0}, Case{2.5f, 0.5f}}) {
        SCOPED_TRACE(c.distance);
        engine::GameObject* wall = w.Block({1, 1.5f, 0.5f + c.distance + 0.05f}, {2, 2, 0.1f});
        w.Settle();
        laser->ResetLaserTransform(w.player);
        EXPECT_NEAR(laser->laser_eff->transform->LocalScale().y, c.scale_y, 1e-4f);
        w.world->DestroyImmediate(wall);
    }
}

TEST_F(LaserTest, AnEmptyClipFiresNothing) {
    RecordingEnemy* e = w.Enemy({1, 1.5f, 5});
    w.Settle();
    w.record.clip_bullet_count = 0;
    Shoot();
    EXPECT_EQ(e->hits, 0);
    EXPECT_FALSE(laser->laser_eff_root->ActiveSelf());
}

TEST_F(LaserTest, TheWeaponIsOfTypeLaserAndBindsItsClipsByName) {
    EXPECT_EQ(laser->weapon_type, WeaponType::Laser);
    EXPECT_EQ(laser->ANI_SHOOT, "LaserGun_UpperBody_Shooting02");
    EXPECT_EQ(laser->ANI_FIRE_READY, "LaserGun_UpperBody_Shooting01");
    EXPECT_EQ(laser->fire_ori.Get(), laser->transform->FindDeep("fire_ori"));
}

} // namespace
