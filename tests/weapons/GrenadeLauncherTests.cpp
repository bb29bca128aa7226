// The grenade launcher: the ready pose before a burst's first grenade, the release at the attack
// frame pitched above the crosshair line, and the arc the grenade then flies.
#include "tests/weapons/ExplosivesTestSupport.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "weapons/M32Controller.h"

using namespace explosives_test;

namespace {

// Sets the launcher on its own in front of a level camera, while the player who fires it stands
// far off at x = -40. Nothing is under the crosshair, so the aim line runs straight along +z.
class GrenadeLauncherTest : public ExplosivesTest {
protected:
    void SetUp() override {
        ExplosivesTest::SetUp();
        engine::GameObject* cam = world->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform->SetPosition({0, 1.5f, -6});
        cam->AddComponent<engine::Camera>();
    }
    // The muzzle node is added before the controller and ends up at z = -3.5. The record gives
    // damage 60, blast radius 4 and a clip of 6, the numbers the tests look for on the weapon and
    // its grenades.
    M32Controller* Launcher() {
        engine::GameObject* g = world->CreateObject("M32");
        g->transform->SetPosition({0, 1.5f, -4});
        engine::GameObject* ori = world->CreateObject("fire_ori");
        ori->transform->SetParent(g->transform, false);
        ori->transform->SetLocalPosition({0, 0, 0.5f});
        auto* w = g->AddComponent<M32Controller>();
        w->weapon_data = Record(WeaponType::M32, "M32", 60, 2, 4, 6, 30);
        w->Accessory = std::make_shared<std::vector<std::string>>(
            std::vector<std::string>{content->ProjectileTemplate("M32Projectile")});
        w->SetWeaponAni(player->game_object, nullptr);
        Tick(); // set-up before its first frame
        return w;
    }
    // Degrees above the horizontal of a direction.
    static float Pitch(const Vector3& dir) { return std::asin(dir.y / glm::length(dir)) * engine::Mathf::Rad2Deg; }
};

// The first grenade leaves at 0.2 s. The frame at 0.25 s is only 0.05 s into the cool-down of 1 s
// and gives nothing; the one at 1.2 s comes a full second after the release and gives the second
// grenade.
TEST_F(GrenadeLauncherTest, NothingLeavesDuringTheReadyPoseThenGrenadesFollowTheCoolDown) {
    M32Controller* w = Launcher();
    EXPECT_EQ(w->weapon_type, WeaponType::M32);
    EXPECT_FLOAT_EQ(w->explode_radius, 4);
    // Fire held from idle in 0.05 s frames; the attack frame follows every frame.
    struct Frame { float t; bool released; };
    const Frame frames[] = {{0, false},     {0.05f, false}, {0.1f, false},  {0.15f, false},
                            {0.2f, true},   {0.25f, false}, {1.2f, true}};
    // Makes sure only the ready pose, and no earlier cool-down, can delay the first grenade.
    w->fire_interval = 9999;
    float t = 0;
    int released = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.t);
        w->fire_interval += f.t - t;
        // The first row has no time behind it, so it is given a normal 0.05 s frame instead of a
        // zero step.
        w->FireUpdate(player, f.t - t == 0 ? 0.05f : f.t - t);
        t = f.t;
        // CheckHit runs on every frame, whether or not a shot is due. A changed LastGrenade is how
        // a release is told from a call that did nothing.
        ProjectileController* before = w->LastGrenade();
        w->CheckHit(player);
        const bool out = w->LastGrenade() != before;
        EXPECT_EQ(out, f.released);
        released += out;
    }
    EXPECT_EQ(released, 2);
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 4);
}

TEST_F(GrenadeLauncherTest, ANewBurstDropsAnAttackFrameLeftFromTheLastOne) {
    M32Controller* w = Launcher();
    // Plays the part of an attack frame left over from the last burst. If the first FireUpdate of
    // the new burst kept it, the CheckHit below would launch during the ready pose.
    w->fireable = true;
    w->ResetWeaponFireReadyState();
    w->FireUpdate(player, 0.05f);
    w->CheckHit(player);
    EXPECT_EQ(w->LastGrenade(), nullptr);
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 6);
}

TEST_F(GrenadeLauncherTest, TheGrenadeLeavesTwentyDegreesAboveTheAimLineWithTheLauncherFields) {
    M32Controller* w = Launcher();
    // Skips the ready pose, so a single Fire followed by CheckHit launches the grenade.
    w->ready_fire = WeaponController::FireReady::Finished;
    w->Fire(player, 0.05f);
    w->CheckHit(player);
    auto* g = dynamic_cast<M32Projectile*>(w->LastGrenade());
    ASSERT_NE(g, nullptr);
    // Nothing under the crosshair: the aim line is level, straight down the camera's view.
    EXPECT_NEAR(g->launch_dir.y, 0, 1e-4f);
    // At release launch_dir is still the level aim line, while the grenade's own forward already
    // points 20 degrees up.
    EXPECT_NEAR(Pitch(g->transform->Forward()), 20, 1e-3f);
    EXPECT_FLOAT_EQ(g->fly_speed, 30);
    EXPECT_FLOAT_EQ(g->life, 3);
    EXPECT_FLOAT_EQ(g->damage, 60);
    EXPECT_FLOAT_EQ(g->explode_radius, 4);
    EXPECT_EQ(g->object_controller.Get(), player);
    EXPECT_EQ(g->weapon_controller.Get(), w);
    EXPECT_EQ(g->transform->Position(), w->fire_ori->Position());
}

// The pitch falls steadily by 80 degrees a second from 20: 20 - 80 * 0.125 = 10, level at 0.25 s,
// -20 at 0.5 s and -60 at 1 s. UpdateTransform is called directly, so no world frame takes part in
// the flight.
TEST_F(GrenadeLauncherTest, TheArcRisesLevelsAtAQuarterSecondAndFallsEverSteeper) {
    ProjectileController* p = Projectile("M32Projectile", {0, 50, 0}, 10, 4, nullptr, 3);
    auto* g = dynamic_cast<M32Projectile*>(p);
    ASSERT_NE(g, nullptr);
    g->launch_dir = {0, 0, 1};
    g->fly_speed = 30;
    g->InitLaunchAngel(20);
    struct Step { float t; float pitch; };
    const Step steps[] = {{0.125f, 10}, {0.25f, 0}, {0.5f, -20}, {1.0f, -60}};
    float t = 0, last_y = g->transform->Position().y;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        // The margin absorbs rounding in the summed steps. One step too many would turn the
        // grenade by 0.4 degrees, well past the tolerance of 0.05.
        while (t + 1e-4f < s.t) {
            g->UpdateTransform(0.005f);
            t += 0.005f;
        }
        EXPECT_NEAR(Pitch(g->launch_dir), s.pitch, 0.05f);
        EXPECT_NEAR(glm::length(g->launch_dir), 1, 1e-4f);
        const float y = g->transform->Position().y;
        // Heights are compared with the previous sample. At 0.25 s the pitch has only just reached
        // zero, so the grenade is still higher than at 0.125 s.
        if (s.pitch >= 0) {
            EXPECT_GT(y, last_y) << "still climbing";
        } else {
            EXPECT_LT(y, last_y) << "falling";
        }
        last_y = y;
    }
    EXPECT_NEAR(g->transform->Position().x, 0, 1e-3f) << "the arc stays in the grenade's vertical plane";
}

} // namespace
