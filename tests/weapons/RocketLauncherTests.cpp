// The rocket launcher: the crosshair aim (a wall between camera and avatar, nothing within 100,
// a target ahead), the "rpgFire" message carrying the aim point, and the shot cycle with the
// rocket in the tube.
#include "tests/weapons/ExplosivesTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "net/NetDataObject.h"

using namespace explosives_test;

namespace {

// Sets up a camera and a launcher on one line, x = 0 at height 1.5, with the camera at z -6 and
// the muzzle at z -3.5. A test calls Fire to start a shot and CheckHit to release the rocket, then
// compares the rocket with the aim point read back from the sent messages.
class RocketLauncherTest : public ExplosivesTest {
protected:
    // Set in the constructor so the options are already in place when SetUp calls the base
    // fixture.
    RocketLauncherTest() { options.coop = options.connection = true; }

    void SetUp() override {
        ExplosivesTest::SetUp();
        engine::GameObject* cam = world->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform->SetPosition(kEye);
        cam->AddComponent<engine::Camera>();
    }

    RPGController* Launcher(int clip = 3, int total = 10) {
        engine::GameObject* g = world->CreateObject("RPG");
        // With the muzzle child 0.5 ahead, z -4 puts the muzzle at -3.5, which is kMuzzle; move
        // one and the other must follow.
        g->transform->SetPosition({0, 1.5f, -4});
        g->AddComponent<engine::MeshRenderer>();
        for (const char* child : {"fire_ori", "Projectile_RPG"}) {
            engine::GameObject* c = world->CreateObject(child);
            c->transform->SetParent(g->transform, false);
            if (std::string(child) == "fire_ori") c->transform->SetLocalPosition({0, 0, 0.5f});
            else c->AddComponent<engine::MeshRenderer>();
        }
        auto* w = g->AddComponent<RPGController>();
        // The 80 and the 6 come back in the shot test as the rocket's damage and explosion radius.
        w->weapon_data = Record(WeaponType::RocketLauncher, "RPG", 80, 2, 6, clip, total);
        w->Accessory = std::make_shared<std::vector<std::string>>(
            std::vector<std::string>{content->ProjectileTemplate("RPGProjectile")});
        w->SetWeaponAni(player->game_object, nullptr);
        Tick(); // set-up before its first frame
        return w;
    }
    bool RocketModelShown(RPGController* w) const {
        return w->projectile->GetComponent<engine::Renderer>()->IsEnabled();
    }
    // Collects the aim points in the order they were sent. Messages without an "rpgFire" array of
    // exactly three values are skipped, so a malformed one shows up as a missing point.
    std::vector<Vector3> SentAimPoints() const {
        std::vector<Vector3> out;
        for (const BroadcastMessageRequest* r : pw->net.Sent<BroadcastMessageRequest>()) {
            const NetDataArray* a = r->data.GetDataArray("rpgFire");
            if (a && a->Size() == 3) out.push_back({a->GetFloat(0), a->GetFloat(1), a->GetFloat(2)});
        }
        return out;
    }

    static constexpr Vector3 kEye{0, 1.5f, -6};
    static constexpr Vector3 kMuzzle{0, 1.5f, -3.5f};
};

TEST_F(RocketLauncherTest, AimsAtTheCrosshairPointWithTheWallFallback) {
    struct Case {
        const char* what;
        // Zero doubles as "none", so a case cannot place a wall or an enemy at z 0.
        float wall_z, enemy_z; // 0: none
        Vector3 point;
        // The wall's near face, -5 - 0.1 = -5.1, lies behind the muzzle at -3.5. Aiming from the
        // muzzle to that point would send the rocket backwards, so this case expects +z instead,
        // while the message still carries the wall point.
        bool along_muzzle;
    };
    const Case cases[] = {
        {"nothing within 100: the point 100 from the camera", 0, 0, kEye + Vector3(0, 0, 100), false},
        {"an enemy ahead: its near face", 0, 10, {0, 1.5f, 9.6f}, false},
        {"a wall between camera and avatar: out along the muzzle", -5, 10, {0, 1.5f, -5.1f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly one sent message is expected per case, so those of the case before must not
        // carry over.
        Reset();
        if (c.wall_z != 0) Wall({0, 1, c.wall_z}, {4, 4, 0.2f});
        if (c.enemy_z != 0) Enemy("ahead", {0, 0, c.enemy_z});
        RPGController* w = Launcher();
        w->Fire(player, 0.03f);
        w->CheckHit(player);
        ProjectileController* rocket = w->LastRocket();
        ASSERT_NE(rocket, nullptr);
        // For the first case the point is z -6 + 100 = 94, which is (0, 0, 97.5) from the muzzle
        // and normalizes to (0, 0, 1).
        const Vector3 dir = c.along_muzzle ? Vector3(0, 0, 1) : engine::Vec::Normalized(c.point - kMuzzle);
        EXPECT_NEAR(engine::Vec::Magnitude(rocket->launch_dir - dir), 0, 1e-3f);
        EXPECT_NEAR(engine::Vec::Magnitude(rocket->transform->Position() - kMuzzle), 0, 1e-4f);
        EXPECT_NEAR(engine::Vec::Magnitude(rocket->transform->Forward() - dir), 0, 1e-3f);
        const std::vector<Vector3> sent = SentAimPoints();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NEAR(engine::Vec::Magnitude(sent[0] - c.point), 0, 1e-2f);
    }
}

TEST_F(RocketLauncherTest, OneShotReleasesOneRocketAtTheAttackFrame) {
    // A clip of one makes the first shot empty it, and the total of two leaves rounds for the
    // reload further down.
    RPGController* w = Launcher(1, 2);
    EXPECT_EQ(w->weapon_type, WeaponType::RocketLauncher);
    EXPECT_EQ(w->explode_radius, 6);
    EXPECT_EQ(w->ANI_SHOOT, "RPG_UpperBody_Shooting01");
    w->GunOn();
    EXPECT_TRUE(RocketModelShown(w));

    w->CheckHit(player); // no shot started
    EXPECT_EQ(w->LastRocket(), nullptr);
    w->Fire(player, 0.03f);
    EXPECT_TRUE(w->fireable);
    EXPECT_EQ(w->fire_interval, 0);
    w->CheckHit(player);
    // Held by handle, so the assertion below covers both a missing rocket and one already
    // destroyed.
    engine::Handle<ProjectileController> rocket(w->LastRocket());
    ASSERT_TRUE(rocket.IsAlive());
    w->CheckHit(player);
    EXPECT_EQ(w->LastRocket(), rocket.Get()); // one Fire, one rocket
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 0);
    EXPECT_FALSE(RocketModelShown(w));
    EXPECT_EQ(rocket->fly_speed, 30);
    EXPECT_EQ(rocket->life, 3);
    EXPECT_EQ(rocket->damage, 80);
    EXPECT_EQ(rocket->explode_radius, 6);
    EXPECT_EQ(rocket->object_controller.Get(), player);
    EXPECT_EQ(rocket->weapon_controller.Get(), w);
    EXPECT_EQ(SentAimPoints().size(), 1u);

    // An empty clip fires nothing; the tube stays empty until the reload ends.
    w->fire_interval = 9999;
    // Fire put fire_interval back to 0 earlier, so the large value rules out the wait between
    // shots and leaves the empty clip as the reason for the refusal.
    w->Fire(player, 0.03f);
    EXPECT_FALSE(w->fireable);
    // Hiding and showing the launcher again must not bring the rocket back while the clip is
    // empty.
    w->GunOff();
    w->GunOn();
    EXPECT_FALSE(RocketModelShown(w));
    w->weapon_data->Reload();
    w->ResetFireInterval();
    EXPECT_TRUE(RocketModelShown(w));
    // The clip is loaded now, so only the hidden launcher can keep the rocket model off when the
    // interval is reset.
    w->GunOff();
    w->ResetFireInterval();
    EXPECT_FALSE(RocketModelShown(w)); // a hidden launcher shows no rocket

    // It flies straight at 30 units a second and spins only the model.
    const Vector3 from = rocket->transform->Position();
    // Position and direction are both taken before the tick, so one frame's travel can be checked
    // as 30 times the frame length along dir.
    const Vector3 dir = rocket->launch_dir;
    Tick();
    EXPECT_NEAR(engine::Vec::Magnitude(rocket->transform->Position() - (from + dir * (30 * player_test::kFrame))), 0,
                1e-3f);
    EXPECT_NEAR(engine::Vec::Magnitude(rocket->transform->Forward() - dir), 0, 1e-3f);
}

TEST_F(RocketLauncherTest, NoConnectionFiresLocallyAndSendsNothing) {
    // Cleared before the launcher is built, because its set-up has to end with a null znetObj.
    ZNetConnection::SetConnection(nullptr);
    RPGController* w = Launcher();
    EXPECT_EQ(w->znetObj, nullptr);
    w->Fire(player, 0.03f);
    w->CheckHit(player);
    // The rocket must still be released at the attack frame; only the message depends on the
    // connection.
    EXPECT_NE(w->LastRocket(), nullptr);
    EXPECT_TRUE(SentAimPoints().empty());
}

} // namespace
