// The shark from its shipped template and table row: what the set-up finds and reads, the choice
// of its three skills, the dive that hides it, the charge that ends at its point or its time,
// the pulses, the missile's throw, flight and contacts, the hurt clips and the rage.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bosses/BossRules.h"
#include "bosses/shark/SharkController.h"
#include "bosses/shark/SharkProjectile.h"
#include "bosses/shark/SharkStates.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "tests/bosses/BossTestSupport.h"

namespace bosses_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Fixture for the shark on top of BossWorld, which supplies the world, the scene and the stepping
// by Frame and Run. Its helpers put the boss into a known state without waiting for earlier
// behaviour. Many tests then set states and flags directly and step the frames themselves, so the
// order of calls inside a test matters.
class SharkTest : public BossWorld {
protected:
    // Starts a test with the boss already standing. The tests that examine set-up call Spawn
    // instead, because that leaves the shark in its Show state.
    SharkController* Shark(const Vector3& at = {0, 0, 0}) { return SpawnStanding<SharkController>(EnemyType::E_SHARK, at); }
    // The state the choice takes with the target at `distance` straight ahead.
    EnemyStateType ChoiceAt(SharkController* shark, NotingPlayer* player, float distance) {
        // The player goes to a spot on the world's z axis, so `distance` is the true distance only
        // for a shark standing at the origin.
        player->transform->SetPosition(Vector3(0, 0, distance));
        shark->target_player = player;
        // Going through Idle first gives each choice the same start, whatever state the previous
        // call left. No frame runs in here, so the result comes from this one decision. A skill
        // that is chosen also clears its own enable flag, and callers have to re-arm it.
        shark->SetState(shark->IDLE_STATE);
        shark->DetermineNormalState();
        return shark->CurrentStateType();
    }
    // A missing collider and a disabled one both count as not colliding, so a test that expects
    // true also proves that the component exists.
    bool Collides(SharkController* shark) {
        auto* c = shark->GetComponent<engine::Collider>();
        return c && c->IsEnabled();
    }
};

TEST_F(SharkTest, SetUpFindsTheShippedPartsAndReadsTheRow) {
    auto* shark = Spawn<SharkController>(EnemyType::E_SHARK); // the log watcher fails the test on any set-up error
    ASSERT_TRUE(shark);
    EXPECT_EQ(shark->CurrentStateType(), EnemyStateType::Show);
    ASSERT_TRUE(shark->shark_fish);
    ASSERT_TRUE(shark->shark_fin);
    EXPECT_FALSE(shark->shark_fin->ActiveSelf()) << "the fin shows only under ground";
    EXPECT_TRUE(Collides(shark));
    // The list holds pointers to the handle members, so the loop looks at the boss's own fields.
    // Each effect must be found at set-up yet stay inactive until a skill or the rage switches it
    // on.
    for (auto* e : {&shark->rush_eff_obj, &shark->diving_eff_obj, &shark->dive_out_eff_obj, &shark->eff_bellow_obj,
                    &shark->eff_angry_obj}) {
        ASSERT_TRUE(*e);
        EXPECT_FALSE((*e)->ActiveSelf());
    }
    // The roar object is still inactive at this point, as the loop above has just checked, so the
    // search has to include inactive objects.
    EXPECT_FALSE(shark->eff_bellow_obj->GetComponentsInChildren<engine::ParticleSystem>(true).empty()) << "the roar plays";
    // These are the parts the dive hides and brings back. The size is asserted, not just expected,
    // because the next line reads the first element.
    ASSERT_EQ(shark->rend_obj_list.size(), 4u);
    EXPECT_EQ(shark->rend_obj_list[0].Get(), shark->shark_fish.Get());
    for (const auto& part : shark->rend_obj_list) EXPECT_TRUE(part);
    // The held weapon plays its own clip; the boss does not.
    auto* weapon_anim = shark->shark_fish->GetComponent<engine::Animation>();
    ASSERT_NE(weapon_anim, nullptr);
    EXPECT_NE(weapon_anim->GetState(SharkController::kWeaponClip), nullptr);
    // The shipped row's values replace the defaults; the pulse radii stay.
    EXPECT_FLOAT_EQ(shark->rush_range, 15);
    EXPECT_FLOAT_EQ(shark->rush_range_min, 5);
    EXPECT_FLOAT_EQ(shark->rush_rest_time, 1.5f);
    EXPECT_FLOAT_EQ(shark->missile_range, 20);
    EXPECT_FLOAT_EQ(shark->dive_range, 18);
    EXPECT_FLOAT_EQ(shark->dive_time, 3);
    EXPECT_FLOAT_EQ(shark->injured_val_percent, 0.08f);
    EXPECT_FLOAT_EQ(shark->rush_dmg_range, 3);
    EXPECT_FLOAT_EQ(shark->dive_dmg_range, 3);
    EXPECT_TRUE(shark->rush_enable && shark->missile_enable && shark->dive_enable) << "all three start enabled";
    // Rocks, rocks, missile.
    ASSERT_EQ(shark->Accessory().size(), 3u);
    // The missile sits at index 2 of the accessories, and the contact test builds its missiles
    // from the same index. A changed order in the row would break both.
    engine::GameObject* missile = world->Instantiate(shark->Accessory()[2]);
    ASSERT_TRUE(missile);
    EXPECT_NE(missile->GetComponent<SharkProjectile>(), nullptr);
    EXPECT_EQ(missile->Layer(), PhysicsLayer::ENEMY_PROJECTILE);
    EXPECT_TRUE(missile->GetComponent<engine::Collider>() && missile->GetComponent<engine::Collider>()->IsTrigger());
    world->DestroyImmediate(missile);
    // Not the mission's boss: the first show, no bar, rocks at once, each playing its "01".
    EXPECT_EQ(shark->ANI_SHOW, "Zombie_Guter_Trennung_Show01");
    EXPECT_FALSE(shark->is_hp_bar_inited);
    // The two stones are looked for only after one frame has run, not straight after the spawn.
    Frame();
    ASSERT_TRUE(shark->ground_stone1);
    ASSERT_TRUE(shark->ground_stone2);
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(shark->ground_stone1.Get(), "01"));
    // Waits for the whole show clip plus 2.2 s, by which time both stones must have removed
    // themselves and the boss must have left Show by its own logic.
    Run(boss_rules::ClipLength(shark->game_object, shark->ANI_SHOW) + 2.2f);
    EXPECT_FALSE(shark->ground_stone1);
    EXPECT_FALSE(shark->ground_stone2);
    // The weapon is in the hand once the show is over.
    EXPECT_NE(shark->CurrentStateType(), EnemyStateType::Show);
    EXPECT_TRUE(shark->shark_fish->ActiveSelf());
}

// The attack event launches a missile in the throw and a pulse in the rush and the dive: only the
// throw clip may carry one, or a skill would strike twice.
TEST_F(SharkTest, OnlyTheThrowClipCarriesAnAttackEvent) {
    auto* shark = Spawn<SharkController>(EnemyType::E_SHARK);
    ASSERT_TRUE(shark);
    auto* anim = shark->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    std::vector<std::string> with_attack;
    // One name is stored per event, not per clip. A throw clip with two attack events would
    // therefore give two entries and fail the comparison, as would an event in any other clip.
    for (const auto& state : anim->States())
        for (const engine::AnimationEvent& e : state->Events())
            if (e.function == "OnAttack") with_attack.push_back(state->Name());
    EXPECT_EQ(with_attack, std::vector<std::string>{shark->ANI_MISSILE});
}

// On purpose: the set-up logs one error per key the row lacks (sixteen lines "no ... in the enemy row").
TEST_F(SharkTest, ARowWithoutExtraValuesKeepsTheDefaultsAndLogsEachKey) {
    // Works on a copy of the shipped row, so dropping the extra values leaves the original object
    // untouched. The copy has to be in the set before the spawn, since set-up is when the row is
    // read.
    auto row = std::make_shared<EnemyConfig>(*config->EnemyConfig_Set.Find(EnemyType::E_SHARK)->get());
    row->Ex_conf.reset();
    config->EnemyConfig_Set.Set(EnemyType::E_SHARK, row);
    // Must exist before the spawn, because the errors it counts are logged during set-up.
    testing_support::ExpectLogError missing("in the enemy row of Shark");
    auto* shark = Spawn<SharkController>(EnemyType::E_SHARK);
    ASSERT_TRUE(shark);
    EXPECT_EQ(missing.Count(), 16);
    EXPECT_FLOAT_EQ(shark->rush_range, 10);
    // With both limits at 10 the rush band shrinks to a single distance. The choice test below
    // covers that band: 10 is accepted, 9.99 and 10.01 are not.
    EXPECT_FLOAT_EQ(shark->rush_range_min, 10);
    EXPECT_FLOAT_EQ(shark->missile_speed, 5);
    EXPECT_FLOAT_EQ(shark->dive_time, 1);
    EXPECT_FLOAT_EQ(shark->rush_rest_time, 1);
    EXPECT_FLOAT_EQ(shark->injured_val_percent, 0);
}

TEST_F(SharkTest, TheChoiceTakesDiveMissileAndRushInTurnWithinTheirRanges) {
    SharkController* shark = Shark();
    ASSERT_TRUE(shark);
    NotingPlayer* player = Player({0, 0, 10});
    // All three ready, the target at 10 and in sight: the dive, then the missile, then the rush.
    std::vector<EnemyStateType> turn;
    // The four calls share the enable flags. At 10 the target is inside the dive's 18, the
    // missile's 20 and the rush's 5 to 15, so only the flags decide: each skill taken drops out
    // and the next one in order gets its turn. With none left, the fourth call falls back to the
    // chase. No time passes between calls, so no skill can become ready again.
    for (int i = 0; i < 4; ++i) turn.push_back(ChoiceAt(shark, player, 10));
    EXPECT_EQ(turn, (std::vector<EnemyStateType>{EnemyStateType::SharkDive, EnemyStateType::SharkMissile,
                                                 EnemyStateType::SharkRush, EnemyStateType::Catching}));
    EXPECT_FALSE(shark->dive_enable || shark->missile_enable || shark->rush_enable) << "each skill taken waits";

    // Each case sets all three flags and the rush band itself, while the dive and missile ranges
    // stay at the row's 18 and 20. Limits are inclusive: 18 still dives. At 18.5 the dive is out,
    // but the missile reaches 20 and is taken. At 20.5 nothing reaches, although all three are
    // enabled.
    struct Case {
        const char* what;
        float distance;
        bool dive, missile, rush;
        float rush_range, rush_min;
        EnemyStateType expect;
    } cases[] = {
        {"the rush at exactly 10 with ranges 10 and 10", 10, false, false, true, 10, 10, EnemyStateType::SharkRush},
        {"just short of 10: no rush", 9.99f, false, false, true, 10, 10, EnemyStateType::Catching},
        {"just beyond 10: no rush", 10.01f, false, false, true, 10, 10, EnemyStateType::Catching},
        {"the shipped band: inside", 8, false, false, true, 15, 5, EnemyStateType::SharkRush},
        {"the shipped band: too near", 4.9f, false, false, true, 15, 5, EnemyStateType::Catching},
        {"the dive at its range", 18, true, true, true, 15, 5, EnemyStateType::SharkDive},
        {"beyond the dive, inside the missile's range", 18.5f, true, true, true, 15, 5, EnemyStateType::SharkMissile},
        {"beyond every range: chase", 20.5f, true, true, true, 15, 5, EnemyStateType::Catching},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are set again for every case, because the choice made in the case before may
        // have cleared one.
        shark->dive_enable = c.dive;
        shark->missile_enable = c.missile;
        shark->rush_enable = c.rush;
        shark->rush_range = c.rush_range;
        shark->rush_range_min = c.rush_min;
        EXPECT_EQ(ChoiceAt(shark, player, c.distance), c.expect);
    }

    // A wall in the line: none of the three.
    shark->dive_enable = shark->missile_enable = shark->rush_enable = true;
    // The wall fills z from 3.75 to 4.25 and reaches 3 units up, between the shark at the origin
    // and the target at 8. Without it the dive would be taken, since 8 is within its range and its
    // flag is set.
    engine::GameObject* wall = Wall({0, 1.5f, 4}, {6, 3, 0.5f});
    Frame();
    EXPECT_EQ(ChoiceAt(shark, player, 8), EnemyStateType::Catching) << "the target must be in sight";
    world->DestroyImmediate(wall);

    // No target: Idle, even at half health; with one, exactly half is the rage.
    shark->enemy_data.cur_hp = shark->enemy_data.hp_capacity * 0.5f;
    shark->target_player = nullptr;
    // Both the stored target and the scene's player set are emptied, so the choice cannot simply
    // find the player again.
    scene->Player_Set.clear();
    shark->SetState(shark->IDLE_STATE);
    shark->DetermineNormalState();
    EXPECT_EQ(shark->CurrentStateType(), EnemyStateType::Idle);
    scene->Player_Set[ZNetUser(0, "")] = player;
    // The three skills are still enabled and 8 is within their ranges, so this also shows that the
    // rage is tested before any of them.
    EXPECT_EQ(ChoiceAt(shark, player, 8), EnemyStateType::HalfHp);
}

TEST_F(SharkTest, APulseReachesRadiusThreeStrictlyInPlainLineWhateverTheRow) {
    SharkController* shark = Shark();
    ASSERT_TRUE(shark);
    // A row that tries to widen the pulses changes nothing: no key sets them.
    shark->rush_dmg_ratio = 2;
    shark->dive_dmg_ratio = 3;
    struct Case {
        const char* what;
        EnemyState* state;
        float distance;
        bool hit;
        float ratio;
    } cases[] = {
        {"rush, just inside", shark->SKILL_RUSH_STATE, 2.99f, true, 2},
        {"rush, exactly 3", shark->SKILL_RUSH_STATE, 3.0f, false, 2},
        {"dive, just inside", shark->SKILL_DIVE_STATE, 2.99f, true, 3},
        {"dive, exactly 3", shark->SKILL_DIVE_STATE, 3.0f, false, 3},
        {"missile state: no pulse", shark->SKILL_MISSILE_STATE, 1.0f, false, 0},
        {"idle: nothing", shark->IDLE_STATE, 1.0f, false, 0},
    };
    NotingPlayer* player = Player({0, 0, 0});
    NotingNpc* npc = Npc({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->hits.clear();
        npc->hits.clear();
        // Player and npc stand at the same distance on different axes, so one pulse has to hit
        // both, whatever the direction. The distance runs from centre to centre, and 2.99 against
        // 3.0 pins the limit as strict.
        CentreAt(player, shark, Vector3(0, 0, c.distance));
        CentreAt(npc, shark, Vector3(c.distance, 0, 0));
        shark->target_player = nullptr; // the missile state throws nothing without a target
        // Assigning the field skips what SetState would do on entering the state, so no clip
        // starts and no skill runs. CheckHit only needs to see which state is current.
        shark->enemyState = c.state;
        shark->CheckHit();
        // The counts are asserted because the lines below read the first hit.
        ASSERT_EQ(player->hits.size(), c.hit ? 1u : 0u);
        ASSERT_EQ(npc->hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_FLOAT_EQ(player->hits[0].damage, shark->enemy_data.damage_val * c.ratio);
            EXPECT_EQ(player->hits[0].attacker, shark);
            EXPECT_FLOAT_EQ(npc->hits[0].damage, shark->enemy_data.damage_val * c.ratio);
        }
    }
    // Behind a wall: no hit.
    shark->enemyState = shark->SKILL_RUSH_STATE;
    player->hits.clear();
    // At 2.5 the player is well inside the radius of 3, so only the wall, 1.1 to 1.3 units from
    // the shark's centre, can stop the hit.
    CentreAt(player, shark, Vector3(0, 0, 2.5f));
    // Idle is current while the frame runs, so the rush state gets no update in which it could
    // strike or move the shark. The rush is put back just before the pulse.
    shark->enemyState = shark->IDLE_STATE;
    Wall(shark->centroid() + Vector3(0, 0, 1.2f), {3, 3, 0.2f});
    Frame();
    shark->enemyState = shark->SKILL_RUSH_STATE;
    shark->CheckHit();
    EXPECT_TRUE(player->hits.empty());
    shark->enemyState = shark->IDLE_STATE;
}

TEST_F(SharkTest, TheDiveHidesTheBodyUnderGroundForItsTimeAndSurfacesWithOnePulse) {
    UseArena();
    SharkController* shark = Shark({-5, 0, -6});
    ASSERT_TRUE(shark);
    // The player starts 5 units away, beyond the pulse radius of 3. The hit expected at the end is
    // therefore possible only if the shark really travelled while under ground.
    NotingPlayer* player = Player({-5, 0, -1});
    shark->FindTargetPlayer();
    ASSERT_EQ(shark->target_player.Get(), player);
    // The concrete type is needed to read the skill's step counter: 1 is the time under ground, 2
    // the surfacing.
    auto* dive = dynamic_cast<SharkDive*>(shark->SKILL_DIVE_STATE);
    ASSERT_NE(dive, nullptr);
    shark->SetState(shark->SKILL_DIVE_STATE);
    EXPECT_FALSE(shark->dive_enable);
    EXPECT_FLOAT_EQ(dive->max_dive_time, shark->dive_time) << "bound to the boss's dive time";
    const float dive_in = boss_rules::ClipLength(shark->game_object, shark->ANI_DIVE_01);
    ASSERT_GT(dive_in, 0);
    // Negative means not seen yet. The frame in which a step first shows fixes its time, and the
    // asserts after the loop fail if a step never came.
    double under_at = -1, out_at = -1;
    bool checked_under = false;
    const double start = engine::Time::ScaledTime();
    // The 15 s limit turns a dive that never ends into a failed expectation instead of an endless
    // loop.
    while (shark->CurrentStateType() == EnemyStateType::SharkDive && engine::Time::ScaledTime() - start < 15) {
        Frame();
        if (dive->skill_stpe == 1 && under_at < 0) under_at = engine::Time::ScaledTime();
        if (dive->skill_stpe == 1 && !checked_under) {
            checked_under = true;
            EXPECT_TRUE(shark->shark_fin->ActiveSelf());
            EXPECT_FALSE(Collides(shark)) << "nothing touches it while the fin shows";
            for (const auto& part : shark->rend_obj_list) EXPECT_FALSE(part->ActiveSelf());
            EXPECT_TRUE(shark->diving_eff_obj->ActiveSelf());
            EXPECT_NEAR(shark->nav_pather->GetSpeed(), shark->enemy_data.move_speed * shark->dive_speed_ratio, 1e-3f);
            // Going under must not strike. Together with the single hit counted after the dive,
            // this ties the pulse to the surfacing.
            EXPECT_TRUE(player->hits.empty());
        }
        // Everything changed on the way down must be undone in the first surfacing frame: fin off,
        // collider on, all parts visible. A part left inactive here would stay invisible for the
        // rest of the fight.
        if (dive->skill_stpe == 2 && out_at < 0) {
            out_at = engine::Time::ScaledTime();
            EXPECT_FALSE(shark->shark_fin->ActiveSelf());
            EXPECT_TRUE(Collides(shark));
            for (const auto& part : shark->rend_obj_list) EXPECT_TRUE(part->ActiveSelf());
            EXPECT_TRUE(shark->dive_out_eff_obj->ActiveSelf());
        }
    }
    ASSERT_GT(under_at, 0);
    ASSERT_GT(out_at, 0);
    // The tolerance of 0.1 s allows about three frames, since a step is only noticed after the
    // frame in which it changed.
    EXPECT_NEAR(under_at - start, dive_in, 0.1);
    EXPECT_NEAR(out_at - under_at, shark->dive_time, 0.1) << "under ground for dive time, whatever the target does";
    EXPECT_NE(shark->CurrentStateType(), EnemyStateType::SharkDive) << "the dive ended itself";
    // It swam to the target and surfaced next to it: one pulse, only the surfacing one.
    ASSERT_EQ(player->hits.size(), 1u);
    EXPECT_FLOAT_EQ(player->hits[0].damage, shark->enemy_data.damage_val * shark->dive_dmg_ratio);
    EXPECT_NEAR(shark->nav_pather->GetSpeed(), shark->enemy_data.move_speed, 1e-3f);
    Run(2.1f);
    EXPECT_FALSE(shark->dive_out_eff_obj->ActiveSelf()) << "the burst goes 2 s after";
}

TEST_F(SharkTest, AChargeEndsAtItsPointOrAfterTwoSecondsWithExactlyOnePulse) {
    UseArena();
    struct Case {
        const char* what;
        Vector3 player_at;
        bool target;
        bool reaches;  // within 1 unit of its point at the end
        float least, most;  // seconds of charge
    } cases[] = {
        {"a near point: reached", {-5, 0, -3}, true, true, 0, 1.9f},
        {"a point beyond the wall: out of time", {4, 0, 6}, true, false, 1.95f, 2.1f},
        {"no target: its own position, at once", {-5, 0, -5}, false, true, 0, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SharkController* shark = Shark({-5, 0, -6});
        ASSERT_TRUE(shark);
        // A ratio of 2 makes the charge speed differ from the walking speed, so both the raise and
        // the later restoring can be seen.
        shark->rush_speed_ratio = 2;
        NotingPlayer* player = Player(c.player_at);
        shark->target_player = c.target ? player : nullptr;
        auto* rush = dynamic_cast<SharkRush*>(shark->SKILL_RUSH_STATE);
        shark->SetState(shark->SKILL_RUSH_STATE);
        EXPECT_FLOAT_EQ(rush->max_rest_time, shark->rush_rest_time);
        double charge_at = -1, struck_at = -1;
        const double start = engine::Time::ScaledTime();
        while (shark->CurrentStateType() == EnemyStateType::SharkRush && engine::Time::ScaledTime() - start < 15) {
            // Cleared before every frame, so the shark cannot pick up the player standing one unit
            // away and charge at it after all.
            if (!c.target) shark->target_player = nullptr;
            Frame();
            if (rush->skill_stpe == 1 && charge_at < 0) {
                charge_at = engine::Time::ScaledTime();
                EXPECT_NEAR(shark->nav_pather->GetSpeed(), shark->enemy_data.move_speed * shark->rush_speed_ratio, 1e-3f);
                EXPECT_TRUE(shark->rush_eff_obj->ActiveSelf());
                EXPECT_TRUE(shark->diving_eff_obj->ActiveSelf());
            }
            // Written as 2 or more, so the strike is recorded even if the step has already moved
            // past 2 when the frame ends.
            if (rush->skill_stpe >= 2 && struck_at < 0) {
                struck_at = engine::Time::ScaledTime();
                if (charge_at < 0) charge_at = struck_at;  // ended in its first charge frame
                const Vector3 d = shark->transform->Position() - shark->rush_target;
                // Compares squared lengths: a dot product below 1 means less than one unit from
                // the charge point.
                EXPECT_EQ(glm::dot(d, d) < 1, c.reaches);
                EXPECT_FALSE(shark->rush_eff_obj->ActiveSelf());
            }
        }
        ASSERT_GE(struck_at, 0);
        // The 0.05 s of slack is one and a half frames. A charge at the unreachable point must
        // last between 1.9 and 2.15 s, while one at the near point must end within 1.95 s, before
        // the time limit could be what stopped it.
        EXPECT_GE(struck_at - charge_at, c.least - 0.05);
        EXPECT_LE(struck_at - charge_at, c.most + 0.05);
        EXPECT_NE(shark->CurrentStateType(), EnemyStateType::SharkRush) << "the rush ended itself";
        // One pulse from the strike; the strike clip brings no second.
        const Vector3 d = player->centroid() - shark->centroid();
        // The expected count follows from where the two ended up: 9 is the pulse radius of 3
        // squared. In the case without a target the player is only a bystander, yet it is hit if
        // it is that close.
        EXPECT_EQ(player->hits.size(), glm::dot(d, d) < 9 ? 1u : 0u);
        EXPECT_NEAR(shark->nav_pather->GetSpeed(), shark->enemy_data.move_speed, 1e-3f) << "speed restored";
        EXPECT_FALSE(shark->nav_pather->just_rush_to);
        // The scene must let go of the player before it is destroyed, and the next case needs a
        // scene without the old pair, or its shark could find the wrong target.
        scene->Player_Set.clear();
        scene->player_controller = nullptr;
        world->DestroyImmediate(shark->game_object);
        world->DestroyImmediate(player->game_object);
        Frame();
    }
}

TEST_F(SharkTest, TheThrowClipLaunchesOneMissileAtTwentyUnitsASecond) {
    SharkController* shark = Shark();
    ASSERT_TRUE(shark);
    // A value far from 20 proves that the launch speed does not come from this field.
    shark->missile_speed = 3;  // never used
    NotingPlayer* player = Player({0, 0, 12});
    shark->target_player = player;
    shark->SetState(shark->SKILL_MISSILE_STATE);
    EXPECT_FALSE(shark->missile_enable);
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(shark->shark_fish.Get(), SharkController::kWeaponClip));
    // The missile's launch values, read the frame it is made; then the throw plays out.
    int made = 0;
    engine::Handle<SharkProjectile> first;
    float speed = 0, life = 0, damage = 0;
    ObjectController* thrower = nullptr;
    engine::Transform* aimed_at = nullptr;
    Vector3 point(0);
    bool spins = false;
    // At 30 frames a second this allows 4 s for the throw, and the loop ends earlier once the
    // state changes.
    for (int i = 0; i < 120 && shark->CurrentStateType() == EnemyStateType::SharkMissile; ++i) {
        Frame();
        for (SharkProjectile* m : All<SharkProjectile>()) {
            // The missile lives on over many frames, so one already seen is skipped. A second
            // launch would raise the count to 2 and fail the assert below.
            if (first.Get() == m) continue;
            ++made;
            first = m;
            speed = m->fly_speed;
            life = m->life;
            damage = m->damage;
            thrower = m->object_controller.Get();
            aimed_at = m->target_trans.Get();
            point = m->targetPos;
            spins = AnimationUtil::IsPlayingAnimation(m->game_object, SharkController::kWeaponClip);
        }
    }
    EXPECT_NE(shark->CurrentStateType(), EnemyStateType::SharkMissile) << "the throw ended itself";
    EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(shark->shark_fish.Get(), SharkController::kWeaponClip));
    ASSERT_EQ(made, 1) << "the throw clip carries one attack event";
    EXPECT_FLOAT_EQ(speed, 20);
    EXPECT_FLOAT_EQ(life, 10);
    EXPECT_FLOAT_EQ(damage, shark->enemy_data.damage_val * shark->missile_dmg_ratio);
    EXPECT_EQ(thrower, shark);
    EXPECT_EQ(aimed_at, player->transform);
    EXPECT_NEAR(glm::length(point - player->centroid()), 0, 1e-4f);
    EXPECT_TRUE(spins);
    // The missile may have ended by itself in the meantime, so it is reached through its handle
    // and removed only if it still exists.
    if (SharkProjectile* m = first.Get()) world->DestroyImmediate(m->game_object);

    // Without a target a throw event launches nothing.
    shark->target_player = nullptr;
    shark->enemyState = shark->SKILL_MISSILE_STATE;
    shark->CheckHit();
    shark->enemyState = shark->IDLE_STATE;
    Frame();
    EXPECT_TRUE(All<SharkProjectile>().empty());
}

TEST_F(SharkTest, AMissileRisesThenFliesStraightAtTheOldPointAndGoesWithItsTarget) {
    SharkController* shark = Shark();
    ASSERT_TRUE(shark);
    NotingPlayer* player = Player({0, 0, 30});
    shark->target_player = player;
    shark->enemyState = shark->SKILL_MISSILE_STATE;
    // Launches directly, without playing the throw clip. No frame has run yet, so the missile is
    // still at its starting point when it is measured.
    shark->CheckHit();
    shark->enemyState = shark->IDLE_STATE;
    std::vector<SharkProjectile*> all = All<SharkProjectile>();
    ASSERT_EQ(all.size(), 1u);
    SharkProjectile* m = all[0];
    engine::Handle<SharkProjectile> held(m);
    const Vector3 aim = m->targetPos;
    // The first frame leaves well above the line to the point.
    Vector3 before = m->transform->Position();
    Frame();
    Vector3 step = m->transform->Position() - before;
    const Vector3 line = glm::normalize(aim - before);
    // Compares two elevation angles, that of the first step and that of the straight line to the
    // point. The y part of a unit vector is the sine of its elevation, and the clamp keeps
    // rounding from pushing asin outside its range.
    const float up = std::asin(glm::clamp(glm::dot(glm::normalize(step), Vector3(0, 1, 0)), -1.0f, 1.0f)) -
                     std::asin(glm::clamp(line.y, -1.0f, 1.0f));
    // 57.29578 turns radians into degrees. The tilt starts at 40 degrees and falls by 80 a second,
    // so after one frame of 1/30 s about 37.3 remain. At that rate it reaches zero after half a
    // second, which is checked further down.
    EXPECT_NEAR(up * 57.29578f, 40 - 80.0f / 30, 1.5f);
    // The tilt changes the direction only: a step is 20 units a second over 1/30 s, about 0.667,
    // both during the rise and after it.
    EXPECT_NEAR(glm::length(step), 20.0f / 30, 1e-3f);
    // Within half a second the tilt is gone: straight at the point, though the target moved.
    player->transform->SetPosition({10, 0, 30});
    Run(0.5f);
    EXPECT_FLOAT_EQ(m->initAngel, 0);
    before = m->transform->Position();
    Frame();
    step = m->transform->Position() - before;
    // A dot product above 0.9999 allows less than one degree of error. The target now stands 10
    // units to the side, so following it would miss this limit clearly.
    EXPECT_GT(glm::dot(glm::normalize(step), glm::normalize(aim - before)), 0.9999f) << "to the old point";
    EXPECT_NEAR(glm::length(step), 20.0f / 30, 1e-3f);
    // The target goes (at once, outside a frame): the missile goes with the next frame.
    scene->Player_Set.clear();
    scene->player_controller = nullptr;
    world->Destroy(player->game_object);
    EXPECT_TRUE(held);
    Frame();
    EXPECT_FALSE(held);
}

TEST_F(SharkTest, AMissileHurtsTheActorItFirstTouchesAndPassesItsThrowerAndOtherProjectiles) {
    SharkController* shark = Shark();
    ASSERT_TRUE(shark);
    NotingPlayer* player = Player({0, 0, 40});
    // Builds a missile with the values a launch would give it, but 20 units up and away from
    // everything, so the only contacts are those the test reports by hand.
    auto make = [&] {
        engine::GameObject* g = world->Instantiate(shark->Accessory()[2], Vector3(0, 20, 0), Quaternion(1, 0, 0, 0));
        auto* m = g ? g->GetComponent<SharkProjectile>() : nullptr;
        if (m) {
            m->object_controller = shark;
            m->damage = 7;
            m->target_trans = player->transform;
            m->targetPos = Vector3(0, 20, 50);
        }
        return m;
    };
    enemies_test::ProbeEnemy* other_enemy = MakeProbe({6, 0, 6}, false);
    engine::GameObject* wall = Wall({20, 1, 20}, {1, 2, 1});
    engine::GameObject* bare = world->CreateObject("BarePlayerLayer");
    bare->SetLayer(PhysicsLayer::PLAYER);
    struct Case {
        const char* what;
        engine::GameObject* touched;
        bool spent;
    } passes[] = {
        {"its thrower", shark->game_object, false},
        {"a part of its thrower", shark->shark_fish.Get(), false},
        {"another missile", nullptr, false},
        {"a wall", wall, true},
        {"a player-layer object that is no actor", bare, true},
    };
    for (const Case& c : passes) {
        SCOPED_TRACE(c.what);
        SharkProjectile* m = make();
        ASSERT_NE(m, nullptr);
        // A null entry in the table stands for another missile, which has to be made fresh for
        // that case.
        SharkProjectile* other = c.touched ? nullptr : make();
        engine::Handle<SharkProjectile> held(m);
        m->OnProjectileCollideEnter(c.touched ? c.touched : other->game_object);
        // Outside a frame a spent missile goes at once.
        EXPECT_EQ(!held || held->IsSpent(), c.spent);
        EXPECT_TRUE(player->hits.empty());
        // The raw pointer is used only while the handle still holds, because a spent missile has
        // already been destroyed.
        if (held) world->DestroyImmediate(m->game_object);
        if (other) world->DestroyImmediate(other->game_object);
    }
    other_enemy->game_object->SetLayer(PhysicsLayer::ENEMY);
    Frame();
    other_enemy->SetState(other_enemy->IDLE_STATE);
    // Sets capacity and current health to 100 in one go, so the hit of 7 must leave 93.
    const float hp = other_enemy->enemy_data.cur_hp = other_enemy->enemy_data.hp_capacity = 100;
    engine::Handle<SharkProjectile> m(make());
    m->OnProjectileCollideEnter(other_enemy->game_object);
    EXPECT_FALSE(m) << "the contact ends it";
    EXPECT_FLOAT_EQ(other_enemy->enemy_data.cur_hp, hp - 7) << "an enemy it touches is hurt";
    m = make();
    m->OnProjectileCollideEnter(player->game_object);
    EXPECT_FALSE(m);
    ASSERT_EQ(player->hits.size(), 1u);
    EXPECT_FLOAT_EQ(player->hits[0].damage, 7);
    EXPECT_EQ(player->hits[0].attacker, shark);
    // One that touches nothing lives its 10 s.
    Frame();
    SharkProjectile* lost = make();
    lost->life = 10;
    // In 10 s at 20 units a second it covers about 200 units, so a point 5000 away can never be
    // reached and only its lifetime can end it.
    lost->targetPos = Vector3(0, 20, 5000);
    engine::Handle<SharkProjectile> held(lost);
    // The two runs bracket the limit: still there after 9.9 s, gone by 10.2 s.
    Run(9.9f);
    EXPECT_TRUE(held);
    Run(0.3f);
    EXPECT_FALSE(held);
}

TEST_F(SharkTest, HurtRollsAndFlinchesFollowTheBossRules) {
    SharkController* shark = Shark();
    ASSERT_TRUE(shark);
    struct Roll {
        int draw;
        const char* last;
        const char* expect;
    } rolls[] = {
        {0, "Zombie_Guter_Trennung_Damage02", "Zombie_Guter_Trennung_Damage01"},
        {1, "Zombie_Guter_Trennung_Damage01", "Zombie_Guter_Trennung_Damage02"},
        {2, "Zombie_Guter_Trennung_Damage02", "Zombie_Guter_Trennung_Damage02"},
        {98, "Zombie_Guter_Trennung_Damage01", "Zombie_Guter_Trennung_Damage01"},
        {97, "Zombie_Guter_Trennung_Damage02", "Zombie_Guter_Trennung_Damage02"},
    };
    // In these rows draw 0 gives the first clip and draw 1 the second, while 2, 97 and 98 keep
    // whichever clip was played last. The last clip is read from ANI_INJURED, so it is set before
    // each roll.
    for (const Roll& r : rolls) {
        SCOPED_TRACE(r.draw);
        shark->ANI_INJURED = r.last;
        EXPECT_EQ(shark->HurtClip(r.draw), r.expect);
    }
    NotingPlayer* player = Player({0, 0, 30});
    // The share is the damage needed for a flinch, 8 percent of full health with the shipped row.
    // Exactly the share is enough, 0.99 of it is not.
    const float capacity = shark->enemy_data.hp_capacity, share = shark->injured_val_percent * capacity;
    struct Hit {
        const char* what;
        EnemyState* state;
        float damage;
        bool flinch;
    } hits[] = {
        {"chasing, enough", shark->CATCHING_STATE, share, true},
        {"chasing, short of it", shark->CATCHING_STATE, share * 0.99f, false},
        {"in a skill", shark->SKILL_MISSILE_STATE, share * 2, false},
        {"idle", shark->IDLE_STATE, share * 2, false},
    };
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.what);
        shark->enemy_data.cur_hp = capacity;
        // The detour through Idle guarantees a change of state, which clears the damage gathered
        // so far. Otherwise the hit of one case would count towards the next.
        shark->SetState(shark->IDLE_STATE);
        shark->SetState(h.state);
        shark->OnHit(h.damage, nullptr, player, shark->centroid(), {0, 1, 0});
        EXPECT_EQ(shark->CurrentStateType() == EnemyStateType::Injured, h.flinch);
        // Health drops by the full damage whether or not the shark flinches.
        EXPECT_FLOAT_EQ(shark->enemy_data.cur_hp, capacity - h.damage);
    }
    // Two hits in one chase add up; a change of state starts again.
    shark->SetState(shark->IDLE_STATE);
    shark->SetState(shark->CATCHING_STATE);
    // Each hit is 0.6 of the share and too small alone. The second brings the sum to 1.2 and
    // causes the flinch.
    shark->OnHit(share * 0.6f, nullptr, player, shark->centroid(), {0, 1, 0});
    EXPECT_EQ(shark->CurrentStateType(), EnemyStateType::Catching);
    shark->OnHit(share * 0.6f, nullptr, player, shark->centroid(), {0, 1, 0});
    EXPECT_EQ(shark->CurrentStateType(), EnemyStateType::Injured);
}

TEST_F(SharkTest, TheRageRoarsOnceTheAuraStaysAndADeathCountsTheShark) {
    SharkController* shark = Shark();
    ASSERT_TRUE(shark);
    NotingPlayer* player = Player({0, 0, 25});
    shark->enemy_data.cur_hp = shark->enemy_data.hp_capacity * 0.5f;
    EXPECT_EQ(ChoiceAt(shark, player, 25), EnemyStateType::HalfHp);
    EXPECT_TRUE(shark->eff_bellow_obj->ActiveSelf());
    EXPECT_TRUE(shark->eff_angry_obj->ActiveSelf());
    EXPECT_TRUE(scene->is_play_cg);
    // Hurt during the rage, but no flinch.
    const float hp = shark->enemy_data.cur_hp;
    // A fifth of full health is far more than the 8 percent share, so only the rage itself can
    // hold the flinch back.
    shark->OnHit(shark->enemy_data.hp_capacity * 0.2f, nullptr, player, shark->centroid(), {0, 1, 0});
    EXPECT_LT(shark->enemy_data.cur_hp, hp);
    EXPECT_EQ(shark->CurrentStateType(), EnemyStateType::HalfHp);
    // Bounded to 200 frames, a little under 7 s, so a rage that never ends is caught by the checks
    // below.
    for (int i = 0; i < 200 && shark->CurrentStateType() == EnemyStateType::HalfHp; ++i) Frame();
    EXPECT_TRUE(boss_rules::RagePlayed(*shark));
    EXPECT_FALSE(shark->eff_bellow_obj->ActiveSelf()) << "the roar ends with the rage";
    EXPECT_TRUE(shark->eff_angry_obj->ActiveSelf()) << "the aura goes on";
    // Health is now about 30 percent, still under half, so only the record of the rage having been
    // played keeps it from starting again.
    EXPECT_NE(ChoiceAt(shark, player, 25), EnemyStateType::HalfHp);

    // A handle is needed because the shark is destroyed later in the test. It can be asked whether
    // the object still exists, which a raw pointer cannot.
    engine::Handle<SharkController> held(shark);
    shark->SetState(shark->IDLE_STATE);
    // One point more than the health left, so the hit is certain to kill.
    shark->OnHit(shark->enemy_data.cur_hp + 1, nullptr, player, shark->centroid(), {0, 1, 0});
    EXPECT_EQ(shark->CurrentStateType(), EnemyStateType::Dead);
    EXPECT_EQ(scene->enemy_death_info_set[EnemyType::E_SHARK], 1);
    EXPECT_FALSE(shark->eff_angry_obj->ActiveSelf());
    const float dead_hp = shark->enemy_data.cur_hp;
    shark->OnHit(10, nullptr, player, shark->centroid(), {0, 1, 0});
    EXPECT_FLOAT_EQ(shark->enemy_data.cur_hp, dead_hp) << "a hit on the dead is dropped";
    // Together with the 0.4 s below, this brackets the removal: still present at 2.8 s, gone by
    // 3.2 s.
    Run(2.8f);
    EXPECT_TRUE(held);
    EXPECT_FALSE(shark->shark_fish->ActiveSelf()) << "the death clip drops the weapon";
    Run(0.4f);
    EXPECT_FALSE(held) << "removed 3 s after its death";
}

TEST_F(SharkTest, ADeathUnderGroundBringsTheBodyBack) {
    UseArena();
    SharkController* shark = Shark({-5, 0, -6});
    ASSERT_TRUE(shark);
    NotingPlayer* player = Player({-5, 0, 4});
    shark->target_player = player;
    shark->SetState(shark->SKILL_DIVE_STATE);
    auto* dive = dynamic_cast<SharkDive*>(shark->SKILL_DIVE_STATE);
    // Waits until the dive has reached its step under ground. The assert after the loop stops the
    // test if 100 frames were not enough.
    for (int i = 0; i < 100 && dive->skill_stpe != 1; ++i) Frame();
    ASSERT_EQ(dive->skill_stpe, 1);
    ASSERT_TRUE(shark->shark_fin->ActiveSelf());
    // Kills the shark without any hit, in the middle of a skill that cannot finish. No frame runs
    // before the checks below, so fin, parts, effect and speed must all be put right within this
    // call, or the corpse would stay hidden.
    shark->OnMissionOverDead(player, shark->centroid(), {0, 1, 0});
    EXPECT_EQ(shark->CurrentStateType(), EnemyStateType::Dead);
    EXPECT_FALSE(shark->shark_fin->ActiveSelf());
    for (const auto& part : shark->rend_obj_list) EXPECT_TRUE(part->ActiveSelf());
    EXPECT_FALSE(shark->diving_eff_obj->ActiveSelf());
    EXPECT_NEAR(shark->nav_pather->GetSpeed(), shark->enemy_data.move_speed, 1e-3f);
}

} // namespace
} // namespace bosses_test
