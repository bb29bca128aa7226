// The guided missile launcher: locks while fire is held (one enemy and a nearer box per 0.4 s
// tick, each with "AutoLock" and a marker), live locks lost at the next step and dropped at the
// next tick, the release launching one missile per live lock as far as the clip goes with one
// "pgmFire", and the homing flight: 40 degrees of climb gone in 0.5 s, a silent end with its
// target, a blast from the medium pool on contact.
#include "tests/weapons/ExplosivesTestSupport.h"

#include <algorithm>
#include <cmath>

#include "audio/ZAudioController.h"
#include "engine/core/Files.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "ui/ZUIControl.h"
#include "ui/ZUIMeshSprite.h"
#include "weapons/PGMController.h"

using namespace explosives_test;

namespace {

constexpr float kStep = 0.2f; // two lock steps make a tick

// Keeps the camera, the launcher and the player apart: locks are judged from the camera's view,
// missiles start at the launcher, and the player stands at x = -40 out of the way of both.
class GuidedLauncherTest : public ExplosivesTest {
protected:
    // The base SetUp runs first for the content tree, the type registration and the empty log. Its
    // world is then replaced, so world, scene, player, the pools and the player's position all
    // have to be set again.
    void SetUp() override {
        ExplosivesTest::SetUp();
        // A coop world, so every release can be seen on the wire.
        pw.reset();
        pw = std::make_unique<player_test::PlayerWorld>(player_test::WorldOptions{.coop = true, .connection = true});
        world = pw->world.get();
        scene = pw->scene;
        player = pw->StartPlayer();
        ASSERT_NE(player, nullptr);
        player->transform->SetPosition({-40, 0, 0});
        // Both pools use the same effect, because the tests only ask which pool a blast was taken
        // from.
        for (auto [member, name] : {std::pair{&GameSceneController::boom_m_pool, "BoomMPool"},
                                    std::pair{&GameSceneController::boom_l_pool, "BoomLPool"}}) {
            ObjectPool* pool = ObjectPool::CreatePool(name, "Prefabs/Effect/BoomM", 1, 60);
            scene->*member = pool->game_object;
        }
        std::string why;
        // Can be written here because Fixture is a real directory of the temporary tree and not a
        // link into the real content.
        ASSERT_TRUE(engine::Files::WriteAllText(engine::Paths::ContentRoot() + "/resources/Prefabs/Fixture/PgmSight.json",
                                                R"({"root": {"name": "PgmSight", "components": [{"type": "PGMSightBeadScript"}]}})",
                                                &why)) << why;
        scene->pgm_sight_pool = ObjectPool::CreatePool("PgmSightPool", "Prefabs/Fixture/PgmSight", 3, 0)->game_object;
        scene->lock_marker_parent = world->CreateObject("GameMainPanel")->transform;

        // The camera at (0, 2, -10) looking down +z; the lock rectangle the middle of the screen.
        engine::GameObject* cam = world->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform->SetPosition({0, 2, -10});
        cam->AddComponent<engine::Camera>();
        const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
        engine::GameObject* rect = world->CreateObject("PGM_Lock_Rect");
        rect->transform->SetPosition({w / 2, h / 2, 0});
        // Centred with 60 % of each side, the rectangle covers 20 % to 80 % of the screen. On a
        // screen 1000 wide that would be 200 to 800.
        rect->AddComponent<ZUIControlImpl>()->size = {w * 0.6f, h * 0.6f};
        scene->PGM_Lock_Rect = rect;

        sounds.clear();
        auto* audio = player->game_object->AddComponent<ZAudioController>();
        audio->onAudioEventPlay = [this](std::string& name) { sounds.push_back(name); };
        // Set by hand because the component is added after the player has started.
        player->Zaudio_controller = audio;

        engine::GameObject* g = world->CreateObject("PGM");
        g->transform->SetPosition({0, 1.5f, -8});
        engine::GameObject* muzzle = world->CreateObject("fire_ori");
        muzzle->transform->SetParent(g->transform, false);
        muzzle->transform->SetLocalPosition({0, 0, 0.5f});
        launcher = g->AddComponent<PGMController>();
        // Damage 50, blast radius 3 and a clip of 8; the release test expects the first two on
        // every missile.
        launcher->weapon_data = Record(WeaponType::PGM, "PGM", 50, 1, 3, 8, 20);
        launcher->Accessory = std::make_shared<std::vector<std::string>>(
            std::vector<std::string>{content->ProjectileTemplate("PGMProjectile")});
        Tick();
    }

    // Feet at (x, 0, z); registered by the next frame.
    ProbeEnemy* Target(const std::string& name, float x, float z) {
        ProbeEnemy* e = Enemy(name, {x, 0, z});
        Tick();
        return e;
    }
    // Lock steps of kStep seconds while fire is held.
    void Hold(int steps) {
        // The lock clock advances by the kStep passed in, while the world moves on by just one
        // ordinary frame per step. Two steps make one lock tick.
        for (int i = 0; i < steps; ++i) {
            launcher->FireUpdate(player, kStep);
            Tick();
        }
    }
    // Letting go of fire only prepares the shot; CheckHit, the attack frame, does the launching.
    // Both are needed for a missile to leave.
    void Release() {
        launcher->OnFireRelease(player);
        launcher->CheckHit(player);
    }
    // Counts every entry, including those whose target has been let go but which wait for the next
    // tick to be dropped. LiveLocks counts only the enabled ones.
    size_t Locks() const { return launcher->auto_lock_target_dir.size(); }
    int LiveLocks() const {
        int n = 0;
        for (const auto& l : launcher->auto_lock_target_dir) n += l.info.enabel;
        return n;
    }
    int Markers() const { return PoolOf(&GameSceneController::pgm_sight_pool)->CountInUse(); }
    int AutoLockSounds() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), "AutoLock")); }
    std::vector<std::string> LockedNames() const {
        std::vector<std::string> out;
        for (const auto& l : launcher->auto_lock_target_dir)
            out.push_back(l.info.transform ? l.info.transform->game_object->name : "?");
        return out;
    }
    static std::vector<PGMProjectile*> Missiles() { return engine::GameObject::FindObjectsOfType<PGMProjectile>(); }
    // The arrays belong to the requests the fake connection recorded, so read them before net.sent
    // is cleared.
    std::vector<const NetDataArray*> GuidedMessages() const {
        std::vector<const NetDataArray*> out;
        for (const BroadcastMessageRequest* r : pw->net.Sent<BroadcastMessageRequest>())
            if (const NetDataArray* a = r->data.GetDataArray("pgmFire")) out.push_back(a);
        return out;
    }
    // A million is far above the default 1000 hit points. The blow goes through OnHit, so it adds
    // an entry of its own to the hit log.
    void Kill(ProbeEnemy* e) { e->OnHit(1e6f, nullptr, player, e->centroid(), {0, 1, 0}); }

    PGMController* launcher = nullptr;
    std::vector<std::string> sounds;
};

// The steps in the table are added to those already held: after 1, 2, 3, 4, 6, 8 and 12 steps
// there are 0, 1, 1, 2, 3, 4 and 4 locks. The last row shows that a target already locked is not
// locked twice, and the sounds and markers must keep pace with the locks.
TEST_F(GuidedLauncherTest, HoldingFireLocksOneEnemyATickWithItsSoundAndMarker) {
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) Target("z" + std::to_string(static_cast<int>(x)), x, 10);
    struct Step { int steps; size_t locks; };
    // 0.4 s of steps make the first tick; then one lock every 0.4 s.
    for (const Step& s : {Step{1, 0}, Step{1, 1}, Step{1, 1}, Step{1, 2}, Step{2, 3}, Step{2, 4}, Step{4, 4}}) {
        Hold(s.steps);
        EXPECT_EQ(Locks(), s.locks);
        EXPECT_EQ(AutoLockSounds(), static_cast<int>(s.locks));
        EXPECT_EQ(Markers(), static_cast<int>(s.locks));
    }
    // The two inner enemies are nearer the camera, yet z-3 is locked first: order of registration
    // decides, not distance.
    EXPECT_EQ(LockedNames(), (std::vector<std::string>{"z-3", "z-1", "z1", "z3"})) << "registry order";
    for (const auto& l : launcher->auto_lock_target_dir) {
        ASSERT_TRUE(l.marker);
        EXPECT_EQ(l.marker->transform->Parent(), scene->lock_marker_parent.Get());
        EXPECT_EQ(l.marker->transform->LocalPosition(), Vector3(l.info.screenPos.x, l.info.screenPos.y, 0));
    }
    // The HUD point follows the target between ticks.
    ProbeEnemy* first = static_cast<ProbeEnemy*>(launcher->auto_lock_target_dir[0].info.target_obj.Get());
    const engine::Vector2 before = launcher->auto_lock_target_dir[0].info.screenPos;
    first->transform->SetPosition({-2, 0, 10});
    Hold(1);
    EXPECT_GT(launcher->auto_lock_target_dir[0].info.screenPos.x, before.x);
}

// The enemy stands at z = 10. A box at 5 is locked together with it, so the first tick gives two
// locks. A box at 20 has to wait until the enemy is locked and then comes alone, giving one and
// then two. Either way there are two sounds in all.
TEST_F(GuidedLauncherTest, ABoxJoinsTheEnemysTickOnlyWhenNearer) {
    struct Case { const char* what; float box_z; std::vector<size_t> locks_per_tick; };
    const Case cases[] = {
        {"nearer than the enemy", 5, {2, 2}},
        {"farther than the enemy", 20, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Target("zombie", 0, 10);
        Box({1, 0, c.box_z});
        Tick();
        for (size_t locks : c.locks_per_tick) {
            Hold(2);
            EXPECT_EQ(Locks(), locks);
        }
        EXPECT_EQ(AutoLockSounds(), 2);
    }
}

// Four steps lock both targets. The fifth falls between ticks: a dead or destroyed target loses
// its marker there, while one that is merely out of view keeps it. The sixth completes a tick and
// drops the lock in every case. For the wall, the line from the camera to the lost target crosses
// z = 5 at x = -1.5, inside the wall's -3 to -1; the line to the kept one crosses at 1.5 and stays
// clear.
TEST_F(GuidedLauncherTest, ATargetLostIsLetGoAtTheNextStepAndDroppedAtTheNextTick) {
    struct Case { const char* what; std::function<void(ProbeEnemy*)> lose; int markers_after_step; };
    // The table outlives each Reset, so the actions take the enemy as an argument and read `world`
    // through the fixture when they are called.
    const Case cases[] = {
        {"dies", [this](ProbeEnemy* e) { Kill(e); }, 1},
        {"is gone", [this](ProbeEnemy* e) { world->DestroyImmediate(e->game_object); }, 1},
        // Still live until the tick's view test.
        {"leaves the rectangle", [](ProbeEnemy* e) { e->transform->SetPosition({40, 0, 10}); }, 2},
        {"goes behind the camera", [](ProbeEnemy* e) { e->transform->SetPosition({0, 0, -20}); }, 2},
        {"goes behind a wall", [this](ProbeEnemy*) { Wall({-2, 1, 5}, {2, 6, 0.2f}); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ProbeEnemy* lost = Target("lost", -2, 10);
        Target("kept", 2, 10);
        Hold(4);
        ASSERT_EQ(Locks(), 2u);
        c.lose(lost);
        Tick();
        Hold(1);
        EXPECT_EQ(Locks(), 2u) << "kept until the tick";
        EXPECT_EQ(Markers(), c.markers_after_step);
        Hold(1);
        EXPECT_EQ(LockedNames(), (std::vector<std::string>{"kept"}));
        EXPECT_EQ(Markers(), 1);
    }
}

// Missiles launched are the smaller of live locks and bullets, unless ammunition is infinite. Five
// locks with 3 bullets give 3 missiles and an empty clip; with 8 bullets, 5 missiles and 3 left.
// Infinite ammunition gives all 5 from a clip of 1 and takes nothing from it. Locks without a
// missile are dropped too.
TEST_F(GuidedLauncherTest, AReleaseLaunchesAsFarAsTheClipGoesAndDropsEveryLock) {
    struct Case { const char* what; int clip; bool infinite; size_t missiles; int clip_after; };
    const Case cases[] = {
        {"5 locks, 3 missiles", 3, false, 3, 0},
        {"5 locks, a full clip", 8, false, 5, 3},
        {"5 locks, infinite ammunition", 1, true, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        for (int i = 0; i < 5; ++i) Target("z" + std::to_string(i), -4.0f + 2.0f * static_cast<float>(i), 12);
        launcher->weapon_data->clip_bullet_count = c.clip;
        // The launcher's record is the last one SetUp makes, so rows.back() is its row.
        rows.back()->is_infinity_ammo = c.infinite;
        // Ten steps are five ticks, one for each of the five enemies.
        Hold(10);
        ASSERT_EQ(LiveLocks(), 5);
        // Leaves only what the release itself sends, so that exactly one message can be expected.
        pw->net.sent.clear();
        Release();
        const auto missiles = Missiles();
        ASSERT_EQ(missiles.size(), c.missiles);
        EXPECT_EQ(launcher->weapon_data->clip_bullet_count, c.clip_after);
        EXPECT_EQ(Locks(), 0u);
        EXPECT_EQ(Markers(), 0);
        // The lock clock is left full, not at zero, so the next step of holding fire is a tick at
        // once.
        EXPECT_EQ(launcher->cur_auto_lock_time, launcher->auto_lock_time_interval);
        for (size_t i = 0; i < missiles.size(); ++i) {
            EXPECT_EQ(missiles[i]->target_info->transform->game_object->name, "z" + std::to_string(i)) << "lock order";
            EXPECT_EQ(missiles[i]->fly_speed, 20);
            EXPECT_EQ(missiles[i]->life, 10);
            EXPECT_EQ(missiles[i]->damage, 50);
            EXPECT_EQ(missiles[i]->explode_radius, 3);
            EXPECT_EQ(missiles[i]->transform->Position(), launcher->transform->Position()) << "made at the weapon";
        }
        // One message carries the whole release, with an inner array for each missile launched.
        // The first starts with the target's centroid: feet at (-4, 0, 12), raised by one to (-4,
        // 1, 12).
        const auto sent = GuidedMessages();
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0]->Size(), static_cast<int>(c.missiles));
        const NetDataArray* first = sent[0]->GetDataArray(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetFloat(0), -4) << "the first lock's centroid";
        EXPECT_EQ(first->GetFloat(1), 1);
        EXPECT_EQ(first->GetFloat(2), 12);
    }
}

// The second case matters because the lock list isn't empty: the dead target's entry is still
// there between ticks. The release has to go by live locks and not by the length of the list.
TEST_F(GuidedLauncherTest, AReleaseWithoutALiveLockDoesNothing) {
    struct Case { const char* what; bool lock_then_kill; };
    for (const Case& c : {Case{"nothing locked", false}, Case{"its only target dead", true}}) {
        SCOPED_TRACE(c.what);
        Reset();
        ProbeEnemy* e = Target("zombie", 0, 10);
        if (c.lock_then_kill) {
            Hold(2);
            ASSERT_EQ(Locks(), 1u);
            Kill(e);
            Hold(1);
            ASSERT_EQ(LiveLocks(), 0);
        }
        pw->net.sent.clear();
        // A launch would start the cool-down over. The clock must not go back when nothing was
        // fired.
        const float clock = launcher->fire_interval;
        Release();
        EXPECT_FALSE(launcher->fireable);
        EXPECT_GE(launcher->fire_interval, clock) << "the cool-down keeps running";
        EXPECT_TRUE(Missiles().empty());
        EXPECT_TRUE(GuidedMessages().empty());
        EXPECT_EQ(launcher->weapon_data->clip_bullet_count, 8);
    }
}

// GunOff has to return the markers to their pool as well as empty the list, and it fills the lock
// clock. That is why one step of 0.2 s locks again below, where a fresh launcher needs two.
TEST_F(GuidedLauncherTest, SwitchingAwayDropsEveryLockAndTheNextStepTicksAtOnce) {
    Target("a", -1, 10);
    Target("b", 1, 10);
    Hold(4);
    ASSERT_EQ(Locks(), 2u);
    launcher->GunOff();
    EXPECT_EQ(Locks(), 0u);
    EXPECT_EQ(Markers(), 0);
    Hold(1);
    EXPECT_EQ(Locks(), 1u) << "a step of 0.2 s after the clean-up is a tick";
}

// Six steps would be three ticks with bullets in the clip. With none, the second enemy is never
// added and even the dead one stays live with its marker. The clock still reads 0, where the tick
// that made the lock left it.
TEST_F(GuidedLauncherTest, AnEmptyClipFreezesTheLockSet) {
    ProbeEnemy* a = Target("a", -1, 10);
    Target("b", 1, 10);
    Hold(2);
    ASSERT_EQ(Locks(), 1u);
    launcher->weapon_data->clip_bullet_count = 0;
    Kill(a);
    Hold(6);
    EXPECT_EQ(Locks(), 1u) << "nothing added";
    EXPECT_EQ(LiveLocks(), 1) << "nothing let go";
    EXPECT_EQ(Markers(), 1);
    EXPECT_EQ(launcher->cur_auto_lock_time, 0);
}

// One locked target far ahead and a release; the missile in flight.
class GuidedFlightTest : public GuidedLauncherTest {
protected:
    // Holds fire for one tick only, so the target must be the first enemy registered. The checks
    // are non-fatal because the function returns a value; callers have to handle a null result.
    PGMProjectile* LaunchAt(ProbeEnemy* target) {
        Hold(2);
        EXPECT_EQ(Locks(), 1u);
        Release();
        auto missiles = Missiles();
        EXPECT_EQ(missiles.size(), 1u);
        EXPECT_EQ(missiles.empty() ? nullptr : missiles[0]->target_info->target_obj.Get(), target);
        return missiles.empty() ? nullptr : missiles[0];
    }
};

// The climb shrinks by 80 degrees a second and stops at zero: 40 - 80 * 0.1 = 32, 40 - 80 * 0.25 =
// 20, zero at 0.5 s and still zero at 0.7 s. At 20 units a second the missile has covered only 14
// by then, so the target at z = 60 is still far off.
TEST_F(GuidedFlightTest, TheClimbOfFortyDegreesIsGoneInHalfASecond) {
    ProbeEnemy* target = Target("far", 0, 60);
    PGMProjectile* missile = LaunchAt(target);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->initAngel, 40);
    struct Sample { float t; float pitch; };
    const Sample samples[] = {{0.1f, 32}, {0.25f, 20}, {0.4f, 8}, {0.5f, 0}, {0.7f, 0}};
    float t = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.t);
        while (t + 1e-4f < s.t) {
            world->Tick(0.05f);
            t += 0.05f;
        }
        EXPECT_NEAR(missile->initAngel, s.pitch, 1e-3);
        // The nose sits that far above the line to the target, and it flies where it points.
        const Vector3 to_target = engine::Vec::Normalized(missile->targetPos - missile->transform->Position());
        // Rounding can push the product of two unit vectors just past 1, where acos gives NaN.
        const float cosine = std::clamp(engine::Vec::Dot(to_target, missile->transform->Forward()), -1.0f, 1.0f);
        const float above = std::acos(cosine) * 180.0f / 3.14159265f;
        EXPECT_NEAR(above, s.pitch, 1.0f);
        // The angle from acos has no sign, so this is what shows the nose is above the line and
        // not below it.
        EXPECT_GE(missile->transform->Forward().y, to_target.y - 1e-4f);
        EXPECT_NEAR(engine::Vec::Distance(missile->launch_dir, missile->transform->Forward()), 0, 1e-5);
    }
}

TEST_F(GuidedFlightTest, ItsTargetsEndIsItsOwnWithoutABlast) {
    struct Case { const char* what; std::function<void(ProbeEnemy*)> end; };
    const Case cases[] = {
        {"the target dies", [this](ProbeEnemy* e) { Kill(e); }},
        {"the target is gone", [this](ProbeEnemy* e) { world->DestroyImmediate(e->game_object); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ProbeEnemy* target = Target("far", 0, 60);
        // The missile is destroyed during the test, so a handle is kept that can still be asked
        // whether it is alive.
        engine::Handle<PGMProjectile> missile(LaunchAt(target));
        Tick(2);
        ASSERT_TRUE(missile.IsAlive());
        c.end(target);
        // Counted after the target's end, because Kill logs a hit itself. Only hits from a blast
        // could raise the number from here on.
        const size_t hits = log.hits.size();
        Tick(2);
        EXPECT_FALSE(missile.IsAlive());
        EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 0);
        EXPECT_EQ(log.hits.size(), hits) << "no blast damage";
    }
}

// The wall stands at z = 0 and the blast radius is 3, so enemies near z = 30 are far out of its
// reach. Enemy "far" is registered before "beside", which makes it the one that gets locked.
TEST_F(GuidedFlightTest, AWallOnTheWayTakesTheBlastFromTheMediumPool) {
    ProbeEnemy* target = Target("far", 0, 30);
    Target("beside", 1.5f, 29);
    PGMProjectile* missile = LaunchAt(target);
    ASSERT_NE(missile, nullptr);
    // A wall across the way once the missile is past the launcher.
    Wall({0, 2, 0}, {20, 20, 0.5f});
    engine::Handle<PGMProjectile> h(missile);
    // The limit on frames ends the loop if the missile never hits, and the check below then fails.
    for (int i = 0; i < 60 && h.IsAlive(); ++i) Tick();
    EXPECT_FALSE(h.IsAlive());
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 1);
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_l_pool), 0);
    EXPECT_TRUE(log.DamageTo("far").empty()) << "far beyond the wall";
}

// All missiles of a release start at the weapon's position, so they overlap at first. If they
// counted each other as contacts they would blow up at the muzzle. Six steps give the three locks.
TEST_F(GuidedLauncherTest, TheMissilesOfOneReleaseLeaveTogetherWithoutTouchingEachOther) {
    for (int i = 0; i < 3; ++i) Target("far" + std::to_string(i), -6.0f + 6.0f * static_cast<float>(i), 60);
    Hold(6);
    ASSERT_EQ(Locks(), 3u);
    Release();
    std::vector<engine::Handle<PGMProjectile>> missiles;
    for (PGMProjectile* m : Missiles()) missiles.emplace_back(m);
    ASSERT_EQ(missiles.size(), 3u);
    Tick(10);
    for (const auto& m : missiles) EXPECT_TRUE(m.IsAlive());
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 0);
}

// Only the launcher is moved to the hand. The camera stays where it was, so the target can still
// be locked as before.
TEST_F(GuidedFlightTest, LeavingTheShootersOwnBodyIsNoHit) {
    // The launcher in the player's hand: its missiles are made inside the player's capsule.
    engine::Transform* hand = player->transform->Find(PlayerController::WeaponBonePath(WeaponType::PGM));
    ASSERT_NE(hand, nullptr);
    launcher->transform->SetPosition(hand->Position());
    ProbeEnemy* target = Target("far", 0, 60);
    engine::Handle<PGMProjectile> missile(LaunchAt(target));
    ASSERT_TRUE(missile.IsAlive());
    // The log starts empty at launch, so any entry later would come from the missile.
    log.hits.clear();
    Tick(10);
    EXPECT_TRUE(missile.IsAlive());
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 0);
    EXPECT_TRUE(log.hits.empty());
}

// Uses a world of its own without the fixture, so the weapon types have to be registered here.
TEST(GuidedMarkerTest, TheArmsTakeTheLockColour) {
    RegisterWeaponTypes();
    engine::World world;
    engine::GameObject* marker = world.CreateObject("PgmSight");
    // The four arms exist under these names before the script is added, and the script has to find
    // them by itself.
    for (const char* arm : {"Sight_Bead_Up", "Sight_Bead_Down", "Sight_Bead_Left", "Sight_Bead_Right"}) {
        engine::GameObject* g = world.CreateObject(arm);
        g->transform->SetParent(marker->transform, false);
        g->AddComponent<ZUIMeshSprite>();
    }
    auto* bead = marker->AddComponent<PGMSightBeadScript>();
    bead->m_lock_color = engine::Color(1, 0, 0, 1);
    // The colour is set before this frame, which is the one in which the script runs and tints the
    // arms.
    world.Tick(0.02f);
    for (const auto* arm : {&bead->Sight_Bead_Up, &bead->Sight_Bead_Down, &bead->Sight_Bead_Left, &bead->Sight_Bead_Right}) {
        ASSERT_TRUE(*arm);
        EXPECT_EQ((*arm)->color(), engine::Color(1, 0, 0, 1));
    }
}

} // namespace
