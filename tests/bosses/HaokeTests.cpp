// The rock thrower from his shipped template and table row: what the set-up finds and reads, the
// choice of state, the hits he takes and the flinch, the rush and the tank with their triggers,
// the throw of the rock, its flight and its burst.
#include <cmath>
#include <memory>
#include <vector>

#include "audio/ObjectPool.h"
#include "bosses/haoke/HaokeProjectile.h"
#include "bosses/haoke/HaokeRushTriger.h"
#include "bosses/haoke/HaokeStates.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/bosses/ChargeBossSupport.h"
#include "weapons/WeaponAim.h"

namespace charge_boss_test {
namespace {

using engine::Vector3;

class HaokeTest : public ChargeBossWorld {
protected:
    // Leaves out rocks already marked for destruction, which the search can still return until
    // they are really removed. Without this a rock that has just burst would be counted as one in
    // the air.
    std::vector<HaokeProjectile*> Rocks() {
        std::vector<HaokeProjectile*> out;
        for (auto* p : engine::GameObject::FindObjectsOfType<HaokeProjectile>())
            if (!p->game_object->IsDestroyPending()) out.push_back(p);
        return out;
    }
    // A rock in the hand, aimed by the summon event, the boss in his throw.
    HaokeProjectile* RockInHand(ScriptedHaoke* h) {
        // The summon event is called by hand instead of waiting for the clip. The boss is left in
        // the throw state with the rock in summon_obj, which is what CheckHit needs to let it go.
        // Callers may still change fire_target in between.
        h->SetState(h->SKILL_SUMMON_STATE);
        h->OnHaokeSummonReady();
        auto* rock = h->summon_obj ? h->summon_obj->GetComponent<HaokeProjectile>() : nullptr;
        // A helper that returns a value cannot use the fatal ASSERT macros, so it records the
        // failure and returns null. Callers check the pointer before they use it.
        if (!rock) ADD_FAILURE() << "no rock in the hand";
        return rock;
    }
};

TEST_F(HaokeTest, SetUpFindsTheShippedPartsAndReadsTheRow) {
    ScriptedHaoke* h = Spawn<ScriptedHaoke>(EnemyType::E_HAOKE_A); // the log watcher fails on any missing part
    ASSERT_TRUE(h);
    EXPECT_EQ(h->CurrentStateType(), EnemyStateType::Show);
    EXPECT_EQ(h->ANI_SHOW, "Show02") << "not the mission's boss: the default show";
    EXPECT_EQ(h->stone_ani1, "Zombie_Haoke02");
    EXPECT_FALSE(h->is_hp_bar_inited);
    EXPECT_TRUE(h->attackCollider_L && h->attackCollider_R && h->attackCollider_C);
    ASSERT_TRUE(h->rush_triger);
    ASSERT_TRUE(h->tank_triger);
    // The rock is later hung on this transform, so the left hand has to be the very transform of
    // the left attack collider.
    EXPECT_EQ(h->left_hand.Get(), h->attackCollider_L->transform);
    EXPECT_FALSE(h->rush_triger->enable_triger);
    // The list holds pointers to the members, so each effect is checked where it is stored. The
    // roar's effect is left out and is only asked to exist, below.
    for (auto* e : {&h->eff_attack, &h->eff_rush_ready1, &h->eff_rush_ready2, &h->eff_rush, &h->eff_summon, &h->eff_tank,
                    &h->eff_run, &h->eff_summon_ground, &h->eff_angry_obj}) {
        ASSERT_TRUE(*e);
        EXPECT_FALSE((*e)->ActiveSelf()) << (*e)->name << " hidden at set-up";
    }
    EXPECT_TRUE(h->eff_bellow_obj);
    // The shipped row of the first brother.
    EXPECT_FLOAT_EQ(h->summon_range, 15);
    EXPECT_FLOAT_EQ(h->summon_interval_time, 8);
    EXPECT_FLOAT_EQ(h->rush_speed_ratio, 4);
    EXPECT_FLOAT_EQ(h->rush_range, 12);
    EXPECT_FLOAT_EQ(h->tank_range, 8);
    EXPECT_FLOAT_EQ(h->tank_dmg_ratio, 2);
    EXPECT_FLOAT_EQ(h->injured_val_percent, 0.1f);
    // The tank loop plays at double speed; the rush and tank states keep their fixed limits.
    auto* anim = h->GetComponent<engine::Animation>();
    ASSERT_TRUE(anim && anim->GetState("Attack04_b"));
    // The speed is set on the clip's own state inside the animation component, so it holds
    // whenever that clip is played.
    EXPECT_FLOAT_EQ(anim->GetState("Attack04_b")->speed, 2);
    EXPECT_FLOAT_EQ(dynamic_cast<HaokeRush*>(h->SKILL_RUSH_STATE)->max_rush_time, 2);
    EXPECT_FLOAT_EQ(dynamic_cast<HaokeTank*>(h->SKILL_TANK_STATE)->max_ready_time, 0.2f);
    // Three extra templates: the rock and the two entrance rocks, out at once.
    ASSERT_EQ(h->Accessory().size(), 3u);
    EXPECT_TRUE(h->ground_stone1 && h->ground_stone2);
    // The throw and the rush start ready; the tank comes after its first cool-down.
    EXPECT_TRUE(h->summon_enable);
    EXPECT_TRUE(h->rush_enable);
    EXPECT_FALSE(h->tank_enable);
    // The cool-down and a little more, so that rounding in the frame times cannot leave the clock
    // just short of its end.
    Run(h->tank_interval_time + 0.1f);
    EXPECT_TRUE(h->tank_enable);
    EXPECT_FALSE(h->ground_stone1) << "the rocks go 2 s after the show";
}

// On purpose: the set-up logs one line per key the row lacks (eleven "no ... in the enemy row").
TEST_F(HaokeTest, ARowWithoutExtraValuesKeepsTheDefaultsAndLogsEachKey) {
    // A copy of the row is stripped and put in its place. The row object the table held before
    // keeps its extra values.
    auto row = std::make_shared<EnemyConfig>(*config->EnemyConfig_Set.Find(EnemyType::E_HAOKE_A)->get());
    row->Ex_conf.reset();
    config->EnemyConfig_Set.Set(EnemyType::E_HAOKE_A, row);
    testing_support::ExpectLogError missing("in the enemy row of Haoke_A");
    ScriptedHaoke* h = Spawn<ScriptedHaoke>(EnemyType::E_HAOKE_A);
    ASSERT_TRUE(h);
    EXPECT_EQ(missing.Count(), 11);
    EXPECT_FLOAT_EQ(h->summon_range, 10);
    EXPECT_FLOAT_EQ(h->summon_interval_time, 6);
    EXPECT_FLOAT_EQ(h->rush_speed_ratio, 5);
    EXPECT_FLOAT_EQ(h->tank_interval_time, 10);
    // With no such key the share stays 0, where the full row gives 0.1.
    EXPECT_FLOAT_EQ(h->injured_val_percent, 0);
}

TEST_F(HaokeTest, TheChoiceTakesRageAttackRushThrowTankInThatOrder) {
    ScriptedHaoke* h = Haoke();
    ASSERT_TRUE(h);
    TouchPlayer* player = Player({0, 0, 5});
    const float attack = h->enemy_data.attack_range;
    // The cases rest on this order of ranges. With the row's 8, 12 and 15, a place one unit beyond
    // the attack range is less than 9 away and so within both the rush and the throw.
    ASSERT_LT(attack, h->tank_range);
    ASSERT_LT(h->tank_range, h->rush_range);
    ASSERT_LT(h->rush_range, h->summon_range);
    // The health is a share of the capacity, and raged says whether the rage has already been
    // played. Several cases leave all the skills ready, so that the order of the choice decides
    // and not a lack of alternatives.
    struct Case {
        const char* what;
        float distance, hp;
        bool raged, rush, summon, tank;
        EnemyStateType expect;
    } cases[] = {
        {"exactly half, not raged: the rage first", attack, 0.5f, false, true, true, true, EnemyStateType::HalfHp},
        {"within the attack range: the punch", attack, 1, true, true, true, true, EnemyStateType::Shoot},
        {"within the attack range at half health: still the punch", attack, 0.4f, true, true, true, true, EnemyStateType::Shoot},
        {"above half health: never the rush", attack + 1, 0.51f, true, true, false, false, EnemyStateType::Catching},
        {"at half health, within the rush range: the rush", attack + 1, 0.5f, true, true, true, true, EnemyStateType::Haoke_Rush},
        {"at half health, rush cooling: the throw", attack + 1, 0.5f, true, false, true, true, EnemyStateType::Haoke_Summon},
        {"exactly the rush range", h->rush_range, 0.2f, true, true, true, true, EnemyStateType::Haoke_Rush},
        {"exactly the throw range: the throw", h->summon_range, 1, true, true, true, true, EnemyStateType::Haoke_Summon},
        {"beyond the throw range: chase", h->summon_range + 0.01f, 1, true, true, true, true, EnemyStateType::Catching},
        {"within the tank range, throw cooling: the tank", h->tank_range - 0.01f, 1, true, true, false, true, EnemyStateType::Haoke_Tank},
        {"exactly the tank range: no tank", h->tank_range, 1, true, true, false, true, EnemyStateType::Catching},
        {"tank cooling: chase", attack + 1, 1, true, true, false, false, EnemyStateType::Catching},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set by hand, because a rage not yet played comes before everything else at half health
        // or below. It would hide the choice that the later cases are about.
        boss_rules::RageOf(*h)->IsPlayed = c.raged;
        h->enemy_data.cur_hp = h->enemy_data.hp_capacity * c.hp;
        // The three flags are written for every case, since a skill that is picked spends its own.
        h->rush_enable = c.rush;
        h->summon_enable = c.summon;
        h->tank_enable = c.tank;
        // The limits are not all alike. The rush and the throw still take their exact range, 12
        // and 15, while the tank wants strictly less than its 8: 7.99 gives the tank and 8 gives
        // the chase.
        EXPECT_EQ(ChoiceAt(h, player, c.distance), c.expect);
        EXPECT_EQ(h->eff_run->ActiveSelf(), c.expect == EnemyStateType::Catching) << "the run effect shows while he chases";
        // Leaving the chosen state runs its exit before the next case writes its flags, so one
        // case does not reach into the next.
        h->SetState(h->IDLE_STATE);
    }
}

TEST_F(HaokeTest, ATargetBehindAWallIsNeverRushedThrownAtOrCharged) {
    ScriptedHaoke* h = Haoke();
    ASSERT_TRUE(h);
    TouchPlayer* player = Player({0, 0, 5});
    Wall({0, 1.5f, 4.5f}, {6, 3, 0.3f});
    boss_rules::RageOf(*h)->IsPlayed = true;
    // At 0.3 the rush is allowed and the rage counts as played. Both distances lie beyond the wall
    // at 4.5 and within the tank's 8, the shortest of the three ranges, so the lost sight is the
    // only thing that rules the skills out.
    h->enemy_data.cur_hp = h->enemy_data.hp_capacity * 0.3f;
    h->rush_enable = h->summon_enable = h->tank_enable = true;
    for (float distance : {5.0f, 7.5f}) {
        SCOPED_TRACE(distance);
        EXPECT_EQ(ChoiceAt(h, player, distance), EnemyStateType::Catching);
        // A skill that is passed over keeps its flag: being out of sight costs no cool-down.
        EXPECT_TRUE(h->rush_enable && h->summon_enable && h->tank_enable);
    }
}

TEST_F(HaokeTest, AChaseThatCostsEnoughFlinchesWithTheClipTheDrawPicks) {
    ScriptedHaoke* h = Haoke();
    ASSERT_TRUE(h);
    TouchPlayer* player = Player({0, 0, 9});
    // A tenth of the capacity with the shipped row.
    const float enough = h->enemy_data.hp_capacity * h->injured_val_percent;
    // The draw is split in the middle: 49 still gives the one clip and 50 already the other.
    struct Case {
        int draw;
        const char* clip;
    } cases[] = {{0, "Damage02"}, {49, "Damage02"}, {50, "Damage01"}, {99, "Damage01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        // Full health for each case, so the blows, a tenth of the capacity in all, never add up to
        // half the health and the rage stays out of it.
        h->enemy_data.cur_hp = h->enemy_data.hp_capacity;
        // The step through idle makes the chase a fresh change of state, so the sum of damage
        // starts at 0.
        h->SetState(h->IDLE_STATE);
        h->SetState(h->CATCHING_STATE);
        // Fixes the draw that the scripted boss uses, so the clip does not depend on chance.
        h->clip_draws = {c.draw};
        h->OnHit(enough * 0.6f, nullptr, player, h->centroid(), {0, 1, 0});
        EXPECT_EQ(h->CurrentStateType(), EnemyStateType::Catching) << "not yet enough within this chase";
        // Neither blow is enough alone. It is the sum of 0.6 and 0.4 that reaches the limit, and
        // reaching it exactly is enough.
        h->OnHit(enough * 0.4f, nullptr, player, h->centroid(), {0, 1, 0});
        EXPECT_EQ(h->CurrentStateType(), EnemyStateType::Injured);
        EXPECT_EQ(h->ANI_INJURED, c.clip);
        EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(h->game_object, c.clip));
        EXPECT_FLOAT_EQ(h->injured_val_state, 0) << "a change of state starts the sum again";
    }
    // Out of a chase the same blow flinches nothing.
    h->SetState(h->IDLE_STATE);
    h->SetState(h->SKILL_SUMMON_STATE);
    // Twice the limit in one blow, yet the throw goes on: the sum leads to a flinch only in a
    // chase.
    h->OnHit(enough * 2, nullptr, player, h->centroid(), {0, 1, 0});
    EXPECT_EQ(h->CurrentStateType(), EnemyStateType::Haoke_Summon);
}

TEST_F(HaokeTest, NoHitLandsInTheTankOrInTheAirHatredIncluded) {
    ScriptedHaoke* h = Haoke();
    ASSERT_TRUE(h);
    TouchPlayer* player = Player({0, 0, 6});
    auto* body = h->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    const float full = h->enemy_data.cur_hp;
    h->SetState(h->SKILL_TANK_STATE);
    h->OnHit(50, nullptr, player, h->centroid(), {0, 1, 0});
    EXPECT_FLOAT_EQ(h->enemy_data.cur_hp, full) << "in the tank";
    // The hit is turned away before it counts for anything, so the one who dealt it gains no
    // hatred either.
    EXPECT_TRUE(h->hate_set.empty());
    h->SetState(h->IDLE_STATE);
    // The jump event is called directly. It is the state of the body and not a clip that makes
    // hits pass him by.
    h->OnStartJump();
    EXPECT_TRUE(h->InTheAir());
    h->OnHit(50, nullptr, player, h->centroid(), {0, 1, 0});
    EXPECT_FLOAT_EQ(h->enemy_data.cur_hp, full) << "under gravity";
    EXPECT_TRUE(h->hate_set.empty());
    h->OnStopJump();
    EXPECT_FALSE(h->InTheAir());
    // The landing gives the body back to kinematic movement, and hits count again from then on.
    EXPECT_TRUE(body->IsKinematic());
    h->OnHit(0, nullptr, player, h->centroid(), {0, 1, 0});
    EXPECT_FLOAT_EQ(h->hate_set[player], 1) << "back on the ground: a hit of 0 starts hatred at 1";
    h->OnHit(50, nullptr, player, h->centroid(), {0, 1, 0});
    // Only this blow has cost him health. The two of 50 before it, in the tank and in the air,
    // left no trace.
    EXPECT_FLOAT_EQ(h->enemy_data.cur_hp, full - 50);
}

// The punch lands through the shipped right hand at the clip's blow: a player at the attack range
// straight ahead is hit once, one behind him is not.
TEST_F(HaokeTest, ThePunchAtItsBlowReachesAPlayerAtTheAttackRangeAhead) {
    ScriptedHaoke* h = Haoke();
    ASSERT_TRUE(h);
    const float range = h->enemy_data.attack_range;
    struct Case {
        const char* what;
        Vector3 at;
        size_t hits;
    } cases[] = {{"at the attack range", {0, 0, range}, 1}, {"close in", {0, 0, 1.8f}, 1}, {"behind", {0, 0, -range}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchPlayer* player = Player(c.at);
        // He has to face +z, or the places ahead of him and behind him would mean nothing.
        h->transform->LookAt(Vector3(0, 0, 10));
        // Without a target nothing gives him a reason to turn towards the player, so the one
        // behind stays behind.
        h->target_player = nullptr;
        h->SetState(h->SHOOT_STATE);
        for (int i = 0; i < 60 && h->CurrentStateType() == EnemyStateType::Shoot; ++i) {
            // The heading is renewed before every frame, so a turn during the clip cannot carry
            // the hand round to the wrong side.
            h->transform->LookAt(Vector3(0, 0, 10));
            Frame();
        }
        EXPECT_EQ(player->hits.size(), c.hits);
        // The scene forgets the player before he is destroyed, so no pointer to him is left for
        // the next case.
        scene->Player_Set.clear();
        scene->player_controller = nullptr;
        world->DestroyImmediate(player->game_object);
        h->SetState(h->IDLE_STATE);
        Run(1); // the punch clip fades out and stops
    }
}

// The rush runs to the point fixed at its event: it ends within 1 unit of it, or after 2 s of
// charge when it cannot get there; the left-hand trigger is armed for the charge and disarmed at
// the state's exit either way.
TEST_F(HaokeTest, ARushEndsOnArrivalOrAfterTwoSecondsAndDisarmsItsTrigger) {
    UseArena();
    struct Case {
        const char* what;
        // With a speed of 0 he can never arrive, which leaves the time limit as the only way out
        // of the charge.
        float speed;
        bool arrives;
    } cases[] = {{"free run", 4, true}, {"held still", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Spawned anew for each case, 6 units short of the player on the z axis.
        ScriptedHaoke* h = Haoke({4, 0, -6});
        ASSERT_TRUE(h);
        TouchPlayer* player = Player({4, 0, 0});
        h->target_player = player;
        h->enemy_data.move_speed = c.speed;
        auto* rush = dynamic_cast<HaokeRush*>(h->SKILL_RUSH_STATE);
        ASSERT_NE(rush, nullptr);
        h->SetState(h->SKILL_RUSH_STATE);
        EXPECT_FALSE(h->rush_enable);
        // Both moments are taken from the state's own step: 1 is the charge, and 2 or more is what
        // follows it. Negative means not yet seen.
        double loop_start = -1, loop_end = -1;
        bool armed_in_loop = false;
        for (int i = 0; i < 300 && h->CurrentStateType() == EnemyStateType::Haoke_Rush; ++i) {
            Frame();
            if (rush->skill_stpe == 1 && loop_start < 0) loop_start = engine::Time::ScaledTime();
            // Gathered over all the frames of the charge, because a hit disarms the trigger and a
            // single look at the end would miss that it was armed.
            if (rush->skill_stpe == 1) armed_in_loop = armed_in_loop || h->rush_triger->enable_triger;
            // Asked as 2 or more, so that a step passed within a single frame is not missed.
            if (rush->skill_stpe >= 2 && loop_end < 0) loop_end = engine::Time::ScaledTime();
        }
        // Without an end seen, the times compared below would mean nothing.
        ASSERT_GE(loop_end, 0);
        EXPECT_TRUE(armed_in_loop);
        EXPECT_FALSE(h->rush_triger->enable_triger) << "disarmed at the exit, though it hit nobody";
        EXPECT_NE(h->CurrentStateType(), EnemyStateType::Haoke_Rush);
        EXPECT_FLOAT_EQ(h->rush_target.z, 0) << "the point where the target stood";
        const float off = glm::length(h->transform->Position() - h->rush_target);
        if (c.arrives) {
            // The charge ends within 1 unit of the point; the 0.05 is slack for the measurement.
            EXPECT_LT(off, 1.05f);
            EXPECT_LT(loop_end - loop_start, 2.0);
            ASSERT_EQ(player->hits.size(), 1u) << "the shipped hand trigger met the player standing at the point, once";
            EXPECT_FLOAT_EQ(player->hits[0].damage, h->enemy_data.damage_val * h->rush_dmg_ratio);
        } else {
            EXPECT_TRUE(player->hits.empty());
            EXPECT_NEAR(loop_end - loop_start, 2.0, 0.1);
            // Held still, he is about 6 units from the point at the end, so it was the clock that
            // ended the charge.
            EXPECT_GT(off, 5);
        }
        // The charge changes the speed of the pather, and a boss who left the state without
        // restoring it would go on chasing at that speed.
        EXPECT_FLOAT_EQ(h->nav_pather->GetSpeed(), c.speed) << "speed back at the exit";
        scene->Player_Set.clear();
        scene->player_controller = nullptr;
        world->DestroyImmediate(player->game_object);
        // The boss goes as well, so the next case has neither his cool-downs nor his place on the
        // floor.
        world->DestroyImmediate(h->game_object);
        Frame();
    }
}

TEST_F(HaokeTest, WithoutATargetTheChargeEndsWhereHeStands) {
    ScriptedHaoke* h = Haoke({2, 0, 2});
    ASSERT_TRUE(h);
    h->target_player = nullptr;
    h->OnHaokeRushReady();
    // With nobody to aim at, the mark is his own place. The distance is then 0, and the first
    // update already reports the charge as finished instead of running towards an old point.
    EXPECT_EQ(h->rush_target, h->transform->Position());
    EXPECT_TRUE(h->OnRushUpdate());
    h->OnHaokeTankReady();
    EXPECT_TRUE(h->OnTankUpdate());
}

// The rush and the tank hit one actor once; the wrestler's trigger hits at every entry.
TEST_F(HaokeTest, EachChargeHitsOnceWhileTheWrestlersRushHitsAtEveryEntry) {
    ScriptedHaoke* h = Haoke();
    ASSERT_TRUE(h);
    TouchPlayer* player = Player({0, 0, 1});
    TouchNpc* npc = Candidate<TouchNpc>({1, 0, 1});
    enemies_test::ProbeEnemy* other = MakeProbe({-1, 0, 1}, false);
    // Both charges go through the same steps. They differ only in the trigger, the event that arms
    // it and the ratio of the damage.
    struct Case {
        const char* what;
        HaokeRushTriger* trigger;
        std::function<void()> arm;
        float ratio;
    } cases[] = {
        {"rush", h->rush_triger.Get(), [&] { h->OnHaokeRushReady(); }, h->rush_dmg_ratio},
        {"tank", h->tank_triger.Get(), [&] { h->OnHaokeTankReady(); }, h->tank_dmg_ratio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.trigger, nullptr);
        player->hits.clear();
        npc->hits.clear();
        // The contact is made by hand, so what is tested is the trigger's rule and not where the
        // actors stand.
        c.trigger->Touch(player->game_object);
        EXPECT_TRUE(player->hits.empty()) << "not armed";
        c.arm();
        EXPECT_TRUE(c.trigger->enable_triger);
        // Touched before anyone else: an enemy must neither be hurt nor use up the one hit of the
        // charge.
        c.trigger->Touch(other->game_object);
        EXPECT_TRUE(c.trigger->enable_triger) << "an enemy is no one to hit";
        c.trigger->Touch(player->game_object);
        c.trigger->Touch(npc->game_object);
        // The order is player, character, player. The first touch spends the trigger, so neither a
        // second actor nor the same one coming back is hit.
        c.trigger->Touch(player->game_object);
        ASSERT_EQ(player->hits.size(), 1u);
        EXPECT_TRUE(npc->hits.empty()) << "one actor per charge";
        EXPECT_FLOAT_EQ(player->hits[0].damage, h->enemy_data.damage_val * c.ratio);
        EXPECT_EQ(player->hits[0].attacker, h);
        EXPECT_FALSE(c.trigger->enable_triger);
    }
    // Ends both charges before the wrestler takes over.
    h->OnHaokeRushEnd();
    h->OnHaokeTankEnd();

    ScriptedWrestler* w = Wrestler({6, 0, 0});
    ASSERT_TRUE(w && w->rush_triger);
    player->hits.clear();
    w->OnWrestlerRushReady();
    for (int entry = 0; entry < 3; ++entry) w->rush_triger->Touch(player->game_object);
    w->rush_triger->Touch(npc->game_object);
    EXPECT_EQ(player->hits.size(), 3u);
    EXPECT_EQ(npc->hits.size(), 1u);
    EXPECT_TRUE(w->rush_triger->enable_triger) << "the wrestler's trigger stays armed";
    for (const auto& hit : player->hits) EXPECT_FLOAT_EQ(hit.damage, w->enemy_data.damage_val * w->rush_dmg_ratio);
    w->OnWrestlerRushOver();
    // The end of his rush disarms the trigger, so this touch adds nothing and the count stays at
    // 3.
    w->rush_triger->Touch(player->game_object);
    EXPECT_EQ(player->hits.size(), 3u);
}

// The shipped triggers meet a player through the physics: the body trigger of the tank reaches
// a player standing just ahead of him.
TEST_F(HaokeTest, TheShippedBodyTriggerReachesAPlayerAheadOfHim) {
    ScriptedHaoke* h = Haoke();
    ASSERT_TRUE(h);
    TouchPlayer* player = Player({0, 0, 8});
    h->target_player = player;
    // Only the event is called and the tank state is not entered, so this is about the trigger's
    // reach and not about the ride.
    h->OnHaokeTankReady();
    Frame();
    // Shows that arming alone hits nobody; the hit below must come from the contact.
    EXPECT_TRUE(player->hits.empty()) << "far off";
    player->transform->SetPosition({0, 0, 1.8f});
    // Two frames, so that the physics can take in the new place and report the contact.
    Frame();
    Frame();
    ASSERT_EQ(player->hits.size(), 1u);
    EXPECT_FLOAT_EQ(player->hits[0].damage, h->enemy_data.damage_val * h->tank_dmg_ratio);
}

// The charge triggers stand round the bodies, but a player's bullet passes them to the boss.
TEST_F(HaokeTest, BulletsPassTheChargeTriggersToTheBody) {
    ScriptedHaoke* h = Haoke();
    ScriptedWrestler* w = Wrestler({10, 0, 0});
    ASSERT_TRUE(h && w);
    TouchPlayer* player = Player({0, 0, 12});
    // The colliders need a frame to be in the physics before a ray can find them.
    Frame();
    struct Case {
        const char* what;
        EnemyController* boss;
    } cases[] = {{"rock thrower", h}, {"wrestler", w}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 at = c.boss->transform->Position();
        player->transform->SetPosition(at + Vector3(0, 0, 12));
        player->transform->LookAt(at);
        // Three heights, so that the ray meets the body and the triggers round it at different
        // places.
        for (float height : {1.0f, 1.9f, 3.0f}) {
            SCOPED_TRACE(height);
            const Vector3 from = at + Vector3(0, height, 12);
            // Shot along -z from 12 units in front, with a length of 30, so the ray goes right
            // through the boss and gathers everything on the way. Which hit counts is then for
            // ChooseHit to say.
            const auto hits = engine::Physics::RaycastAll(from, {0, 0, -1}, 30, weapon_aim::RifleMask());
            const engine::RaycastHit* hit = weapon_aim::ChooseHit(hits, *player, player->transform->Position());
            // ChooseHit may come back with nothing, and the pointer is used in the next line.
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(weapon_aim::EnemyOf(hit->collider->game_object), c.boss);
        }
    }
}

TEST_F(HaokeTest, TheThrowNeedsARockInTheHandAndLetsItGoOnce) {
    ScriptedHaoke* h = Haoke();
    ASSERT_TRUE(h);
    TouchPlayer* player = Player({0, 0, 9});
    h->target_player = player;
    h->SetState(h->SKILL_SUMMON_STATE);
    // The blow event comes in the right state but with empty hands, so it has nothing to let go.
    h->CheckHit();
    EXPECT_TRUE(Rocks().empty()) << "no summon event, nothing to throw";
    // The cool-down is spent on entering the state, even when no rock ever comes of it.
    EXPECT_FALSE(h->summon_enable);

    HaokeProjectile* rock = RockInHand(h);
    ASSERT_NE(rock, nullptr);
    EXPECT_TRUE(h->is_summon_ready);
    EXPECT_EQ(rock->transform->Parent(), h->left_hand.Get());
    // The aim is the player's centre at the moment of the summon event and not at the throw.
    EXPECT_EQ(h->fire_target, player->centroid());
    EXPECT_FALSE(rock->is_ready);
    EXPECT_EQ(rock->game_object->Layer(), PhysicsLayer::ENEMY_PROJECTILE);
    h->CheckHit();
    EXPECT_TRUE(rock->is_ready);
    EXPECT_EQ(rock->transform->Parent(), nullptr);
    EXPECT_FALSE(h->summon_obj) << "forgotten once thrown";
    EXPECT_FLOAT_EQ(rock->explode_radius, 2);
    EXPECT_FLOAT_EQ(rock->damage, h->enemy_data.damage_val * h->summon_dmg_ratio);
    EXPECT_EQ(rock->object_controller.Get(), h);
    // Kept to show that the second blow event leaves the rock already in the air alone.
    const Vector3 velocity = rock->launch_speed;
    h->CheckHit();
    EXPECT_EQ(Rocks().size(), 1u) << "a second blow event throws nothing";
    EXPECT_EQ(rock->launch_speed, velocity);

    // Outside the throw the blow event is the punch, not a throw.
    RockInHand(h);
    h->SetState(h->IDLE_STATE);
    h->CheckHit();
    // The first rock was released above and is already marked ready, so a false here can only
    // belong to the one still in the hand.
    EXPECT_FALSE(Rocks().back()->is_ready);
}

TEST_F(HaokeTest, ARockFliesOneSecondPerTwelveUnitsAndComesDownOnItsMark) {
    // The flight takes the distance divided by 12: 12 units need 1 s and 24 units 2 s.
    struct Case {
        float distance, flight;
    } cases[] = {{12, 1}, {24, 2}};
    float apex[2] = {0, 0};
    int k = 0;
    // Spawned 50 units up, so that the rock meets no ground on its way down to a mark at the
    // height of the hand.
    ScriptedHaoke* h = Haoke({0, 50, 0});
    ASSERT_TRUE(h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        HaokeProjectile* rock = RockInHand(h);
        ASSERT_NE(rock, nullptr);
        const Vector3 from = rock->transform->Position();
        const Vector3 mark = from + Vector3(c.distance, 0, 0);
        // The aim is replaced after the summon event and before the throw, because CheckHit works
        // out the launch from it. Set any earlier, the event would overwrite it.
        h->fire_target = mark;
        h->CheckHit();
        h->SetState(h->IDLE_STATE);
        EXPECT_FLOAT_EQ(rock->flight_time, c.flight);
        engine::Handle<HaokeProjectile> held(rock);
        float best = 1e9f, at = 0, top = from.y;
        // The length of the flight at 30 frames a second and ten frames more, 40 for the first
        // case and 70 for the second, so the rock is also seen past its mark.
        for (int i = 0; i < int(c.flight * 30) + 10 && held; ++i) {
            Frame();
            const float off = glm::length(rock->transform->Position() - mark);
            // Keeps the closest approach and its moment. Counting from i + 1 is right because the
            // frame has already been run.
            if (off < best) best = off, at = float(i + 1) / 30;
            top = std::max(top, rock->transform->Position().y);
        }
        EXPECT_LT(best, 0.5f);
        EXPECT_NEAR(at, c.flight, 1.0f / 30 + 1e-3f);
        apex[k++] = top - from.y;
        if (held) world->DestroyImmediate(rock->game_object);
    }
    EXPECT_GT(apex[0], 0.5f);
    // In a level throw the rise is gravity times the square of the flight time, divided by 8.
    // Twice the time therefore gives four times the height.
    EXPECT_NEAR(apex[1], 4 * apex[0], 0.3f) << "twice as far rises four times as high";
}

TEST_F(HaokeTest, ALostRockGoesWithoutABurstWhileARockInTheHandStays) {
    ScriptedHaoke* h = Haoke({0, 100, 0});
    ASSERT_TRUE(h);
    // Aimed at itself: no direction to fly, it drops, and nothing is normalised.
    HaokeProjectile* dropped = RockInHand(h);
    ASSERT_NE(dropped, nullptr);
    // The mark is the rock's own place, so the direction has length 0. Normalising it would divide
    // by zero and give a position that is not a number, which is what the check below looks for.
    h->fire_target = dropped->transform->Position();
    h->CheckHit();
    h->SetState(h->IDLE_STATE);
    EXPECT_EQ(dropped->launch_speed, Vector3(0));
    engine::Handle<HaokeProjectile> drop(dropped);
    // With a flight time of 0 the limit is 3 s after the throw. At 2.8 s the rock must still be
    // there, and 0.3 s later, at 3.1 s, it must be gone.
    Run(2.8f);
    ASSERT_TRUE(drop);
    EXPECT_FALSE(std::isnan(dropped->transform->Position().y));
    EXPECT_LT(dropped->transform->Position().y, 100);
    Run(0.3f);
    EXPECT_FALSE(drop) << "gone 2 t + 3 s after the throw";

    // Thrown far down: gone once 50 units below its release, long before its time.
    HaokeProjectile* down = RockInHand(h);
    ASSERT_NE(down, nullptr);
    const float release = down->transform->Position().y;
    h->fire_target = down->transform->Position() + Vector3(0, -100, 0);
    h->CheckHit();
    h->SetState(h->IDLE_STATE);
    engine::Handle<HaokeProjectile> sunk(down);
    // Worked out before the loop, because the rock and its fields are gone by the time it is
    // compared.
    const double limit = down->thrown_at + 2 * down->flight_time + 3;
    float lowest = release;
    for (int i = 0; i < 30 * 12 && sunk; ++i) {
        // Read before the frame, since the frame may remove the rock.
        lowest = std::min(lowest, down->transform->Position().y);
        Frame();
    }
    EXPECT_FALSE(sunk);
    // The last reading comes from before the frame that removed it, so it lies a little above the
    // 50 units; hence the 45.
    EXPECT_LT(lowest, release - 45);
    EXPECT_LT(engine::Time::ScaledTime(), limit);

    // In the hand: stays for as long as the hand holds it.
    HaokeProjectile* held = RockInHand(h);
    ASSERT_NE(held, nullptr);
    engine::Handle<HaokeProjectile> kept(held);
    h->SetState(h->IDLE_STATE);
    h->target_player = nullptr;
    // Far longer than the 3 s after which the dropped rock went. The clock of a rock starts with
    // the throw, so one that is still held has no end to reach.
    Run(20);
    EXPECT_TRUE(kept);
    EXPECT_EQ(Shown("StoneBoom") + Shown("StoneBoomG"), 0);
}

// The burst: every player and friendly character strictly within 2 units of the rock and in
// plain sight of it; the burst at the actor it hit, else the ground variant at the rock. The
// thrower and other enemy projectiles are passed.
TEST_F(HaokeTest, ARockBurstsOnItsFirstContactHurtingThoseWithinTwoInSight) {
    ScriptedHaoke* h = Haoke();
    ASSERT_TRUE(h);
    auto* boom = ObjectPool::CreatePool("StoneBoomPool", "Prefabs/Effect/StoneBoom", 1, 3);
    auto* boom_g = ObjectPool::CreatePool("StoneBoomGPool", "Prefabs/Effect/StoneBoomG", 1, 3);
    ASSERT_TRUE(boom && boom_g);
    // The scene has to know both pools before the first contact, since the burst is counted
    // through what they show.
    scene->stone_boom_pool = boom->game_object;
    scene->stone_boom_g_pool = boom_g->game_object;
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(PhysicsLayer::ENEMY_PROJECTILE, PhysicsLayer::ENEMY_PROJECTILE))
        << "two rocks in the air never meet";

    // The actors are placed one unit lower than the rock, which brings their centres level with
    // it. The distances given for them are then plain distances on the floor plane.
    const Vector3 spot(10, 0, 10);
    TouchPlayer* near = Player(spot + Vector3(1.5f, -1, 0), 1);    // centroid 1.5 from the rock
    TouchPlayer* edge = Player(spot + Vector3(0, -1, 2), 2);       // exactly 2: spared
    TouchPlayer* walled = Player(spot + Vector3(-1.5f, -1, 0), 3); // behind a wall
    TouchNpc* npc = Candidate<TouchNpc>(spot + Vector3(0, -1, -1.2f));
    scene->NPC_Set[0] = npc;
    // About 0.7 from the rock and in plain sight, so his being spared is a matter of who he is and
    // not of where he stands.
    TouchGuardian* guardian = Candidate<TouchGuardian>(spot + Vector3(0.5f, -1, 0.5f));
    scene->GuardianForce_Set[0] = guardian;
    Wall(spot + Vector3(-0.8f, 0, 0), {0.2f, 3, 1});
    engine::GameObject* block = Wall(spot + Vector3(3, 0, 3), {1, 1, 1});
    // Another rock still in the hand, then this one thrown and brought to the spot.
    HaokeProjectile* other = RockInHand(h);
    ASSERT_NE(other, nullptr);
    // Makes the boss forget the first rock without destroying it, so he can take up a second one
    // while the first is still about.
    h->summon_obj = nullptr;
    HaokeProjectile* rock = RockInHand(h);
    ASSERT_NE(rock, nullptr);
    h->CheckHit();
    // Moved by hand after the throw, and no frame is run before the contacts, so the rock is
    // exactly at the spot when the distances are measured.
    rock->transform->SetPosition(spot);
    rock->OnProjectileCollideEnter(h->game_object);
    // The hand is only a part of the boss. The rock has to know its thrower from any object that
    // belongs to him, not just from the root.
    rock->OnProjectileCollideEnter(h->left_hand->game_object);
    rock->OnProjectileCollideEnter(other->game_object);
    EXPECT_FALSE(rock->IsSpent()) << "its thrower and another rock";

    // Copied before the contact, which destroys the rock and its fields with it.
    const float damage = rock->damage;
    engine::Handle<HaokeProjectile> first(rock);
    rock->OnProjectileCollideEnter(near->game_object);
    EXPECT_FALSE(first) << "the contact ends the rock";
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_FLOAT_EQ(near->hits[0].damage, damage);
    EXPECT_EQ(near->hits[0].attacker, h);
    EXPECT_EQ(npc->hits.size(), 1u);
    // The limit leaves out its end: at exactly 2 units the player is spared, while the one at 1.5
    // is hit.
    EXPECT_TRUE(edge->hits.empty());
    EXPECT_TRUE(walled->hits.empty());
    EXPECT_TRUE(guardian->hits.empty()) << "guardians are not hit by the rock";
    EXPECT_EQ(Shown("StoneBoom"), 1);
    EXPECT_EQ(Shown("StoneBoomG"), 0);

    // On anything else: the ground burst at the rock, the player within reach still hurt.
    HaokeProjectile* second = RockInHand(h);
    ASSERT_NE(second, nullptr);
    h->CheckHit();
    second->transform->SetPosition(spot);
    // The block is about 4.2 units from the rock and about 3.4 from the near player. That he is
    // hit again shows that the reach is measured from the rock and not from what it touched.
    second->OnProjectileCollideEnter(block);
    EXPECT_EQ(near->hits.size(), 2u);
    EXPECT_EQ(Shown("StoneBoomG"), 1);
}

TEST_F(HaokeTest, AMissionBossChoosesItsShowAndCarriesItsBar) {
    scene->hp_bar_ref = "Prefabs/UI/EnemyHpBar";
    struct Case {
        const char* camera;
        const char* show;
        const char* stones;
    } cases[] = {{"Haoke_Camera_Show01", "Show01", "01"}, {"Haoke_Camera_Show02", "Show02", "Zombie_Haoke02"},
                 {"", "Show02", "Zombie_Haoke02"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        // Set before the boss is created, since his set-up chooses the show by it.
        scene->enable_spawn_ani = c.camera;
        auto* h = dynamic_cast<ScriptedHaoke*>(EnemyFactory::CreateEnemyGetEnemyController(
            EnemyType::E_HAOKE_A, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0)));
        ASSERT_TRUE(h);
        // He is made the mission's boss between his creation and his first frame. The factory is
        // called directly here to leave room for that step, so the show, the stone clip and the
        // bar checked below all follow from it.
        h->SetBoss(true);
        Frame();
        EXPECT_EQ(h->ANI_SHOW, c.show);
        EXPECT_EQ(h->stone_ani1, c.stones);
        EXPECT_TRUE(h->is_hp_bar_inited);
        // Removed at once, so that each camera name is tried on a boss of its own.
        world->DestroyImmediate(h->game_object);
        Frame();
    }
}

} // namespace
} // namespace charge_boss_test
