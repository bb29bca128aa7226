// The ion cannon: the launch smoke at the start of the shot, the shell at the attack frame with
// its flight fields and the "ionFire" aim point, the three parts shown and hidden together, and
// its mounting turn. Its blast is the launchers' shared rule (the explosion rule tests run it).
#include "tests/weapons/ExplosivesTestSupport.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "weapons/IonCannonController.h"

using namespace explosives_test;

namespace {

// Takes an ion cannon through its shot and checks the smoke, the shells, the rounds left, the
// message to teammates, the visible parts and the mounting. Each test starts from Cannon(), which
// builds the model and ticks once so the component sets itself up. A shot is two calls in order:
// Fire starts the smoke and sets fireable, then CheckHit, standing for the attack frame, releases
// one shell, spends one round and clears fireable. The probe overrides OnWeaponEquip with a
// counter, so that showing the cannon can be told from hiding it.
class ProbeIonCannon : public IonCannonController {
    ENGINE_COMPONENT(ProbeIonCannon, IonCannonController)
public:
    int equips = 0;
    void OnWeaponEquip() override { ++equips; }
};

} // namespace

ENGINE_DEFINE_COMPONENT(ProbeIonCannon) {}

namespace {

class IonCannonTest : public ExplosivesTest {
protected:
    // The cannon's model: a root, the three parts and the muzzle one unit ahead, held before
    // the player at head height and looking down +z.
    ProbeIonCannon* Cannon(int clip = 2) {
        engine::GameObject* g = world->CreateObject("IonCannon");
        g->transform->SetPosition({0, 1.5f, 0});
        // The parts take their names from kParts because PartsShown looks them up by those names,
        // and each needs a renderer, whose enabled flag is what the tests read.
        for (const char* part : IonCannonController::kParts) {
            engine::GameObject* p = world->CreateObject(part);
            p->transform->SetParent(g->transform, false);
            p->AddComponent<engine::MeshRenderer>();
        }
        engine::GameObject* muzzle = world->CreateObject("fire_ori");
        muzzle->transform->SetParent(g->transform, false);
        // With the root at height 1.5 this puts the muzzle at (0, 1.5, 1) in the world, the point
        // where the flight test expects the shell.
        muzzle->transform->SetLocalPosition({0, 0, 1});
        auto* cannon = g->AddComponent<ProbeIonCannon>();
        // The 80 comes back as the shell's damage and the 6 as the blast radius; clip is the
        // number of rounds loaded, so 0 gives an empty cannon.
        cannon->weapon_data = Record(WeaponType::IonCannon, "IonCannon", 80, 2, 6, clip, 10);
        cannon->Accessory = std::make_shared<std::vector<std::string>>(
            std::vector<std::string>{content->ProjectileTemplate("IonProjectile"), "Prefabs/Effect/HpAddRing"});
        // Set-up runs in this tick, so the parts, muzzle, record and accessories must all be in
        // place before it. Afterwards the smoke object exists and explode_radius is filled in.
        Tick();
        return cannon;
    }
    // A missing smoke object or particle system counts as not playing, so the tests can ask at any
    // stage of the shot.
    static bool SmokePlaying(const IonCannonController* c) {
        engine::GameObject* smoke = c->fire_smoke_obj.Get();
        auto* p = smoke ? smoke->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
        return p && p->IsPlaying();
    }
    // The flags come out in kParts order, so the expected lists match the parts position by
    // position.
    static std::vector<bool> PartsShown(const IonCannonController* c) {
        std::vector<bool> out;
        for (const char* part : IonCannonController::kParts)
            out.push_back(c->transform->Find(part)->game_object->GetComponent<engine::Renderer>()->IsEnabled());
        return out;
    }
    static int Shells() { return static_cast<int>(engine::GameObject::FindObjectsOfType<IonProjectile>().size()); }
};

TEST_F(IonCannonTest, TheSmokeComesWithTheShotAndTheShellWithTheAttackFrame) {
    ProbeIonCannon* cannon = Cannon();
    ASSERT_TRUE(cannon->fire_smoke_obj);
    EXPECT_EQ(cannon->fire_smoke_obj->transform->Parent(), cannon->fire_ori.Get()) << "under the muzzle";
    EXPECT_EQ(cannon->explode_radius, 6);
    // The four values after act are the state expected once it has run. Each row works on what the
    // row before left, so their order matters: the attack frame takes the clip from 2 to 1, and
    // the second release changes nothing because fireable is already false.
    struct Step { const char* what; std::function<void()> act; bool smoke; bool fireable; int shells; int clip; };
    const Step steps[] = {
        {"set up", [] {}, false, false, 0, 2},
        {"a release before any shot", [&] { cannon->CheckHit(player); }, false, false, 0, 2},
        {"the shot", [&] { cannon->Fire(player, 0.02f); }, true, true, 0, 2},
        {"the attack frame", [&] { cannon->CheckHit(player); }, true, false, 1, 1},
        {"a second release of the same shot", [&] { cannon->CheckHit(player); }, true, false, 1, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(SmokePlaying(cannon), s.smoke);
        EXPECT_EQ(cannon->fireable, s.fireable);
        EXPECT_EQ(Shells(), s.shells);
        EXPECT_EQ(cannon->weapon_data->clip_bullet_count, s.clip);
    }
    EXPECT_EQ(cannon->fire_interval, 0) << "the base shot restarted the cool-down";
}

TEST_F(IonCannonTest, TheShellFliesStraightFromTheMuzzleAtThirtyUnitsASecond) {
    ProbeIonCannon* cannon = Cannon();
    cannon->Fire(player, 0.02f);
    cannon->CheckHit(player);
    ProjectileController* shell = cannon->LastShell();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->fly_speed, 30);
    EXPECT_EQ(shell->life, 3);
    EXPECT_EQ(shell->damage, 80) << "the row's damage alone";
    EXPECT_EQ(shell->explode_radius, 6);
    EXPECT_EQ(shell->object_controller.Get(), player);
    EXPECT_EQ(shell->weapon_controller.Get(), cannon);
    // No camera to aim through: straight out along the muzzle.
    EXPECT_NEAR(engine::Vec::Distance(shell->launch_dir, {0, 0, 1}), 0, 1e-5);
    EXPECT_NEAR(engine::Vec::Distance(shell->transform->Position(), {0, 1.5f, 1}), 0, 1e-5);
    // The handle tells whether the shell still exists after the ticks; the raw pointer would
    // dangle if it had been destroyed, so this is checked before the position is read.
    engine::Handle<ProjectileController> h(shell);
    Tick(3);
    ASSERT_TRUE(h.IsAlive());
    // The shell starts at the muzzle's z of 1, and three frames at 30 units a second add 90 *
    // kFrame.
    EXPECT_NEAR(shell->transform->Position().z, 1 + 30 * 3 * player_test::kFrame, 1e-3);
}

TEST_F(IonCannonTest, OneAimPointGoesToTeammatesPerShellInCoopOnly) {
    struct Case { bool coop; bool connection; size_t messages; };
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 0}, Case{true, true, 1}}) {
        SCOPED_TRACE(std::to_string(c.coop) + std::to_string(c.connection));
        // Tears the old world down before the next is built; assigning alone would construct the
        // new one while the old still lives.
        pw.reset();
        pw = std::make_unique<player_test::PlayerWorld>(player_test::WorldOptions{.coop = c.coop, .connection = c.connection});
        // The fixture's pointers led into the old world, so all three must be set again before
        // Cannon() uses them.
        world = pw->world.get();
        scene = pw->scene;
        player = pw->StartPlayer();
        ProbeIonCannon* cannon = Cannon();
        // Drops whatever was sent while the player and the cannon were set up, leaving only this
        // shot's messages to count.
        pw->net.sent.clear();
        cannon->Fire(player, 0.02f);
        cannon->CheckHit(player);
        const auto sent = pw->net.Sent<BroadcastMessageRequest>();
        ASSERT_EQ(sent.size(), c.messages);
        if (sent.empty()) continue;
        const NetDataArray* point = sent[0]->data.GetDataArray("ionFire");
        ASSERT_NE(point, nullptr);
        ASSERT_EQ(point->Size(), 3);
        // The third number is z. An aim point lies kAimDistance beyond the muzzle at z = 1, while
        // a unit direction would give just 1.
        EXPECT_NEAR(point->GetFloat(2), 1 + RPGController::kAimDistance, 1e-3) << "the aim point, not the direction";
    }
}

TEST_F(IonCannonTest, AnEmptyClipFiresNothing) {
    ProbeIonCannon* cannon = Cannon(0);
    cannon->Fire(player, 0.02f);
    // With no rounds Fire neither sets fireable nor starts the smoke, so the CheckHit that follows
    // has no shot to release.
    EXPECT_FALSE(cannon->fireable);
    EXPECT_FALSE(SmokePlaying(cannon));
    cannon->CheckHit(player);
    EXPECT_EQ(Shells(), 0);
}

TEST_F(IonCannonTest, ThePartsShowAndHideTogether) {
    ProbeIonCannon* cannon = Cannon();
    // Setting the clips twice keeps one entry per part.
    cannon->SetWeaponAni(player->game_object, nullptr);
    cannon->SetShopWeaponAni(player->game_object, nullptr);
    EXPECT_EQ(cannon->rend_obj_list.size(), 3u);
    struct Step { const char* what; void (IonCannonController::*call)(); std::vector<bool> shown; int equips; };
    // The last number is a running total: GunOn adds one and GunOff leaves it alone, so it is
    // still 1 in the third row.
    const Step steps[] = {
        {"off", &IonCannonController::GunOff, {false, false, false}, 0},
        {"on", &IonCannonController::GunOn, {true, true, true}, 1},
        {"off again", &IonCannonController::GunOff, {false, false, false}, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        (cannon->*s.call)();
        EXPECT_EQ(PartsShown(cannon), s.shown);
        EXPECT_EQ(cannon->equips, s.equips);
    }
}

TEST_F(IonCannonTest, MountedTurnedAboutItsOwnXAxis) {
    ProbeIonCannon* cannon = Cannon();
    engine::GameObject* bone = world->CreateObject("Bone");
    bone->transform->SetPosition({3, 1, 0});
    // The offset is added to the bone's place: (3, 1, 0) plus (0, 0.5, 0) gives the (3, 1.5, 0)
    // expected below.
    cannon->ori_pos = {0, 0.5f, 0};
    cannon->SetWeaponAni(player->game_object, nullptr);
    cannon->Reset(bone->transform);
    EXPECT_EQ(cannon->transform->Parent(), bone->transform);
    EXPECT_NEAR(engine::Vec::Distance(cannon->transform->Position(), {3, 1.5f, 0}), 0, 1e-5);
    EXPECT_NEAR(engine::Vec::Distance(cannon->transform->LocalEulerAngles(), {90, 0, 0}), 0, 1e-3);
    // Mounting leaves all three parts hidden; showing them is the work of GunOn.
    EXPECT_EQ(PartsShown(cannon), (std::vector<bool>{false, false, false}));
}

} // namespace
