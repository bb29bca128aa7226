// The wrestler from his shipped template and table row: the set-up, the choice of state, the
// pulses of the roar and the whirlwind, the rush with its jump, the flinch and the entrance.
#include <cmath>
#include <memory>
#include <vector>

#include "bosses/haoke/HaokeRushTriger.h"
#include "bosses/wrestler/WrestlerStates.h"
#include "audio/GameAudioBehaviours.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "tests/bosses/ChargeBossSupport.h"

namespace charge_boss_test {
namespace {

using engine::Vector3;

// Adds nothing to the shared world. Each test spawns its own boss and sets every value it depends
// on, since the boss's fields are public to the scripted class and keep whatever the last step
// left in them.
class WrestlerTest : public ChargeBossWorld {};

TEST_F(WrestlerTest, SetUpFindsTheShippedPartsAndReadsTheRow) {
    ScriptedWrestler* w = Spawn<ScriptedWrestler>(EnemyType::E_WRESTLER); // the log watcher fails on any missing part
    ASSERT_TRUE(w);
    EXPECT_EQ(w->CurrentStateType(), EnemyStateType::Show);
    EXPECT_EQ(w->ANI_SHOW, "Zombie_Wrestler_Show01");
    EXPECT_EQ(w->ANI_HALF_HP, "Zombie_Wrestler_Bellow01");
    ASSERT_TRUE(w->rush_triger);
    EXPECT_FALSE(w->rush_triger->enable_triger);
    // The list holds the addresses of the three fields, so each turn reads the boss's own field.
    // All three must have the same type, or the braced list can't be deduced.
    for (auto* e : {&w->eff_wind, &w->eff_jump, &w->eff_angry_obj}) {
        ASSERT_TRUE(*e);
        EXPECT_FALSE((*e)->ActiveSelf()) << (*e)->name << " hidden at set-up";
    }
    ASSERT_TRUE(w->eff_bellow_obj);
    EXPECT_TRUE(w->eff_wind->GetComponent<EffectAudioBehaviour>()) << "the whirlwind carries its sound";
    // The shipped row.
    EXPECT_FLOAT_EQ(w->rush_range, 15);
    EXPECT_FLOAT_EQ(w->rush_range_min, 5);
    EXPECT_FLOAT_EQ(w->rush_time, 2.5f);
    EXPECT_FLOAT_EQ(w->rush_jump_range, 6);
    EXPECT_FLOAT_EQ(w->rush_jump_range_min, 2);
    EXPECT_FLOAT_EQ(w->wind_range, 6);
    EXPECT_FLOAT_EQ(w->wind_time, 4);
    EXPECT_FLOAT_EQ(w->bellow_dgm_range, 6);
    EXPECT_FLOAT_EQ(w->bellow_time, 2);
    EXPECT_FLOAT_EQ(w->injured_val_percent, 0.08f);
    EXPECT_FLOAT_EQ(w->wind_dgm_range, 3) << "no key sets the whirlwind's radius";
    // The three skills start ready. A test that wants one particular skill therefore has to switch
    // the others off itself.
    EXPECT_TRUE(w->rush_enable && w->wind_enable && w->bellow_enable);
    ASSERT_EQ(w->Accessory().size(), 2u);
    EXPECT_TRUE(w->ground_stone1 && w->ground_stone2) << "no delay outside a boss show";
}

// On purpose: the set-up logs one line per key the row lacks (eighteen "no ... in the enemy row").
TEST_F(WrestlerTest, ARowWithoutExtraValuesKeepsTheDefaultsAndLogsEachKey) {
    // Works on a copy of the row, so that dropping the extra values leaves the shipped row as it
    // was. The copy has to be put in the table before the spawn, because the set-up reads it
    // there.
    auto row = std::make_shared<EnemyConfig>(*config->EnemyConfig_Set.Find(EnemyType::E_WRESTLER)->get());
    row->Ex_conf.reset();
    config->EnemyConfig_Set.Set(EnemyType::E_WRESTLER, row);
    // Has to exist before the spawn, as the lines it counts are logged while the boss sets himself
    // up.
    testing_support::ExpectLogError missing("in the enemy row of Wrestler");
    ScriptedWrestler* w = Spawn<ScriptedWrestler>(EnemyType::E_WRESTLER);
    ASSERT_TRUE(w);
    EXPECT_EQ(missing.Count(), 18);
    // With both ends at 10 the default rush band is a single point: he rushes at exactly 10 and
    // neither nearer nor farther. The "ranges 10 and 10" rows of the next test walk through that
    // case.
    EXPECT_FLOAT_EQ(w->rush_range, 10);
    EXPECT_FLOAT_EQ(w->rush_range_min, 10);
    EXPECT_FLOAT_EQ(w->rush_time, 1);
    // A whirlwind of 0 s still gives one pulse; the pulse clock test below covers it.
    EXPECT_FLOAT_EQ(w->wind_time, 0);
    EXPECT_FLOAT_EQ(w->bellow_dgm_range, 3);
}

// The order of the checks is rage, roar, rush, whirlwind, chase. Both ends of the rush band and
// the end of the whirlwind range count as inside. At 4.99 the band from 5 to 15 is missed but the
// whirlwind's 6 is met; at 9.99 with a band of 10 to 10 both are missed, which leaves the chase.
TEST_F(WrestlerTest, TheChoiceTakesTheRoarWheneverReadyThenTheRushThenTheWhirlwind) {
    ScriptedWrestler* w = Wrestler();
    ASSERT_TRUE(w);
    TouchPlayer* player = Player({0, 0, 5});
    // hp is a share of the full health, not points. The three flags say which skills are ready,
    // and rush_min and rush_max replace the band read from the table row.
    struct Case {
        const char* what;
        float distance, hp;
        bool raged, bellow, rush, wind;
        float rush_min, rush_max;
        EnemyStateType expect;
    } cases[] = {
        {"exactly half, not raged: the rage", 5, 0.5f, false, true, true, true, 5, 15, EnemyStateType::HalfHp},
        {"roar ready, far off", 40, 1, true, true, true, true, 5, 15, EnemyStateType::WrestlerBellow},
        {"roar ready, close", 1, 1, true, true, true, true, 5, 15, EnemyStateType::WrestlerBellow},
        {"in the rush band", 8, 1, true, false, true, true, 5, 15, EnemyStateType::WrestlerRush},
        {"at the rush band's ends", 15, 1, true, false, true, true, 5, 15, EnemyStateType::WrestlerRush},
        {"closer than the band: the whirlwind", 4.99f, 1, true, false, true, true, 5, 15, EnemyStateType::WrestlerWind},
        {"farther than the band: chase", 15.01f, 1, true, false, true, true, 5, 15, EnemyStateType::Catching},
        {"ranges 10 and 10, exactly 10: the rush", 10, 1, true, false, true, true, 10, 10, EnemyStateType::WrestlerRush},
        {"ranges 10 and 10, at 9.99: no rush, beyond the whirlwind", 9.99f, 1, true, false, true, true, 10, 10, EnemyStateType::Catching},
        {"ranges 10 and 10, close: the whirlwind", 5.99f, 1, true, false, true, true, 10, 10, EnemyStateType::WrestlerWind},
        {"ranges 10 and 10, at 10.01: chase", 10.01f, 1, true, false, true, true, 10, 10, EnemyStateType::Catching},
        {"at the whirlwind range", 6, 1, true, false, false, true, 5, 15, EnemyStateType::WrestlerWind},
        {"nothing ready: chase", 3, 1, true, false, false, false, 5, 15, EnemyStateType::Catching},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boss_rules::RageOf(*w)->IsPlayed = c.raged;
        w->enemy_data.cur_hp = w->enemy_data.hp_capacity * c.hp;
        // Entering a skill clears its ready flag, so a flag left over from the row before can't be
        // relied on. All three are written again for each row.
        w->bellow_enable = c.bellow;
        w->rush_enable = c.rush;
        w->wind_enable = c.wind;
        w->rush_range_min = c.rush_min;
        w->rush_range = c.rush_max;
        EXPECT_EQ(ChoiceAt(w, player, c.distance), c.expect);
        // Leaves the chosen state, so that the next row's choice starts from idle too.
        w->SetState(w->IDLE_STATE);
    }
    // Behind a wall: the roar all the same, never the rush or the whirlwind.
    Wall({0, 1.5f, 3}, {6, 3, 0.3f});
    w->bellow_enable = true;
    EXPECT_EQ(ChoiceAt(w, player, 5), EnemyStateType::WrestlerBellow);
    w->SetState(w->IDLE_STATE);
    w->bellow_enable = false;
    // At a distance of 5 both the rush (5 to 15) and the whirlwind (up to 6) would be allowed, so
    // only the wall can account for the chase expected below.
    w->rush_enable = w->wind_enable = true;
    w->rush_range_min = 5;
    EXPECT_EQ(ChoiceAt(w, player, 5), EnemyStateType::Catching);
}

TEST_F(WrestlerTest, WithoutATargetTheRageWaits) {
    ScriptedWrestler* w = Wrestler();
    ASSERT_TRUE(w);
    // Well under the half that calls for the rage, so the missing target is the one thing that
    // holds it back.
    w->enemy_data.cur_hp = w->enemy_data.hp_capacity * 0.3f;
    w->target_player = nullptr;
    w->DetermineNormalState();
    EXPECT_EQ(w->CurrentStateType(), EnemyStateType::Idle);
}

// Who a pulse reaches and for how much: the players' side strictly within the radius and in
// sight; in the whirlwind guardians and converted enemies take the bare attack damage.
TEST_F(WrestlerTest, APulseHurtsTheTablesByTheDamageTableStrictlyInsideItsRadius) {
    ScriptedWrestler* w = Wrestler();
    ASSERT_TRUE(w);
    // The ratios are 0.5 and 2 so that the three possible results differ: half the attack damage,
    // the bare damage and double. A ratio of 1 would hide whether it had been applied at all.
    w->wind_dmg_ratio = 0.5f;
    w->bellow_dmg_ratio = 2;
    // The same radius as the whirlwind's 3, so one set of positions serves both skills.
    w->bellow_dgm_range = 3;
    // Centroids 1 up for the candidates, 1.6 for the boss: the candidates stand 0.6 higher.
    TouchPlayer* player = Player({1.5f, 0.6f, 0});
    TouchNpc* npc = Candidate<TouchNpc>({-1.5f, 0.6f, 0});
    TouchGuardian* guardian = Candidate<TouchGuardian>({0, 0.6f, 1.5f});
    TouchEnemy* converted = Candidate<TouchEnemy>({0, 0.6f, -1.5f});
    // With the centroids level, the distance is the horizontal one alone: exactly 3 here, which
    // must miss, against 2.99 for the next player, which must hit.
    TouchPlayer* at_edge = Player({3, 0.6f, 0}, 2);
    TouchPlayer* inside = Player({0, 0.6f, 2.99f}, 3);
    // About 2.83 away, so within the radius: only the wall on the diagonal between them can spare
    // him.
    TouchPlayer* hidden = Player({-2, 0.6f, -2}, 4);
    Wall({-1.2f, 1.5f, -1.2f}, {1.5f, 3, 0.2f});
    // These three are entered in the scene's sets by hand. The converted enemy needs both its flag
    // and its place in the set of converted enemies.
    scene->NPC_Set[0] = npc;
    scene->GuardianForce_Set[0] = guardian;
    converted->is_enchant = true;
    scene->Enemy_Enchant_Set[70] = converted;
    const float dv = w->enemy_data.damage_val;
    const Vector3 up(0, 1, 0), none(0);
    struct Case {
        const char* what;
        EnemyState* state;
        float player, npc, guardian, converted;
        // Only the converted enemy's normal has a column, as it is the one that changes: zero in
        // the whirlwind, up in the roar. The player and the guardian get up from both.
        Vector3 converted_normal;
    } cases[] = {
        {"whirlwind", w->SKILL_WIND_STATE, dv * 0.5f, dv * 0.5f, dv, dv, none},
        {"roar", w->SKILL_BELLOW_STATE, dv * 2, dv * 2, dv * 2, dv * 2, up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hits pile up in each target's list, so they are emptied before the pulse; otherwise the
        // counts of one below would include the skill before.
        for (auto* p : {player, at_edge, inside, hidden}) p->hits.clear();
        npc->hits.clear();
        guardian->hits.clear();
        converted->hits.clear();
        // Set directly and not through SetState, so the skill's entry doesn't run and CheckHit
        // gives exactly one pulse.
        w->enemyState = c.state; // the pulse only asks which state runs
        w->CheckHit();
        ASSERT_EQ(player->hits.size(), 1u);
        EXPECT_FLOAT_EQ(player->hits[0].damage, c.player);
        EXPECT_EQ(player->hits[0].normal, up);
        EXPECT_EQ(player->hits[0].attacker, w);
        EXPECT_EQ(player->hits[0].point, player->centroid());
        ASSERT_EQ(npc->hits.size(), 1u);
        EXPECT_FLOAT_EQ(npc->hits[0].damage, c.npc);
        ASSERT_EQ(guardian->hits.size(), 1u);
        EXPECT_FLOAT_EQ(guardian->hits[0].damage, c.guardian);
        EXPECT_EQ(guardian->hits[0].normal, up);
        ASSERT_EQ(converted->hits.size(), 1u);
        EXPECT_FLOAT_EQ(converted->hits[0].damage, c.converted);
        EXPECT_EQ(converted->hits[0].normal, c.converted_normal);
        EXPECT_TRUE(at_edge->hits.empty()) << "exactly at the radius";
        EXPECT_EQ(inside->hits.size(), 1u);
        EXPECT_TRUE(hidden->hits.empty()) << "behind the wall";
    }
    // Any other state: no pulse.
    w->enemyState = w->IDLE_STATE;
    player->hits.clear();
    w->CheckHit();
    EXPECT_TRUE(player->hits.empty());
    // The whirlwind's radius is its own whatever the roar's is.
    w->bellow_dgm_range = 10;
    w->enemyState = w->SKILL_WIND_STATE;
    w->CheckHit();
    EXPECT_TRUE(at_edge->hits.empty());
    // The target at 3 is now well inside the roar's 10. A count of exactly one also shows that the
    // whirlwind just before added nothing.
    w->enemyState = w->SKILL_BELLOW_STATE;
    w->CheckHit();
    EXPECT_EQ(at_edge->hits.size(), 1u);
    // Back to idle, so that the boss isn't left in a skill he never properly entered.
    w->enemyState = w->IDLE_STATE;
}

// The pulse clock: the first pulse in the first loop frame, then one each 0.3 s or more, the
// time beyond dropped; the loop lasts wind_time (a whirlwind of 0 leaves after one pulse).
TEST_F(WrestlerTest, PulsesComeFromTheFirstLoopFrameEveryThreeTenths) {
    struct Case {
        const char* what;
        bool wind;
        float loop;
    } cases[] = {{"whirlwind of 1 s", true, 1}, {"roar of 1 s", false, 1}, {"whirlwind of 0 s", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWrestler* w = Wrestler();
        ASSERT_TRUE(w);
        TouchPlayer* player = Player({1, 0.6f, 0});
        w->target_player = player;
        w->wind_time = w->bellow_time = c.loop;
        auto* wind = dynamic_cast<WrestlerWind*>(w->SKILL_WIND_STATE);
        auto* bellow = dynamic_cast<WrestlerBellow*>(w->SKILL_BELLOW_STATE);
        ASSERT_TRUE(wind && bellow);
        EnemyState* skill = c.wind ? w->SKILL_WIND_STATE : w->SKILL_BELLOW_STATE;
        w->SetState(skill);
        EXPECT_FALSE(c.wind ? w->wind_enable : w->bellow_enable);
        // Has to come after SetState and the check on the flag. With nothing ready, the end of the
        // skill can't lead straight into another one whose pulses would be counted here.
        w->wind_enable = w->rush_enable = w->bellow_enable = false; // nothing else after it
        // The two states are separate types, so the step is read through this helper. Step 0 comes
        // before the loop and step 1 is the loop itself.
        auto step = [&] { return c.wind ? wind->skill_stpe : bellow->skill_stpe; };
        std::vector<int> pulse_frames;
        int first_loop = -1, loop_frames = 0;
        // The limit of 200 frames keeps a skill that never ends from hanging the test; the check
        // after the loop then reports it.
        for (int i = 0; i < 200 && w->enemyState == skill; ++i) {
            const size_t before = player->hits.size();
            // Read before the frame runs, so it names the step that this frame works on, while
            // step() afterwards gives the one it ended in.
            const int was = step();
            Frame();
            if (was == 0 && step() >= 1 && first_loop < 0) first_loop = i;
            if (was == 1) ++loop_frames;
            if (player->hits.size() > before) pulse_frames.push_back(i);
            if (c.wind && step() == 1) {
                EXPECT_TRUE(w->eff_wind->ActiveSelf());
            }
        }
        EXPECT_NE(w->enemyState, skill);
        ASSERT_FALSE(pulse_frames.empty());
        // first_loop is the frame that switches to the loop, and the loop's own work starts one
        // frame later. If the switch falls in frame 20, the pulses of a 1 s loop come in frames
        // 21, 30, 39 and 48.
        EXPECT_EQ(pulse_frames[0], first_loop + 1) << "the first loop frame pulses";
        if (c.loop == 0) {
            EXPECT_EQ(pulse_frames.size(), 1u);
            EXPECT_EQ(loop_frames, 1);
        } else {
            // 30 frames of loop: pulses at frames 0, 9, 18, 27 of it (9 frames reach 0.3 s).
            ASSERT_EQ(pulse_frames.size(), 4u);
            for (size_t k = 1; k < pulse_frames.size(); ++k) EXPECT_EQ(pulse_frames[k] - pulse_frames[k - 1], 9);
        }
        if (c.wind) {
            EXPECT_FALSE(w->eff_wind->ActiveSelf()) << "the effect goes with the loop";
        }
        // The scene lets go of the player before he is destroyed, so the frame below doesn't meet
        // a dead pointer. The next row then starts with a new boss and a new player.
        scene->Player_Set.clear();
        scene->player_controller = nullptr;
        world->DestroyImmediate(player->game_object);
        world->DestroyImmediate(w->game_object);
        Frame();
    }
}

// The run ends at once for a target too close in sight, and goes on to rush_time for one too
// close behind cover; no jump either way.
TEST_F(WrestlerTest, ATooCloseTargetEndsTheRunUnlessItIsBehindCover) {
    struct Case {
        const char* what;
        bool cover;
    } cases[] = {{"in sight", false}, {"behind cover", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWrestler* w = Wrestler();
        ASSERT_TRUE(w);
        // At 1.5 he is nearer than the least jump distance of 2, so the run can't turn into a
        // jump.
        TouchPlayer* player = Player({0, 0, 1.5f});
        engine::GameObject* wall = c.cover ? Wall({0, 1.5f, 0.9f}, {4, 3, 0.2f}) : nullptr;
        w->target_player = player;
        auto* rush = dynamic_cast<WrestlerRush*>(w->SKILL_RUSH_STATE);
        ASSERT_NE(rush, nullptr);
        w->SetState(w->SKILL_RUSH_STATE);
        // Nothing else is ready when the rush ends, so no other skill follows it.
        w->wind_enable = w->bellow_enable = false;
        double run_start = -1, run_end = -1;
        bool jumped = false, armed = false;
        for (int i = 0; i < 300 && w->CurrentStateType() == EnemyStateType::WrestlerRush; ++i) {
            Frame();
            // Taken at the end of the frame that enters the run, so the measured time leaves out
            // whatever comes before it.
            if (rush->skill_stpe == 1 && run_start < 0) run_start = engine::Time::ScaledTime();
            armed = armed || w->rush_triger->enable_triger;
            jumped = jumped || rush->skill_stpe >= 2;
        }
        run_end = engine::Time::ScaledTime();
        EXPECT_FALSE(jumped);
        EXPECT_NE(w->CurrentStateType(), EnemyStateType::WrestlerRush);
        EXPECT_FALSE(w->rush_triger->enable_triger) << "disarmed at the exit";
        const double ran = run_end - run_start;
        if (c.cover) {
            EXPECT_TRUE(armed);
            // The tolerance of 0.05 s is one and a half frames at 30 frames per second, as the end
            // can only fall on a frame.
            EXPECT_NEAR(ran, w->rush_time, 0.05);
        } else {
            // One frame is about 0.033 s, so the limit allows a single run frame and no second
            // one.
            EXPECT_LT(ran, 0.05) << "the first run frame ends it";
        }
        scene->Player_Set.clear();
        scene->player_controller = nullptr;
        world->DestroyImmediate(player->game_object);
        if (wall) world->DestroyImmediate(wall);
        world->DestroyImmediate(w->game_object);
        Frame();
    }
}

// The jump flies at 10 units per second along the line and lands 1 unit short of the point the
// target stood on when the jump was decided, after (D - 1) / 10 s; at 1 unit or closer it makes
// no flight at all.
TEST_F(WrestlerTest, TheJumpLandsOneUnitShortAfterItsFlightTime) {
    ScriptedWrestler* w = Wrestler();
    ASSERT_TRUE(w);
    TouchPlayer* player = Player({0, 0, 5});
    w->target_player = player;
    for (float distance : {6.0f, 3.0f}) {
        SCOPED_TRACE(distance);
        w->transform->SetPosition({0, 0, 0});
        player->transform->SetPosition({0, 0, distance});
        // Fixes the landing point while the target is still straight ahead. The step aside on the
        // next line must not bend the flight.
        w->ResetRushJumpTarget();
        player->transform->SetPosition({3, 0, distance}); // moves away after the decision
        const float t = w->OnStartJump();
        // From 6 units the flight takes 0.5 s, from 3 units 0.2 s.
        EXPECT_FLOAT_EQ(t, (distance - 1) / 10);
        EXPECT_TRUE(w->eff_jump->ActiveSelf());
        float top = 0, flown = 0;
        int frames = 0;
        // Steps much finer than a game frame, passed in by hand, so that the sampled top of the
        // arc lies close to the true one.
        const float dt = 1.0f / 300;
        // The small allowance lets the last step run even when the summed steps come out a hair
        // above t. The flight is stopped just at its end, and the extra update further down
        // carries it past.
        while (flown + dt <= t + 1e-5f) {
            w->OnRushJumpUpdate(dt);
            flown += dt;
            ++frames;
            top = std::max(top, w->transform->Position().y);
        }
        const Vector3 at = w->transform->Position();
        EXPECT_NEAR(at.y, 0, 0.02f) << "back down on the line";
        EXPECT_NEAR(glm::length(Vector3(0, 0, distance) - at), 1, 0.03f);
        w->OnRushJumpUpdate(dt);
        EXPECT_TRUE(w->CheckJumpAlmostFinish()) << "within 1 unit once the flight time is up";
        // A throw that lasts t rises for t / 2, which gives a height of g * t * t / 8. With a pull
        // of 10 and t = 0.5 that is 0.3125. Gravity points down, hence the minus sign.
        EXPECT_NEAR(top, -0.125f * engine::Physics::Gravity().y * t * t, 0.02f) << "the height of a throw up of t";
        w->OnStopJump();
        EXPECT_FALSE(w->eff_jump->ActiveSelf());
    }
    // At 1 unit the formula gives 0, at 0.5 it would give -0.05 s, and at 0 there isn't even a
    // direction to fly in. All three must come out as no flight.
    for (float distance : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(distance);
        w->transform->SetPosition({2, 0, 2});
        w->rush_jump_target = Vector3(2, 0, 2 + distance);
        EXPECT_FLOAT_EQ(w->OnStartJump(), 0);
        EXPECT_EQ(w->launch_speed, Vector3(0));
        // Further updates must not let gravity pull him down or carry him along when there is no
        // flight.
        for (int i = 0; i < 10; ++i) w->OnRushJumpUpdate(1.0f / 30);
        EXPECT_EQ(w->transform->Position(), Vector3(2, 0, 2)) << "he lands where he stands";
        w->OnStopJump();
    }
}

// The whole rush: the run at the target, the take-off, the flight and the landing, with the
// trigger armed throughout; the boss does not move during the take-off and the landing.
TEST_F(WrestlerTest, ARushRunsJumpsAndLandsThenGoesIdle) {
    UseArena();
    // Ten units from the player and so beyond the jump range of 6: he has to run before he can
    // take off.
    ScriptedWrestler* w = Wrestler({4, 0, -7});
    ASSERT_TRUE(w);
    TouchPlayer* player = Player({4, 0, 3});
    w->target_player = player;
    // The rush is entered directly and not through the choice, so the target and the path are set
    // here by hand.
    w->nav_pather->SetTarget(player->transform);
    auto* rush = dynamic_cast<WrestlerRush*>(w->SKILL_RUSH_STATE);
    ASSERT_NE(rush, nullptr);
    w->SetState(w->SKILL_RUSH_STATE);
    w->wind_enable = w->bellow_enable = false;
    std::vector<int> steps;
    Vector3 takeoff_at(0), landing_at(0);
    bool disarmed_while_running = false, still_in_takeoff = true;
    for (int i = 0; i < 30 * 10 && w->CurrentStateType() == EnemyStateType::WrestlerRush; ++i) {
        const Vector3 before = w->transform->Position();
        const int was = rush->skill_stpe;
        Frame();
        // Notes a step only when it changes, so the list shows the order of the steps and not how
        // long each took.
        if (steps.empty() || steps.back() != rush->skill_stpe) steps.push_back(rush->skill_stpe);
        // The frame that leaves the rush also disarms the trigger, so it must not count as
        // disarmed while running.
        if (rush->skill_stpe >= 1 && w->CurrentStateType() == EnemyStateType::WrestlerRush)
            disarmed_while_running = disarmed_while_running || !w->rush_triger->enable_triger;
        // Only frames that both begin and end in the take-off count, as the one that passes to the
        // flight may already move him.
        if (was == 2 && rush->skill_stpe == 2)
            still_in_takeoff = still_in_takeoff && glm::length(w->transform->Position() - before) < 1e-4f;
        // Overwritten in each frame of the take-off, so it ends as the place he left the ground
        // from.
        if (was == 2) takeoff_at = before;
        if (rush->skill_stpe == 5 || rush->skill_stpe == 4) landing_at = w->transform->Position();
    }
    EXPECT_NE(w->CurrentStateType(), EnemyStateType::WrestlerRush);
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 4), (std::vector<int>{0, 1, 2, 3}));
    // Step 4 may begin and end within one frame, in which case 5 is the first one seen after the
    // flight.
    EXPECT_TRUE(steps[4] == 4 || steps[4] == 5) << steps[4];
    EXPECT_FALSE(disarmed_while_running);
    EXPECT_FALSE(w->rush_triger->enable_triger);
    EXPECT_TRUE(still_in_takeoff) << "he stands still for the take-off clip";
    EXPECT_EQ(w->rush_jump_target, player->transform->Position());
    // At 10 units per second one frame covers about 0.33, so the landing can be off by that much,
    // unlike in the finely stepped test above.
    EXPECT_NEAR(glm::length(landing_at - w->rush_jump_target), 1, 0.4f);
    EXPECT_LT(glm::length(takeoff_at - w->rush_jump_target), w->rush_jump_range + 0.01f);
    // The shipped body trigger met the player he landed on.
    ASSERT_FALSE(player->hits.empty());
    EXPECT_FLOAT_EQ(player->hits[0].damage, w->enemy_data.damage_val * w->rush_dmg_ratio);
}

TEST_F(WrestlerTest, AChaseThatCostsEnoughFlinchesWithOneOfThreeClips) {
    ScriptedWrestler* w = Wrestler();
    ASSERT_TRUE(w);
    TouchPlayer* player = Player({0, 0, 9});
    // With the shipped 0.08 this is 8% of the full health.
    const float enough = w->enemy_data.hp_capacity * w->injured_val_percent;
    struct Case {
        int draw;
        const char* clip;
    } cases[] = {{0, "Zombie_Wrestler_Damage01"}, {1, "Zombie_Wrestler_Damage02"}, {2, "Zombie_Wrestler_Damage03"},
                 {99, "Zombie_Wrestler_Damage01"}, {97, "Zombie_Wrestler_Damage02"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        // Each row costs 8% of the health, which would add up to 40% over the five. Filling it up
        // before the chase starts gives each row the same beginning.
        w->enemy_data.cur_hp = w->enemy_data.hp_capacity;
        // Passing through idle makes this a new chase, so the damage of the row before doesn't
        // count towards the flinch.
        w->SetState(w->IDLE_STATE);
        w->SetState(w->CATCHING_STATE);
        w->clip_draws = {c.draw};
        // First 7.2% of the health, which isn't enough, then 0.8% more, which reaches the 8%. The
        // damage adds up over the chase; no single blow has to be large enough.
        w->OnHit(enough * 0.9f, nullptr, player, w->centroid(), {0, 1, 0});
        EXPECT_EQ(w->CurrentStateType(), EnemyStateType::Catching);
        w->OnHit(enough * 0.1f, nullptr, player, w->centroid(), {0, 1, 0});
        EXPECT_EQ(w->CurrentStateType(), EnemyStateType::Injured);
        EXPECT_EQ(w->ANI_INJURED, c.clip);
    }
    // In a skill the same blow flinches nothing, though it hurts.
    w->SetState(w->IDLE_STATE);
    w->SetState(w->SKILL_BELLOW_STATE);
    const float hp = w->enemy_data.cur_hp;
    w->OnHit(enough * 2, nullptr, player, w->centroid(), {0, 1, 0});
    EXPECT_EQ(w->CurrentStateType(), EnemyStateType::WrestlerBellow);
    EXPECT_FLOAT_EQ(w->enemy_data.cur_hp, hp - enough * 2);
}

// The mission's boss takes its show clip from the show camera, its rocks' clip with it, and
// brings the rocks out after the show's delay.
TEST_F(WrestlerTest, TheShowCameraPicksTheShowTheRockClipAndTheRockDelay) {
    scene->hp_bar_ref = "Prefabs/UI/EnemyHpBar";
    // The last two rows show the fallback: another boss's camera, or the right camera on a
    // wrestler who isn't the boss, leaves the first show clip, the plain rock clip and no delay.
    struct Case {
        const char* camera;
        bool boss;
        const char* show;
        const char* stones;
        float delay;
    } cases[] = {
        {"Wrestler_Camera_Show01", true, "Zombie_Wrestler_Show01", "Zombie_FatCook01", 0.4f},
        {"Wrestler_Camera_Show02", true, "Zombie_Wrestler_Show02", "01", 1.8f},
        {"Haoke_Camera_Show01", true, "Zombie_Wrestler_Show01", "01", 0},
        {"Wrestler_Camera_Show02", false, "Zombie_Wrestler_Show01", "01", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.camera) + (c.boss ? " boss" : " not the boss"));
        // Has to be set before the boss is created, as his show clip is picked from it.
        scene->enable_spawn_ani = c.camera;
        auto* w = dynamic_cast<ScriptedWrestler*>(
            EnemyFactory::CreateEnemyGetEnemyController(EnemyType::E_WRESTLER, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0)));
        ASSERT_TRUE(w);
        // Comes between the creation and the first frame, because the clips checked right after
        // that frame depend on whether he is the boss.
        w->SetBoss(c.boss);
        Frame();
        EXPECT_EQ(w->ANI_SHOW, c.show);
        EXPECT_EQ(w->stone_ani1, c.stones);
        EXPECT_EQ(w->is_hp_bar_inited, c.boss);
        if (c.delay > 0) {
            // Together with the frame above, about 0.33 s have passed for a delay of 0.4, so the
            // rocks must still be missing. The 0.2 s further down bring it to about 0.53, past the
            // delay.
            Run(c.delay - 0.1f);
            EXPECT_FALSE(w->ground_stone1) << "not before the delay";
        }
        Run(0.2f);
        EXPECT_TRUE(w->ground_stone1) << "out after the delay";
        world->DestroyImmediate(w->game_object);
        Frame();
    }
}

TEST_F(WrestlerTest, TheRageRoarsAndLightsTheAuraUntilDeath) {
    ScriptedWrestler* w = Wrestler();
    ASSERT_TRUE(w);
    TouchPlayer* player = Player({0, 0, 4});
    w->enemy_data.cur_hp = w->enemy_data.hp_capacity * 0.5f;
    EXPECT_EQ(ChoiceAt(w, player, 4), EnemyStateType::HalfHp);
    EXPECT_TRUE(w->eff_angry_obj->ActiveSelf());
    // The roar is judged by whether its particles play, not by whether its object is active.
    auto* roar = w->eff_bellow_obj->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(roar, nullptr);
    EXPECT_TRUE(roar->IsPlaying());
    const float hp = w->enemy_data.cur_hp;
    w->OnHit(10, nullptr, player, w->centroid(), {0, 1, 0});
    EXPECT_FLOAT_EQ(w->enemy_data.cur_hp, hp - 10) << "hurt in the rage, never flinching";
    EXPECT_EQ(w->CurrentStateType(), EnemyStateType::HalfHp);
    // A ready roar comes before every other skill, so it would follow at once and could have the
    // particles playing again at the check below.
    w->bellow_enable = false; // no roar of its own after the rage
    for (int i = 0; i < 200 && w->CurrentStateType() == EnemyStateType::HalfHp; ++i) Frame();
    EXPECT_TRUE(boss_rules::RagePlayed(*w));
    EXPECT_FALSE(roar->IsPlaying()) << "the roar ends with the rage";
    EXPECT_TRUE(w->eff_angry_obj->ActiveSelf()) << "the aura burns on";
    // One point more than he has left, so this single blow kills him.
    w->OnHit(w->enemy_data.cur_hp + 1, nullptr, player, w->centroid(), {0, 1, 0});
    EXPECT_EQ(w->CurrentStateType(), EnemyStateType::Dead);
    EXPECT_FALSE(w->eff_angry_obj->ActiveSelf()) << "and goes out at death";
}

} // namespace
} // namespace charge_boss_test
