// The rifle's shot: which of the things the aim ray meets takes the hit, what each surface does,
// what every shot leaves whatever it hits, the clip, the set-up and the clip names.
#include <gtest/gtest.h>

#include <functional>

#include "audio/EffectScripts.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VectorExpect.h"
#include "tests/weapons/RifleTestSupport.h"
#include "weapons/FireLineScript.h"
#include "weapons/WeaponAim.h"
#include "weapons/WeaponFactory.h"

namespace {

using namespace rifle_test;

// Something the aim ray (down +z at height 0.5) may meet. For an enemy, `z` is where its feet
// stand; `reach` moves its collider that far ahead of them.
struct Piece {
    // Enemy and Box pieces carry health that a shot can lower. Surface and Dummy are built alike
    // as plain blocks, so only their layer decides what the shot does to them.
    enum Kind { Enemy, Box, Surface, Dummy } kind;
    float z;
    // Read for Surface and Dummy only; the enemy rows that write 0 here do so just to reach the
    // next field.
    int layer = PhysicsLayer::WALL;
    float reach = 0;
};

// Pooled copies in use after one shot. A struck box draws on the wood pool as well, so {0, 0, 1}
// appears for a box and for a wooden wall.
struct Effects { int spark, metal, wood; };

struct ShotCase {
    const char* name;
    std::vector<Piece> pieces;
    // Counts in the order of `pieces`, not by distance: with enemies at 10 and then 5, the nearer
    // one is index 1.
    int struck;       // index of the piece that loses health, -1 for none
    Effects effects;  // hit effects in use after the shot
    bool combo;       // combo_base added once
};

// The ray starts at z -3, behind the player at 0, so it can meet things the player has already
// passed. An enemy is judged by its feet: feet at -2 with reach 4.5 put the collider at 2.5, in
// front, yet it is skipped; feet at 1 with reach -2.4 put it at -1.4, behind, yet it counts and
// beats the enemy at 8. A wall is judged by where it is met, so the one at -1.5 shields nothing.
const ShotCase kShots[] = {
    {"nothing in range", {}, -1, {0, 0, 0}, false},
    {"the nearer of two enemies", {{Piece::Enemy, 10}, {Piece::Enemy, 5}}, 1, {0, 0, 0}, true},
    {"a wall behind the player is skipped", {{Piece::Surface, -1.5f}, {Piece::Enemy, 5}}, 1, {0, 0, 0}, true},
    {"an enemy standing behind the player is skipped though met in front",
     {{Piece::Enemy, -2, 0, 4.5f}, {Piece::Enemy, 8}}, 1, {0, 0, 0}, true},
    {"an enemy standing in front counts where its collider is met",
     {{Piece::Enemy, 1, 0, -2.4f}, {Piece::Enemy, 8}}, 0, {0, 0, 0}, true},
    {"a wall in front shields the enemy", {{Piece::Enemy, 6}, {Piece::Surface, 3}}, -1, {1, 0, 0}, false},
    {"a box before an enemy takes the hit without combo", {{Piece::Enemy, 6}, {Piece::Box, 3}}, 1, {0, 0, 1}, false},
    {"floor", {{Piece::Surface, 5, PhysicsLayer::FLOOR}}, -1, {1, 0, 0}, false},
    {"metal wall", {{Piece::Surface, 5, PhysicsLayer::WALL_METAL}}, -1, {0, 1, 0}, false},
    {"wooden wall", {{Piece::Surface, 5, PhysicsLayer::WALL_WOOD}}, -1, {0, 0, 1}, false},
    {"an enemy collider without an enemy", {{Piece::Dummy, 5, PhysicsLayer::ENEMY}}, -1, {0, 0, 0}, false},
    {"a layer the ray ignores", {{Piece::Surface, 5, PhysicsLayer::NPC}, {Piece::Enemy, 9}}, 1, {0, 0, 0}, true},
};

// Holds no state: every test builds its own RifleWorld, and the table tests build one per row.
class AssaultRifleTest : public ::testing::Test {};

TEST_F(AssaultRifleTest, ShotStrikesTheNearestThingInFrontOfThePlayerWithItsSurfaceEffect) {
    for (const ShotCase& c : kShots) {
        SCOPED_TRACE(c.name);
        // A fresh world for each row, since pool counts, the clip and the combo value would
        // otherwise carry over from the shot before.
        RifleWorld w;
        // Enemies and boxes keep their health in different fields, so each piece adds a reader,
        // called after the shot. The readers hold raw pointers into `w`, which is declared first
        // and so outlives them.
        std::vector<std::function<float()>> health;
        for (const Piece& p : c.pieces) {
            switch (p.kind) {
            case Piece::Enemy: {
                EnemyController* e = w.Target(p.z);
                // The centre is relative to the enemy, so this shifts only the collider and leaves
                // the feet at p.z.
                if (p.reach != 0) e->GetComponent<engine::BoxCollider>()->SetCenter({0, 1, p.reach});
                health.push_back([e] { return e->enemy_data.cur_hp; });
                break;
            }
            case Piece::Box: {
                WoodBoxController* b = enemy_target::SpawnWoodBox(*w.world, {0, 0, p.z}, 50);
                // The box starts with 50, so adding 50 makes an untouched box read 100 like the
                // other pieces, and one check serves them all.
                health.push_back([b] { return b->cur_hp + 50; });
                break;
            }
            case Piece::Surface:
            case Piece::Dummy:
                w.Block({0, 0.5f, p.z}, {4, 4, 0.2f}, p.layer);
                // A block has no health to lose; the constant keeps the reader indices in step
                // with `pieces`.
                health.push_back([] { return 100.0f; });
                break;
            }
        }
        w.Shoot();
        // The index is compared as an int so that a `struck` of -1 matches no piece and all of
        // them must still read 100.
        for (size_t i = 0; i < health.size(); ++i)
            EXPECT_FLOAT_EQ(health[i](), static_cast<int>(i) == c.struck ? 100 - w.ShotDamage() : 100) << "piece " << i;
        EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_spark), c.effects.spark);
        EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_metal), c.effects.metal);
        EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_wood), c.effects.wood);
        // One combo_base is 0.5 here; hitting a box or a surface must leave the value at 0.
        EXPECT_FLOAT_EQ(w.player->cur_combo_val, c.combo ? 0.5f : 0);
        // Whatever it met, the shot spends, sparks at the muzzle, ejects and draws its tracer.
        EXPECT_EQ(w.record.clip_bullet_count, 29);
        EXPECT_EQ(RifleWorld::InUse(w.rifle->fire_spark), 1);
        EXPECT_EQ(w.Cases(), 1);
        EXPECT_EQ(w.Tracers(), 1);
    }
}

// Feeds hand-made hits to ChooseHit, because exact ties and a point just past the range are hard
// to arrange with a real ray.
TEST_F(AssaultRifleTest, EqualDistancesKeepTheFirstHitAndNothingBeyondTheRangeIsChosen) {
    RifleWorld w;
    w.Pin();
    engine::GameObject* a = w.Block({0, 0.5f, 5}, {1, 1, 1}, PhysicsLayer::WALL, "A");
    engine::GameObject* b = w.Block({2, 0.5f, 5}, {1, 1, 1}, PhysicsLayer::WALL, "B");
    // Only the point varies between the lists; the collider and transform come from real blocks,
    // both standing in front of the player at z 5.
    auto hit = [](engine::GameObject* g, const Vector3& point) {
        engine::RaycastHit h;
        h.collider = g->GetComponent<engine::Collider>();
        h.transform = g->transform;
        h.point = point;
        return h;
    };
    const PlayerController& player = *w.player;
    const Vector3 from = player.transform->Position();
    // Both points lie 5 units from the player (3, 4, 5 triangles), so the earlier entry must win.
    // ChooseHit returns a pointer into the list it was given, hence the comparison by address and
    // the named vectors that stay alive for it.
    const std::vector<engine::RaycastHit> tie{hit(a, {3, 0, 4}), hit(b, {-3, 0, 4})};
    EXPECT_EQ(weapon_aim::ChooseHit(tie, player, from), &tie[0]);
    // 4.9 against 5: the later entry wins once it is strictly nearer.
    const std::vector<engine::RaycastHit> nearer{hit(a, {3, 0, 4}), hit(b, {0, 0, 4.9f})};
    EXPECT_EQ(weapon_aim::ChooseHit(nearer, player, from), &nearer[1]);
    // Half a unit past the 1000 limit, so the only candidate is refused and the result is null.
    const std::vector<engine::RaycastHit> beyond{hit(a, {0, 0, 1000.5f})};
    EXPECT_EQ(weapon_aim::ChooseHit(beyond, player, from), nullptr);
    // The block itself stands ahead at z 5, so it is the hit point, level with the player, that
    // rules this one out.
    const std::vector<engine::RaycastHit> level{hit(a, {5, 0, 0})}; // beside the player, not in front
    EXPECT_EQ(weapon_aim::ChooseHit(level, player, from), nullptr);
}

TEST_F(AssaultRifleTest, AMissStillSpendsSparksEjectsAndDrawsItsTracerToTheAimPoint) {
    RifleWorld w;
    // A stale non-zero value, so that the 0 expected below can only come from the shot resetting
    // it.
    w.rifle->fire_interval = 5;
    w.Shoot();
    EXPECT_FLOAT_EQ(w.rifle->fire_interval, 0);
    EXPECT_EQ(w.record.clip_bullet_count, 29);
    // Each shot is taken off the total as well as off the clip.
    EXPECT_EQ(w.record.total_bullet_count, 299);
    EXPECT_TRUE(w.player->CouldEnterAfterFire());
    EXPECT_TRUE(w.player->FireLightOn());
    // The aim ray starts three units behind the player, whereas the spark and the tracer start at
    // the muzzle.
    testing_support::ExpectNear(w.rifle->ray.origin, Vector3(0, 0.5f, -3), 1e-4f);
    testing_support::ExpectNear(w.rifle->ray.direction, Vector3(0, 0, 1), 1e-4f);

    // Exactly one copy must be out, otherwise the loop below, which skips idle pool copies, could
    // pass without checking a position.
    ASSERT_EQ(RifleWorld::InUse(w.rifle->fire_spark), 1);
    for (auto& copy : w.rifle->fire_spark->GetComponent<ObjectPool>()->objects)
        if (copy->ActiveInHierarchy()) testing_support::ExpectNear(copy->transform->Position(), Vector3(0.2f, 1.3f, 0.6f), 1e-4f);
    for (auto& copy : w.pools.assault_cartridge_pool->objects)
        if (copy->ActiveInHierarchy())
            testing_support::ExpectNear(copy->transform->Position(), w.rifle->bullet_eff_ori->Position(), 1e-4f);
    ASSERT_EQ(w.Tracers(), 1);
    for (auto& copy : w.pools.fire_line_pool->objects) {
        if (!copy->ActiveInHierarchy()) continue;
        auto* flight = copy->GetComponent<FireLineScript>();
        ASSERT_NE(flight, nullptr);
        testing_support::ExpectNear(flight->begin_pos, Vector3(0.2f, 1.3f, 0.6f), 1e-4f);
        // With nothing hit, the aim point lies 100 units along the ray: from z -3 to z 97.
        testing_support::ExpectNear(flight->end_pos, Vector3(0, 0.5f, 97), 1e-3f);
    }
}

TEST_F(AssaultRifleTest, TheTracerIsDrawnOnlyWhileTheCameraTargetIsMoreThanAUnitBeforeTheMuzzle) {
    // The limit falls at z 1.6, one unit past the muzzle: a target at 1.7 is 1.1 ahead and gets a
    // tracer, one at 1.5 is only 0.9 ahead and gets none. Targets level with the player or behind
    // also get none.
    struct Case { float target_z; int tracers; };
    // The muzzle sits at z 0.6 facing +z.
    for (const Case& c : {Case{20, 1}, Case{1.7f, 1}, Case{1.5f, 0}, Case{0, 0}, Case{-5, 0}}) {
        SCOPED_TRACE(c.target_z);
        RifleWorld w;
        w.Pin();
        w.aim->transform->SetPosition({0, 0.5f, c.target_z});
        // Fire does nothing until the fire-ready clip has finished, so the state is set by hand
        // before calling it directly.
        w.rifle->ready_fire = WeaponController::FireReady::Finished;
        w.rifle->Fire(w.player, player_test::kFrame);
        EXPECT_EQ(w.Tracers(), c.tracers);
        EXPECT_EQ(w.Cases(), 1); // the case flies either way
    }
}

TEST_F(AssaultRifleTest, ClipAndFireReadyDecideWhetherAShotHappens) {
    // Each row calls Fire three times. With one cartridge the first call takes the clip from 1 to
    // 0 and the other two do nothing, giving one shot; with infinite ammunition all three fire and
    // the clip stays at 1.
    struct Case { const char* name; int clip; bool infinite; bool ready; int shots_made; int clip_after; };
    const Case cases[] = {
        {"three shots from a full clip", 30, false, true, 3, 27},
        {"the last cartridge, then an empty clip", 1, false, true, 1, 0},
        {"an empty clip fires nothing", 0, false, true, 0, 0},
        {"infinite ammunition never empties", 1, true, true, 3, 1},
        {"the fire-ready clip still playing", 30, false, false, 0, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RifleSpec spec;
        spec.clip = c.clip;
        spec.infinite = c.infinite;
        RifleWorld w(spec);
        w.Pin();
        // Set once for all three calls: a shot does not use up the finished state.
        w.rifle->ready_fire = c.ready ? WeaponController::FireReady::Finished : WeaponController::FireReady::None;
        // An arbitrary non-zero mark: 7 afterwards means no shot touched the timer, 0 means one
        // did.
        w.rifle->fire_interval = 7;
        for (int i = 0; i < 3; ++i) w.rifle->Fire(w.player, player_test::kFrame);
        EXPECT_EQ(w.record.clip_bullet_count, c.clip_after);
        EXPECT_EQ(w.Cases(), c.shots_made);
        EXPECT_EQ(w.Tracers(), c.shots_made);
        // The shot timer is only reset by a shot.
        EXPECT_FLOAT_EQ(w.rifle->fire_interval, c.shots_made > 0 ? 0 : 7);
    }
}

// The first shot turns the prop into a moving body and changes its layer; the second shot then
// treats it as an ordinary wall.
TEST_F(AssaultRifleTest, ADynamicPropIsPushedAndTurnedToWallThenSparks) {
    RifleWorld w;
    engine::GameObject* prop = w.Block({0, 0.5f, 5}, {1, 1, 1}, PhysicsLayer::DYNAMIC_SCENE, "Crate");
    w.Shoot();
    auto* body = prop->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 5);
    EXPECT_FLOAT_EQ(body->Drag(), 1.5f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 1.5f);
    // This change is what makes the second shot spark and keeps it from adding another Rigidbody.
    EXPECT_EQ(prop->Layer(), PhysicsLayer::WALL);
    auto* timer = prop->GetComponent<RemoveTimerScript>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->life, 3);
    // The shot that sets the prop moving leaves no spark; only the next one does.
    EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_spark), 0);
    // An impulse of 50 along the shot on a mass of 5.
    EXPECT_NEAR(body->Velocity().z, 10, 0.5f);

    w.Shoot();
    EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_spark), 1);
    EXPECT_EQ(prop->GetComponents<engine::Rigidbody>().size(), 1u);
}

// The collider that is hit belongs to the panel while the Animation sits on the door above it, so
// the shot has to look to the parent.
TEST_F(AssaultRifleTest, AnAnimatedPropPlaysItsParentsClipOnce) {
    RifleWorld w;
    engine::GameObject* door = w.world->CreateObject("Door");
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Take 001";
    clip->length = 1;
    auto* anim = door->AddComponent<engine::Animation>();
    anim->AddClip(clip);
    engine::GameObject* panel = w.Block({0, 0.5f, 5}, {2, 2, 0.2f}, PhysicsLayer::ANIMATION_SCENE, "Panel");
    panel->transform->SetParent(door->transform, true);
    w.Shoot();
    ASSERT_TRUE(anim->IsPlaying("Take 001"));
    EXPECT_EQ(anim->GetState("Take 001")->wrap_mode, engine::WrapMode::Once);
    EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_spark), 0);
}

TEST_F(AssaultRifleTest, EachEnemyHitAddsTheComboBaseOnceAndBoxesAddNone) {
    RifleWorld w;
    // 1000 health lets the enemy live through all four shots, so each one lands and adds 0.5,
    // making 2.
    EnemyController* enemy = w.Target(5, 1000);
    for (int i = 0; i < 4; ++i) w.Shoot();
    EXPECT_FLOAT_EQ(w.player->cur_combo_val, 2);
    EXPECT_FLOAT_EQ(enemy->enemy_data.cur_hp, 1000 - 4 * w.ShotDamage());
    // The enemy must be gone before the box is put on the same spot, or it could still take the
    // shots.
    w.world->DestroyImmediate(enemy->game_object);
    WoodBoxController* box = enemy_target::SpawnWoodBox(*w.world, {0, 0, 5}, 1000);
    for (int i = 0; i < 3; ++i) w.Shoot();
    EXPECT_FLOAT_EQ(box->cur_hp, 1000 - 3 * w.ShotDamage());
    // Still the 2 from the enemy: three box hits added nothing.
    EXPECT_FLOAT_EQ(w.player->cur_combo_val, 2);
}

TEST_F(AssaultRifleTest, TheComboMultiplierScalesTheShot) {
    RifleWorld w;
    EnemyController* enemy = w.Target(5, 1000);
    w.player->combo_fire_damage_ratio = 1.5f;
    w.Shoot();
    // ShotDamage leaves the combo ratio out, so the test multiplies by it here.
    EXPECT_FLOAT_EQ(enemy->enemy_data.cur_hp, 1000 - 1.5f * w.ShotDamage());
}

TEST_F(AssaultRifleTest, AReloadTakesBackEveryMuzzleSpark) {
    RifleWorld w;
    w.Shoot();
    w.Shoot();
    ASSERT_EQ(RifleWorld::InUse(w.rifle->fire_spark), 2);
    // Noted before the reload and compared afterwards, to show that only the muzzle pool is
    // emptied; the ejected cases stay out too.
    const int hit_sparks = RifleWorld::InUse(w.rifle->hit_spark);
    w.player->OnWeaponReload();
    EXPECT_EQ(RifleWorld::InUse(w.rifle->fire_spark), 0);
    EXPECT_EQ(RifleWorld::InUse(w.rifle->hit_spark), hit_sparks);
    EXPECT_EQ(w.Cases(), 2);
}

TEST_F(AssaultRifleTest, SetUpMakesTheFourPoolsOnTheMuzzleAndTheWorld) {
    RifleWorld w;
    // Pointers to members let one loop check all four handles. The muzzle spark hangs on fire_ori
    // and so moves with the gun, while the hit pools have no parent and stay where the world puts
    // them.
    struct Pool { engine::Handle<engine::GameObject> AssaultRifleController::*field; const char* name; float life; bool on_muzzle; };
    const Pool pools[] = {
        {&AssaultRifleController::fire_spark, "FireSpark", 0.1f, true},
        {&AssaultRifleController::hit_spark, "HitSpark", 0.9f, false},
        {&AssaultRifleController::hit_metal, "HitMetal", 0.9f, false},
        {&AssaultRifleController::hit_wood, "HitWood", 0.9f, false},
    };
    for (const Pool& p : pools) {
        SCOPED_TRACE(p.name);
        engine::GameObject* g = (w.rifle->*p.field).Get();
        ASSERT_NE(g, nullptr);
        auto* pool = g->GetComponent<ObjectPool>();
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(g->name, p.name);
        EXPECT_EQ(pool->objects.size(), 3u);
        EXPECT_FLOAT_EQ(pool->life, p.life);
        EXPECT_EQ(pool->CountInUse(), 0);
        EXPECT_EQ(g->transform->Parent(), p.on_muzzle ? w.rifle->fire_ori.Get() : nullptr);
    }
    EXPECT_EQ(w.rifle->weapon_type, WeaponType::AssaultRifle);
    // The hit pools go with the weapon.
    AssaultRifleController* spare = w.MakeRifle({});
    // The pools exist only after this tick has run the new rifle's set-up.
    w.Tick();
    // A handle turns false once its object is gone, which a raw pointer could not show. The pool
    // has no parent, so destroying the weapon's own hierarchy would not take it along; the weapon
    // has to remove it.
    engine::Handle<engine::GameObject> spark = spare->hit_spark;
    ASSERT_TRUE(spark);
    w.world->DestroyImmediate(spare->game_object);
    w.Tick();
    EXPECT_FALSE(spark);
}

TEST_F(AssaultRifleTest, AModelWithoutItsPointsLogsAndStillShoots) {
    // Covers the part both messages share and must live to the end of the test; the capture inside
    // the loop checks the full text of each.
    testing_support::ExpectLogError logged_error("weapon:AssaultRifle can't find");
    struct Case { const char* missing; const char* message; };
    for (const Case& c : {Case{"fire_ori", "weapon:AssaultRifle can't find fire_ori!"},
                          Case{"bullet_eff_ori", "weapon:AssaultRifle can't find bullet_eff_ori!"}}) {
        SCOPED_TRACE(c.missing);
        RifleWorld w;
        engine::LogCapture log;
        AssaultRifleController* bare = w.MakeRifle({});
        // The point has to go before the tick, because set-up looks for it then.
        w.world->DestroyImmediate(bare->transform->FindDeep(c.missing)->game_object);
        w.rifle = bare;
        w.Tick();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
        // The muzzle pool is made even when fire_ori, its usual parent, is absent.
        EXPECT_NE(bare->fire_spark.Get(), nullptr);
        w.Shoot();
        EXPECT_EQ(w.record.clip_bullet_count, 29);
        EXPECT_EQ(w.Cases(), 1);
    }
}

TEST_F(AssaultRifleTest, ClipNamesFollowTheWeaponName) {
    // Names fall into two families, AK and MP5. A rifle outside both gets the shooting clip as its
    // fire-ready clip and an idle clip without a prefix.
    struct Case { const char* weapon; const char* shoot; const char* ready; const char* idle_down; };
    const Case cases[] = {
        {"AK47", "AK_UpperBody_Shooting01", "AK_UpperBody_FireReady", "AK_LowerBody_Idle01"},
        {"M16", "AK_UpperBody_Shooting01", "AK_UpperBody_FireReady", "AK_LowerBody_Idle01"},
        {"FN2000", "AK_UpperBody_Shooting01", "AK_UpperBody_FireReady", "AK_LowerBody_Idle01"},
        {"MP5", "MP5_UpperBody_Shooting01", "MP5_UpperBody_FireReady", "MP5_LowerBody_Idle01"},
        {"Uzi", "MP5_UpperBody_Shooting01", "MP5_UpperBody_FireReady", "MP5_LowerBody_Idle01"},
        {"P90", "MP5_UpperBody_Shooting01", "MP5_UpperBody_FireReady", "MP5_LowerBody_Idle01"},
        // Any other rifle keeps the base's names.
        {"Prototype", "AK_UpperBody_Shooting01", "AK_UpperBody_Shooting01", "LowerBody_Idle01"},
    };
    RifleWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        RifleSpec spec;
        spec.name = c.weapon;
        AssaultRifleController* r = w.MakeRifle(spec);
        r->SetWeaponAni(w.player->game_object, w.player->spine.Get());
        EXPECT_EQ(r->ANI_SHOOT, c.shoot);
        EXPECT_EQ(r->ANI_FIRE_READY, c.ready);
        EXPECT_EQ(r->ANI_IDLE_DOWN, c.idle_down);
        // The death and switch clips do not depend on the weapon name.
        EXPECT_EQ(r->ANI_DEATH, "Death01");
        EXPECT_EQ(r->ANI_SWITCH_DOWN, "LowerBody_Idle01");
        EXPECT_EQ(r->render_obj.Get(), r->game_object);
        engine::GameObject* replica = w.world->CreateObject(c.weapon);
        WeaponController* coop = WeaponFactory::AddCoopControllerWithType(WeaponType::AssaultRifle, replica);
        ASSERT_NE(dynamic_cast<AssaultRifleCoopController*>(coop), nullptr);
        // The co-op controller is built by the factory without weapon data, so the record is
        // attached and named before SetWeaponAni, which picks the clips by that name.
        coop->weapon_data = &w.record;
        w.record.weapon_name = c.weapon;
        coop->SetWeaponAni(w.player->game_object, w.player->spine.Get());
        EXPECT_EQ(coop->ANI_SHOOT, c.shoot);
        EXPECT_EQ(coop->GetWeaponType(), WeaponType::AssaultRifle);
    }
    engine::GameObject* local = w.world->CreateObject("Local");
    EXPECT_NE(dynamic_cast<AssaultRifleController*>(
                  WeaponFactory::AddControllerWithType(WeaponType::AssaultRifle, local)),
              nullptr);
}

} // namespace
