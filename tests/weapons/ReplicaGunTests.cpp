// The five gun replicas' shots on the shipped templates: rays along the muzzle to 1000 units, the
// nearest hit ahead, the surface table, loose and animated props, the pools, the gatling's spin
// and sounds, the shotgun's cone and reach, the laser's beam through everything on its way and
// its aim with nothing ahead, and the ice gun that hits nothing. Every hit is worth 0.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AnimationUtil.h"
#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "enemies/WoodBoxController.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "player/PhysicsLayer.h"
#include "tests/weapons/ReplicaWorld.h"
#include "weapons/AssaultRifleController.h"
#include "weapons/FireLineScript.h"
#include "weapons/WeaponReplicas.h"

namespace {

using engine::Vector3;
using namespace replica_test;

// The teammate stands at (2, 0, 0) facing +z; its muzzle is pinned 1.3 up, level and straight
// ahead, so shots run along the line x = 2, y = 1.3.
constexpr float kX = 2, kY = 1.3f;

// Arms a teammate's replica guns in a fresh world, fires them down a fixed line and reads the
// result from enemies' hate entries, boxes, props, effect pools and recorded sounds. A typical
// shot pins the muzzle, marks the ready phase finished and calls Fire. The rifle, gatling and
// laser hit within Fire, while the shotgun and ice gun act in CheckHit, so their muzzle is pinned
// again between the two calls. The laser also depends on a stored target, which must be set or
// recomputed before it fires. Physics is synced after objects are moved by hand, so that rays meet
// them at their new places.
class GunWorld : public ReplicaWorld {
public:
    // The teammate is placed before the muzzle, so a muzzle carried along with it still ends at
    // the exact world position. Call this right before the shot, since a tick in between may move
    // either of them.
    void Pin(engine::Transform* muzzle, const engine::Quaternion& turn = {1, 0, 0, 0}) {
        mate->transform->SetPositionAndRotation({kX, 0, 0}, {1, 0, 0, 0});
        muzzle->SetPositionAndRotation({kX, kY, 0.8f}, turn);
        engine::Physics::SyncTransforms();
    }
    // The sync lets a ray fired before the next tick meet the new block.
    engine::GameObject* Block(const Vector3& center, const Vector3& size, int layer) {
        engine::GameObject* g = Wall(center, size, layer);
        engine::Physics::SyncTransforms();
        return g;
    }
    EnemyController* EnemyAhead(float z) { return Enemy({kX, 0, z}); }
    // Runs whole frames, so the time passed can exceed the request by up to about a frame; leave a
    // margin when waiting for something to expire.
    void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += player_test::kFrame) Tick();
    }
    // Gives -1 both for an empty handle and for an object without an ObjectPool, so a missing pool
    // cannot pass as one with nothing out.
    static int InUse(const engine::Handle<engine::GameObject>& pool) {
        auto* p = pool ? pool->GetComponent<ObjectPool>() : nullptr;
        return p ? p->CountInUse() : -1;
    }
    // True for an entry of exactly 1. A missing entry and one with another value both give false,
    // so tests that expect no hit at all look at hate_set.count instead.
    bool Hated(EnemyController* e) const {
        auto it = e->hate_set.find(mate);
        return it != e->hate_set.end() && it->second == 1.0f;
    }
};

// One shot of the rifle or the gatling with the muzzle pinned.
template <class Gun>
void Shoot(GunWorld& w, Gun* gun) {
    w.Pin(gun->fire_ori.Get());
    // Skips the wind-up, which would otherwise take time before the first shot, such as the
    // gatling's spin.
    gun->ready_fire = WeaponController::FireReady::Finished;
    gun->Fire(w.mate, 0.03f);
}

TEST(ReplicaGuns, TheRifleAndGatlingRayHitsTheNearestEnemyAheadWithNothingAndOnlyReacts) {
    for (const char* name : {"AK47", "Gatling"}) {
        SCOPED_TRACE(name);
        GunWorld w;
        WeaponCoopController* gun = w.Arm(name);
        ASSERT_TRUE(gun && gun->is_inited);
        EnemyController* near = w.EnemyAhead(8);
        EnemyController* far = w.EnemyAhead(14);
        EnemyController* behind = w.EnemyAhead(-4);
        w.Tick(2);
        const float hp = near->enemy_data.cur_hp;
        auto fire = [&] {
            // Shoot reads fire_ori from the concrete gun class, so the base pointer has to be cast
            // to one or the other first.
            if (auto* r = dynamic_cast<AssaultRifleCoopController*>(gun)) Shoot(w, r);
            else Shoot(w, dynamic_cast<GatlingCoopController*>(gun));
        };
        fire();
        EXPECT_TRUE(w.Hated(near));
        EXPECT_FALSE(far->hate_set.count(w.mate)) << "only the nearest";
        EXPECT_FALSE(behind->hate_set.count(w.mate));
        // The hit is worth 0, so health must be unchanged even though the hate entry and the hurt
        // reaction both appear.
        EXPECT_EQ(near->enemy_data.cur_hp, hp);
        EXPECT_EQ(near->CurrentStateType(), EnemyStateType::Injured) << "the hurt reaction plays";
        EXPECT_EQ(w.pools.fire_line_pool->CountInUse(), 1);
        // The tracer runs from the muzzle to the hit on the near enemy's front.
        engine::GameObject* tracer = nullptr;
        // With one tracer in use, whichever active object the loop ends on is the right one.
        for (auto& h : w.pools.fire_line_pool->objects)
            if (h && h->ActiveSelf()) tracer = h.Get();
        ASSERT_NE(tracer, nullptr);
        auto* line = tracer->GetComponent<FireLineScript>();
        // The enemy's body reaches 0.4 in front of its position, so the ray aimed at z = 8 ends
        // near 7.6.
        EXPECT_NEAR(line->end_pos.z, 8 - 0.4f, 0.05f);
        EXPECT_NEAR(line->begin_pos.z, 0.8f, 1e-3f);
        // A second shot: the near enemy keeps its entry at 1.
        fire();
        EXPECT_TRUE(w.Hated(near));
    }
}

TEST(ReplicaGuns, ARayMeetingOnlyWhatIsBehindTheTeammateShowsNoTracerButTheRifleStillDropsACase) {
    for (const char* name : {"AK47", "Gatling"}) {
        SCOPED_TRACE(name);
        GunWorld w;
        WeaponCoopController* gun = w.Arm(name);
        ASSERT_TRUE(gun && gun->is_inited);
        // The muzzle turned round: the ray meets a wall and an enemy behind the teammate only.
        EnemyController* e = w.EnemyAhead(-6);
        w.Block({kX, 1, -10}, {6, 4, 0.5f}, PhysicsLayer::WALL);
        w.Tick(2);
        // Half a turn about the vertical points the muzzle at -z. The ray then does cross the
        // enemy at -6 and the wall at -10, so the empty results below come from refusing hits
        // behind the teammate, not from an empty scene.
        const engine::Quaternion back = engine::Quat::Euler(0, 180, 0);
        if (auto* r = dynamic_cast<AssaultRifleCoopController*>(gun)) {
            w.Pin(r->fire_ori.Get(), back);
            r->ready_fire = WeaponController::FireReady::Finished;
            r->Fire(w.mate, 0.03f);
            // The rifle drops its case whether or not the ray gave a usable hit; the gatling drops
            // none.
            EXPECT_EQ(w.pools.assault_cartridge_pool->CountInUse(), 1);
            EXPECT_EQ(GunWorld::InUse(r->hit_spark), 0);
            EXPECT_EQ(GunWorld::InUse(r->fire_spark), 1) << "the flash still shows";
        } else {
            auto* g = dynamic_cast<GatlingCoopController*>(gun);
            w.Pin(g->fire_ori.Get(), back);
            g->ready_fire = WeaponController::FireReady::Finished;
            g->Fire(w.mate, 0.03f);
            EXPECT_EQ(w.pools.assault_cartridge_pool->CountInUse(), 0) << "no cases";
            EXPECT_EQ(GunWorld::InUse(g->hit_spark), 0);
        }
        EXPECT_EQ(w.pools.fire_line_pool->CountInUse(), 0);
        EXPECT_FALSE(e->hate_set.count(w.mate));
    }
}

TEST(ReplicaGuns, TheSurfaceDecidesTheEffectAndOnlyTheGatlingHitsABox) {
    // Exactly one effect is expected for each surface, and none for a friend, which also gets no
    // tracer.
    struct Case {
        int layer;
        int spark, metal, wood; // effects expected
    };
    const Case cases[] = {
        {PhysicsLayer::WALL, 1, 0, 0},       {PhysicsLayer::FLOOR, 1, 0, 0},    {PhysicsLayer::WALL_METAL, 0, 1, 0},
        {PhysicsLayer::WALL_WOOD, 0, 0, 1},  {PhysicsLayer::WOOD_BOX, 0, 0, 1}, {PhysicsLayer::NPC, 0, 0, 0},
    };
    for (const char* name : {"AK47", "Gatling"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " layer " + std::to_string(c.layer));
            // A new world for each gun and layer keeps the counts exact: an effect left over from
            // the previous row would be added to this one.
            GunWorld w;
            auto* gun = w.Arm(name);
            ASSERT_TRUE(gun && gun->is_inited);
            engine::GameObject* block = w.Block({kX, 1, 6}, {2, 2, 0.5f}, c.layer);
            WoodBoxController* box = c.layer == PhysicsLayer::WOOD_BOX ? enemy_target::AddWoodBox(block, 5) : nullptr;
            w.Tick(2);
            if (box) box->cur_hp = 0; // a box already spent breaks at any hit, however small
            // Each gun class has its own effect handles, so they are copied here to let one set of
            // checks serve both.
            engine::Handle<engine::GameObject> spark, metal, wood;
            if (auto* r = dynamic_cast<AssaultRifleCoopController*>(gun)) {
                Shoot(w, r);
                spark = r->hit_spark, metal = r->hit_metal, wood = r->hit_wood;
            } else {
                auto* g = dynamic_cast<GatlingCoopController*>(gun);
                Shoot(w, g);
                spark = g->hit_spark, metal = g->hit_metal, wood = g->hit_wood;
            }
            EXPECT_EQ(GunWorld::InUse(spark), c.spark);
            EXPECT_EQ(GunWorld::InUse(metal), c.metal);
            EXPECT_EQ(GunWorld::InUse(wood), c.wood);
            EXPECT_EQ(w.pools.fire_line_pool->CountInUse(), c.layer == PhysicsLayer::NPC ? 0 : 1);
            if (box) {
                // The rifle shows the wood effect on a box without hitting it. The box has no
                // health left, so a hit worth 0 is enough to break it for the gatling.
                EXPECT_EQ(box->Broken(), std::string(name) == "Gatling");
            }
        }
    }
}

TEST(ReplicaGuns, ALooseAndAnAnimatedPropReactAlongTheMuzzle) {
    for (const char* name : {"AK47", "Gatling", "Laser"}) {
        SCOPED_TRACE(name);
        GunWorld w;
        auto* gun = w.Arm(name);
        ASSERT_TRUE(gun && gun->is_inited);
        engine::GameObject* prop = w.Block({kX, 1, 5}, {1, 1, 1}, PhysicsLayer::DYNAMIC_SCENE);
        w.Tick(2);
        // The gatling's muzzle sits below its rotating part, so its path differs from that of the
        // other two guns.
        engine::Transform* muzzle = gun->transform->Find(std::string(name) == "Gatling" ? "Root/Rotate/fire_ori" : "fire_ori");
        w.Pin(muzzle);
        gun->ready_fire = WeaponController::FireReady::Finished;
        // The laser fires toward its stored target, so the aim has to be recomputed after the
        // muzzle is pinned.
        if (auto* laser = dynamic_cast<LasergunCoopController*>(gun)) laser->ResetLaserTransform(w.mate);
        gun->Fire(w.mate, 0.03f);
        auto* body = prop->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->Mass(), 5);
        EXPECT_FLOAT_EQ(body->Drag(), 1.5f);
        EXPECT_FLOAT_EQ(body->AngularDrag(), 1.5f);
        // The struck prop changes to the wall layer, so later rays that go by layer see a wall in
        // its place.
        EXPECT_EQ(prop->Layer(), PhysicsLayer::WALL);
        EXPECT_NEAR(body->Velocity().z, 10, 0.5f); // 50 along +z on a mass of 5
        ASSERT_NE(prop->GetComponent<RemoveTimerScript>(), nullptr);
        EXPECT_FLOAT_EQ(prop->GetComponent<RemoveTimerScript>()->life, 3);
        // A handle can be asked whether its object still exists; the raw prop pointer must not be
        // used once the timer has removed it.
        engine::Handle<engine::GameObject> gone(prop);
        // Outlasts the life of 3 by a margin. The prop must also be gone because the door panel
        // goes up at the same spot next.
        w.RunFor(3.2f);
        EXPECT_FALSE(gone);

        engine::GameObject* door = w.world->CreateObject("Door");
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Take 001";
        clip->length = 1;
        // The animation is on the door while the collider is on its child panel, so the shot has
        // to find it by going up from what it hit.
        auto* anim = door->AddComponent<engine::Animation>();
        anim->AddClip(clip);
        engine::GameObject* panel = w.Block({kX, 1, 5}, {2, 2, 0.2f}, PhysicsLayer::ANIMATION_SCENE);
        panel->transform->SetParent(door->transform, true);
        engine::Physics::SyncTransforms();
        // More than three seconds of ticks have passed since the first shot, so the muzzle is put
        // back on the line.
        w.Pin(muzzle);
        gun->ready_fire = WeaponController::FireReady::Finished;
        // Large enough that the rate of fire cannot hold back this second shot.
        gun->fire_interval = 9999;
        if (auto* laser = dynamic_cast<LasergunCoopController*>(gun)) laser->ResetLaserTransform(w.mate);
        gun->Fire(w.mate, 0.03f);
        ASSERT_TRUE(anim->IsPlaying("Take 001"));
        EXPECT_EQ(anim->GetState("Take 001")->wrap_mode, engine::WrapMode::Once);
    }
}

TEST(ReplicaGuns, TheRaysReachAThousandUnits) {
    for (const char* name : {"AK47", "Gatling"}) {
        // From the muzzle at 0.8 to the enemy's front is 990 - 0.4 - 0.8 = 988.8 for the first and
        // 1008.8 for the second, one on each side of the limit of 1000.
        for (float z : {990.0f, 1010.0f}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(z));
            GunWorld w;
            auto* gun = w.Arm(name);
            EnemyController* e = w.EnemyAhead(z);
            w.Tick(2);
            if (auto* r = dynamic_cast<AssaultRifleCoopController*>(gun)) Shoot(w, r);
            else Shoot(w, dynamic_cast<GatlingCoopController*>(gun));
            EXPECT_EQ(w.Hated(e), z < 1000);
        }
    }
}

TEST(ReplicaGuns, ThePoolsAreMadeThreeAtATimeWithTheirLives) {
    GunWorld w;
    struct Row {
        const char* name;
        float life;
    };
    // The ASSERT lines leave just this lambda, so one bad pool is reported under its row name and
    // the remaining pools are still checked.
    auto check = [](const engine::Handle<engine::GameObject>& pool, const Row& row) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(pool);
        auto* p = pool->GetComponent<ObjectPool>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(pool->name, row.name);
        EXPECT_EQ(p->objects.size(), 3u);
        EXPECT_FLOAT_EQ(p->life, row.life);
    };
    auto* rifle = w.Arm<AssaultRifleCoopController>("AK47");
    auto* gatling = w.Arm<GatlingCoopController>("Gatling");
    auto* shotgun = w.Arm<ShotGunCoopController>("Winchester1200");
    ASSERT_TRUE(rifle && gatling && shotgun);
    // The order inside each array matters: flash, spark, metal, wood, matching the indexes used in
    // the checks.
    for (auto pools : {std::array{rifle->fire_spark, rifle->hit_spark, rifle->hit_metal, rifle->hit_wood},
                       std::array{gatling->fire_spark, gatling->hit_spark, gatling->hit_metal, gatling->hit_wood}}) {
        check(pools[0], {"FireSpark", 0.1f});
        check(pools[1], {"HitSpark", 0.9f});
        check(pools[2], {"HitMetal", 0.9f});
        check(pools[3], {"HitWood", 0.9f});
        EXPECT_EQ(pools[1]->transform->Position(), Vector3(0));
    }
    // The flash pools hang from the muzzle so the flash follows the gun, while the hit sparks'
    // pool stays at the world's origin.
    EXPECT_EQ(rifle->fire_spark->transform->Parent(), rifle->fire_ori.Get());
    EXPECT_EQ(gatling->fire_spark->transform->Parent(), gatling->fire_ori.Get());
    // The shotgun's spark lives 0.6, shorter than the 0.9 of the rifle and the gatling.
    check(shotgun->hit_spark, {"HitSpark", 0.6f});
    // A reload sends every flash still out back at once.
    Shoot(w, rifle);
    EXPECT_EQ(GunWorld::InUse(rifle->fire_spark), 1);
    rifle->OnWeaponReload(w.mate);
    EXPECT_EQ(GunWorld::InUse(rifle->fire_spark), 0);
}

TEST(ReplicaGuns, TheGatlingSpinsUpOverItsOwnClipAndItsSoundFollowsTheComboRatio) {
    GunWorld w;
    auto* g = w.Arm<GatlingCoopController>("Gatling");
    ASSERT_TRUE(g && g->is_inited);
    auto* model_anim = g->GetComponent<engine::Animation>();
    ASSERT_NE(model_anim, nullptr);
    // The spin-up time is taken from the gun's own clip, so the test reads the length from there
    // too and holds if the clip changes.
    const float spin = model_anim->GetState("Attack01_a")->Length();
    // The first call, with no time passed, starts the clip and sets ready_fire_time; the two calls
    // after it add up the time.
    EXPECT_FALSE(g->OnReadyFire(w.mate, 0));
    EXPECT_FLOAT_EQ(g->ready_fire_time, spin);
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(g->game_object, "Attack01_a"));
    EXPECT_EQ(g->ANI_SHOOT_DOWN, g->ani_shoot_down_a);
    EXPECT_FALSE(g->OnReadyFire(w.mate, spin * 0.5f));
    // The halves add up to the clip length plus 0.001, just past the threshold, where the half
    // before was not enough.
    EXPECT_TRUE(g->OnReadyFire(w.mate, spin * 0.5f + 1e-3f));
    EXPECT_FLOAT_EQ(g->GetAfterFireTime(), model_anim->GetState("Attack01_c")->Length());

    struct Case {
        float ratio;
        const char* plays;
        const char* stops;
    };
    // The row order matters. Going from 1.1 to 1.3 keeps the same loop, yet the sounds are stopped
    // and started again because the ratio itself changed.
    for (const Case& c : {Case{1.0f, "ShotGatlin01", "ShotGatlin02"}, Case{1.1f, "ShotGatlin02", "ShotGatlin01"},
                          Case{1.3f, "ShotGatlin02", "ShotGatlin01"}}) {
        SCOPED_TRACE(c.ratio);
        w.mate->combo_fire_rate_ratio = c.ratio;
        w.mate->sounds.clear();
        g->fire_interval = 9999;
        Shoot(w, g);
        // In the record a minus marks a stopped sound and a plus a started one. The other loop
        // must stop before the new one starts, so the two do not overlap.
        EXPECT_EQ(w.mate->sounds, (std::vector<std::string>{std::string("-") + c.stops, std::string("+") + c.plays,
                                                            "+ShotGatlin01ServoLoop"}));
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(g->game_object, "Attack01_b"));
        EXPECT_EQ(g->ANI_SHOOT_DOWN, g->ani_shoot_down_b);
        // The same ratio again: the sounds run on.
        w.mate->sounds.clear();
        g->fire_interval = 9999;
        Shoot(w, g);
        EXPECT_TRUE(w.mate->sounds.empty());
    }
    // A stop ends the sounds and the spin; the next burst starts them anew.
    w.mate->sounds.clear();
    g->StopFire(w.mate);
    // Both firing loops are stopped, whichever was running, and the release sound follows last.
    EXPECT_EQ(w.mate->sounds, (std::vector<std::string>{"-ShotGatlin01ServoLoop", "-ShotGatlin01", "-ShotGatlin02",
                                                        "+ShotGatlin01Release"}));
    EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(g->game_object, "Attack01_b"));
    w.mate->sounds.clear();
    g->fire_interval = 9999;
    Shoot(w, g);
    // The ratio is still 1.3, but the stop made the gun forget it, so the full set of one stop and
    // two starts comes again.
    EXPECT_EQ(w.mate->sounds.size(), 3u);
    // Into AfterShoot: the spin-down clips and the release.
    g->OnEnterAfterFire(w.mate);
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(g->game_object, "Attack01_c"));
    EXPECT_EQ(w.mate->ANI_MOVE_IDLE, g->ani_shoot_down_c);
    // Back at 0, a value none of the ratios used here equals, so the next burst starts its sounds
    // again.
    EXPECT_EQ(g->last_combo_ratio, 0.0f);
}

TEST(ReplicaGuns, TheShotgunConeIsThirtyDegreesEitherSideAndStraightAheadIsInside) {
    struct Case {
        Vector3 local;
        bool inside;
    };
    // The angle is measured on the ground plane and height is ignored, so {0, 3, 0.1} is inside.
    // At z = 5 the edge is 5 * tan 30, about 2.89: 2.8 passes and 2.9 does not. A point at the
    // gun's own place, level with it or behind it is outside.
    const Case cases[] = {
        {{0, 0, 5}, true},   {{0, 3, 0.1f}, true}, {{1, 0, 5}, true},    {{-1, 0, 5}, true},
        {{2.8f, 0, 5}, true}, {{2.9f, 0, 5}, false}, {{3, 0, 5}, false}, {{0, 0, 0}, false},
        {{0, 0, -5}, false}, {{1, 0, -5}, false},  {{5, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShotGunCoopController::InCone(c.local), c.inside) << c.local.x << " " << c.local.z;
}

TEST(ReplicaGuns, TheShotgunReachesEnemiesAndBoxesInItsConeWithinThisDevicesReachAndNotThroughWalls) {
    GunWorld w;
    WeaponData* record = w.Record("Winchester1200");
    record->range_val = 10; // this device's level of the gun, whatever the member's
    auto* s = w.Arm<ShotGunCoopController>("Winchester1200");
    ASSERT_TRUE(s && s->is_inited);
    EnemyController* ahead = w.EnemyAhead(6);
    // About 7.1 away and so within reach, which leaves the cone as the one thing that spares it.
    EnemyController* aside = w.Enemy({kX + 5, 0, 5}); // 45 degrees off
    EnemyController* beyond = w.EnemyAhead(11);
    // Two to the side at 8 ahead is about 14 degrees off and 8.2 away, inside both limits. The
    // wall below spans x from -0.35 to 1.15 at z = 6, where the line to this enemy passes near x =
    // 0.5, without covering the enemy straight ahead.
    EnemyController* walled = w.Enemy({kX - 2, 0, 8});
    w.Block({kX - 1.6f, 1, 6}, {1.5f, 3, 0.3f}, PhysicsLayer::WALL);
    WoodBoxController* box = enemy_target::SpawnWoodBox(*w.world, {kX + 1, 0, 4}, 5);
    w.Tick(2);
    box->cur_hp = 0;
    w.mate->transform->SetPositionAndRotation({kX, 0, 0}, {1, 0, 0, 0});
    // The shot arms; the attack frame hits.
    s->ready_fire = WeaponController::FireReady::Finished;
    s->Fire(w.mate, 0.03f);
    // Fire leaves the shot pending, and fireable is the flag that CheckHit looks for and clears.
    EXPECT_TRUE(s->fireable);
    EXPECT_FALSE(ahead->hate_set.count(w.mate));
    // The muzzle is read at the attack frame, not in Fire, so it is pinned between the two calls.
    w.Pin(s->fire_ori.Get());
    s->CheckHit(w.mate);
    EXPECT_FALSE(s->fireable);
    EXPECT_TRUE(w.Hated(ahead));
    EXPECT_FALSE(aside->hate_set.count(w.mate));
    EXPECT_FALSE(beyond->hate_set.count(w.mate));
    EXPECT_FALSE(walled->hate_set.count(w.mate));
    EXPECT_TRUE(box->Broken());
    EXPECT_EQ(w.pools.shotgun_cartridge_pool->CountInUse(), 1);
    // An attack frame without a shot does nothing.
    ahead->hate_set.clear();
    // The set and its order list describe the same enemies and are emptied together, so an entry
    // found afterwards can come just from the next check.
    ahead->hate_order.clear();
    s->CheckHit(w.mate);
    EXPECT_FALSE(ahead->hate_set.count(w.mate));
    EXPECT_EQ(w.pools.shotgun_cartridge_pool->CountInUse(), 1);
    // The spark where the muzzle ray meets a wall within 10.
    w.Block({kX, 1, 7}, {3, 3, 0.3f}, PhysicsLayer::WALL);
    s->fire_interval = 9999;
    s->Fire(w.mate, 0.03f);
    w.Pin(s->fire_ori.Get());
    s->CheckHit(w.mate);
    // The wall's face is at 7 - 0.15 = 6.85, about 6 from the muzzle and within the reach of 10.
    // The enemy near z = 6 is still in front of it, and the spark on the wall is expected all the
    // same.
    EXPECT_EQ(GunWorld::InUse(s->hit_spark), 1);
}

TEST(ReplicaGuns, TheLaserBeamReachesEveryEnemyAndBoxOnItsWayInOneShot) {
    GunWorld w;
    auto* l = w.Arm<LasergunCoopController>("Laser");
    ASSERT_TRUE(l && l->is_inited);
    EnemyController* a = w.EnemyAhead(5);
    WoodBoxController* box = enemy_target::SpawnWoodBox(*w.world, {kX, 0.8f, 8}, 5);
    EnemyController* b = w.EnemyAhead(11);
    w.Block({kX, 1, 15}, {4, 4, 0.3f}, PhysicsLayer::WALL);
    EnemyController* past = w.EnemyAhead(18);
    w.Tick(2);
    box->cur_hp = 0;
    // Through the first enemy the aim stops on it; the beam's length reaches only that far.
    w.Pin(l->fire_ori.Get());
    l->ResetLaserTransform(w.mate);
    EXPECT_NEAR(l->laser_target_pos.z, 5 - 0.4f, 0.05f);
    const float d = glm::distance(l->fire_ori->Position(), l->laser_target_pos);
    // The beam's scale is a quarter of the distance less 0.5, and not below 0. Here d is about 4.6
    // - 0.8 = 3.8, which gives 3.3 * 0.25 = 0.825.
    EXPECT_NEAR(l->laser_eff->transform->LocalScale().y, std::max(0.0f, d - 0.5f) * 0.25f, 1e-4f);
    // A beam aimed at the far wall: everything before it is hit in the same shot, nothing past it.
    w.world->DestroyImmediate(a->game_object);
    // The destroyed enemy's collider must be out of the physics scene before the next shot.
    engine::Physics::SyncTransforms();
    w.Pin(l->fire_ori.Get());
    // Set by hand to the wall's face, 15 - 0.15. Recomputing the aim would stop it at the first
    // thing ahead, and the beam would be too short to show that it passes through.
    l->laser_target_pos = {kX, kY, 14.85f};
    l->ready_fire = WeaponController::FireReady::Finished;
    l->Fire(w.mate, 0.03f);
    // The enemy at 11 stands behind the box at 8, so hitting both shows that the beam does not end
    // at the first target.
    EXPECT_TRUE(w.Hated(b));
    EXPECT_TRUE(box->Broken());
    EXPECT_FALSE(past->hate_set.count(w.mate));
    EXPECT_TRUE(l->laser_eff_root->ActiveSelf());
    EXPECT_EQ(w.pools.fire_line_pool->CountInUse(), 0) << "no tracer";
    // A stop hides the beam and silences it.
    w.mate->sounds.clear();
    l->StopFire(w.mate);
    EXPECT_FALSE(l->laser_eff_root->ActiveSelf());
    EXPECT_EQ(w.mate->sounds, (std::vector<std::string>{"-ShotLaserGun01"}));
}

TEST(ReplicaGuns, TheLaserWithNothingAheadKeepsItsTargetOrAimsAlongTheMuzzle) {
    GunWorld w;
    auto* l = w.Arm<LasergunCoopController>("Laser");
    ASSERT_TRUE(l && l->is_inited);
    // The floor is out of the muzzle's way: the ray meets nothing within 1000.
    w.Pin(l->fire_ori.Get());
    l->ResetLaserTransform(w.mate);
    // With the muzzle at z = 0.8 this point is at z = 1000.8, the far end of the aiming ray.
    const Vector3 along = l->fire_ori->Position() + l->fire_ori->Forward() * 1000.0f;
    EXPECT_NEAR(glm::distance(l->laser_target_pos, along), 0, 1e-2f) << "not the world's origin";
    EXPECT_NEAR(l->laser_eff->transform->LocalScale().y, (1000 - 0.5f) * 0.25f, 1e-2f);
    const Vector3 beam = l->laser_eff_root->transform->Forward();
    // A dot product of 0.999 with +z allows a tilt of about 2.5 degrees, so the beam must lie
    // along the muzzle.
    EXPECT_GT(beam.z, 0.999f);
    // Once it has met something, nothing ahead leaves the beam on that target.
    EnemyController* e = w.EnemyAhead(6);
    w.Tick();
    w.Pin(l->fire_ori.Get());
    l->ResetLaserTransform(w.mate);
    const Vector3 target = l->laser_target_pos;
    EXPECT_NEAR(target.z, 6 - 0.4f, 0.05f);
    w.world->DestroyImmediate(e->game_object);
    engine::Physics::SyncTransforms();
    // Turned 30 degrees, the muzzle would put a fresh far point some 500 units to the side, so an
    // unchanged target can only be the stored one.
    w.Pin(l->fire_ori.Get(), engine::Quat::Euler(0, 30, 0));
    l->ResetLaserTransform(w.mate);
    EXPECT_EQ(l->laser_target_pos, target);
}

TEST(ReplicaGuns, TheIceGunSpraysButNeverHitsAnything) {
    GunWorld w;
    auto* ice = w.Arm<IceGunCoopController>("IceGun");
    ASSERT_TRUE(ice && ice->is_inited);
    EXPECT_GT(ice->frozenTime, 0);
    EXPECT_FLOAT_EQ(ice->ready_fire_time, 0.3f);
    // Enemy and box both stand close and straight ahead, so a gun that hit at all would reach
    // them.
    EnemyController* e = w.EnemyAhead(3);
    WoodBoxController* box = enemy_target::SpawnWoodBox(*w.world, {kX, 0, 2}, 5);
    w.Tick(2);
    box->cur_hp = 0;
    ice->ready_fire = WeaponController::FireReady::Finished;
    ice->Fire(w.mate, 0.03f);
    // The spray is placed at the attack frame from the muzzle's position, so the pin has to come
    // before CheckHit.
    w.Pin(ice->fire_ori.Get());
    ice->CheckHit(w.mate);
    EXPECT_FALSE(e->hate_set.count(w.mate));
    EXPECT_EQ(e->CurrentStateType() == EnemyStateType::Frozen, false);
    EXPECT_FALSE(box->Broken());
    const Vector3 spray = ice->fire_line->transform->Position();
    // The spray starts 1.2 ahead of the muzzle: 0.8 + 1.2 = 2.0 along z, at the muzzle's height.
    EXPECT_NEAR(glm::distance(spray, Vector3(kX, kY, 0.8f + 1.2f)), 0, 1e-3f);
    // Hitting nothing must not block the way out of the shot; the teammate can still go on to the
    // state after firing.
    EXPECT_TRUE(w.mate->CouldEnterAfterFire());
}

} // namespace
