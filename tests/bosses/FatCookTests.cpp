// The cook from his shipped template and table row: what the set-up finds and reads, the choice
// of state by distance and health, the rage's once-only turn, the hit intake, the throw of dough
// balls and what a ball does on contact.
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bosses/BossRules.h"
#include "bosses/BossTypes.h"
#include "bosses/fatcook/FatCookController.h"
#include "bosses/fatcook/FatCookStates.h"
#include "bosses/fatcook/MiantuanProjectile.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace bosses_test {

// A player that only notes its hits.
class HitPlayer : public PlayerController {
    ENGINE_COMPONENT(HitPlayer, PlayerController)
public:
    std::vector<float> hits;
    // The base is not called: the player loses no health here, and the tests read the exact damage
    // that was passed.
    void OnHit(float d, WeaponController*, ObjectController*, const engine::Vector3&, const engine::Vector3&) override {
        hits.push_back(d);
    }
};

} // namespace bosses_test

ENGINE_DEFINE_COMPONENT(bosses_test::HitPlayer) {}

namespace bosses_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// A world whose enemy map holds the cook alone. Spawn gives him while his show still plays,
// SpawnStanding waits for the end of the show, and ChoiceAt makes him take a single decision with
// no frame in between.
class FatCookTest : public enemies_test::EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        RegisterBossTypes();
        (void)HitPlayer::StaticType();
        testing_support::FreshSaveDir("fatcook");
        // Both figures are fixed before the table is loaded and before a cook is made, so whatever
        // reads them on the way finds the same values in each test.
        scene->enemy_standard_hp = 100;
        scene->enemy_standard_dps = 10;
        config->LoadEnemyConfig();
        map = scene->game_object->GetComponent<EnemyMap>();
        // The scene may have its map already; a second one is added only when it is missing.
        if (!map) map = scene->game_object->AddComponent<EnemyMap>();
        map->ResetEnemyMapInfo({EnemyType::E_FATCOOK});
    }

    FatCookController* Spawn(const Vector3& at = {0, 0, 0}) {
        auto* cook = dynamic_cast<FatCookController*>(
            EnemyFactory::CreateEnemyGetEnemyController(EnemyType::E_FATCOOK, at, Quaternion(1, 0, 0, 0)));
        // The cast gives null for a missing cook as well as for one of another class. The failure
        // noted here does not stop the test, so callers still have to assert the pointer.
        if (!cook) ADD_FAILURE() << "no cook";
        // The set-up happens on the first frame; before it the parts and the row's values are not
        // there to be checked.
        Frame();
        return cook;
    }
    // Out of the show, in Idle.
    FatCookController* SpawnStanding(const Vector3& at = {0, 0, 0}) {
        FatCookController* cook = Spawn(at);
        // The limit of 200 frames keeps a show that never ends from hanging the run. In that case
        // the cook comes back still in Show, and no failure is raised here.
        for (int i = 0; i < 200 && cook && cook->CurrentStateType() == EnemyStateType::Show; ++i) Frame();
        return cook;
    }
    HitPlayer* Player(const Vector3& at) {
        engine::GameObject* g = world->CreateObject("Player");
        g->SetLayer(PhysicsLayer::PLAYER);
        g->transform->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(0.6f, 1.8f, 0.6f));
        // Half the height up, so the box reaches from the feet at 0 to 1.8 and the object's
        // position is a point on the floor.
        box->SetCenter(Vector3(0, 0.9f, 0));
        auto* p = g->AddComponent<HitPlayer>();
        // The key is fixed, so a second player in the same test would take the first one's place
        // in the table.
        scene->Player_Set[ZNetUser(1, "p")] = p;
        scene->player_controller = p;
        return p;
    }
    // The state the choice takes with the target at `distance` straight ahead.
    EnemyStateType ChoiceAt(FatCookController* cook, HitPlayer* player, float distance) {
        // Measured from the world's origin, not from the cook: the distance is true only while he
        // stands where the default spawn puts him.
        player->transform->SetPosition(Vector3(0, 0, distance));
        cook->target_player = player;
        // Back to Idle first, so the state left by an earlier call cannot influence this choice or
        // be mistaken for its result.
        cook->SetState(cook->IDLE_STATE);
        cook->DetermineNormalState();
        return cook->CurrentStateType();
    }

    EnemyMap* map = nullptr;
};

TEST_F(FatCookTest, SetUpFindsTheShippedPartsAndReadsTheRow) {
    FatCookController* cook = Spawn(); // the log watcher fails the test on any error of the set-up
    ASSERT_TRUE(cook);
    EXPECT_EQ(cook->CurrentStateType(), EnemyStateType::Show);
    EXPECT_TRUE(cook->attackCollider);
    EXPECT_TRUE(cook->miantuanHand);
    EXPECT_TRUE(cook->spine);
    EXPECT_TRUE(cook->scart);
    // The list holds the addresses of the members, hence the second dereference when each one is
    // tested.
    for (auto* e : {&cook->eff_ring, &cook->eff_combo1, &cook->eff_combo2, &cook->eff_summon, &cook->eff_miantuan,
                    &cook->eff_angry_obj})
        EXPECT_TRUE(*e);
    // Found but hidden: an effect must not show before its skill starts it.
    EXPECT_FALSE(cook->eff_combo1->ActiveSelf());
    EXPECT_FALSE(cook->eff_miantuan->ActiveSelf());
    // The shipped row's values replace the defaults.
    EXPECT_FLOAT_EQ(cook->combo_viewRange, 5);
    // This value tells the row from the default, which is 7 in the next test. The combo range is 5
    // in both, so it could not show alone that the row was read.
    EXPECT_FLOAT_EQ(cook->miantuan_viewRange, 12);
    EXPECT_FLOAT_EQ(cook->avatarFreezeDuration, 3);
    EXPECT_FLOAT_EQ(cook->CD_miantuanAttack, 8);
    EXPECT_FLOAT_EQ(cook->damage_ratio_combo, 1.5f);
    auto* combo = dynamic_cast<FatCookCombo*>(cook->SKILL_ATTACK_COMBO_STATE);
    ASSERT_NE(combo, nullptr);
    // The row reaches the state object as well as the controller: without it the loop would last 5
    // s.
    EXPECT_FLOAT_EQ(combo->combo_time, 3);
    EXPECT_FLOAT_EQ(combo->combo_rest_time, 2);
    EXPECT_NE(dynamic_cast<BossRageState*>(cook->HALF_HP_STATE), nullptr);
    // The four extra templates: rocks, dough ball, rage prop.
    ASSERT_EQ(cook->Accessory().size(), 4u);
    EXPECT_TRUE(cook->ground_stone1) << "the entrance rocks come out at once";
    EXPECT_TRUE(cook->ground_stone2);
    // Not the mission's boss: the default show, so the rocks play no clip, and no bar.
    EXPECT_EQ(cook->ANI_SHOW, "Show01");
    EXPECT_FALSE(cook->is_hp_bar_inited);
    // The rocks go 2 s after the show clip.
    Run(2.0f + 2.0f + 0.2f);
    EXPECT_FALSE(cook->ground_stone1);
    EXPECT_FALSE(cook->ground_stone2);
}

// On purpose: the set-up logs one error per key the row lacks (ten lines "no ... in the enemy row").
TEST_F(FatCookTest, ARowWithoutExtraValuesKeepsTheDefaultsAndLogsEachKey) {
    // A copy of the row is changed and put in the table in place of the shipped one, so the loaded
    // row itself stays whole. This has to happen before the spawn, since the set-up is what reads
    // it.
    auto row = std::make_shared<EnemyConfig>(*config->EnemyConfig_Set.Find(EnemyType::E_FATCOOK)->get());
    row->Ex_conf.reset();
    config->EnemyConfig_Set.Set(EnemyType::E_FATCOOK, row);
    // Must exist before the spawn: the errors come during the set-up, and unannounced ones would
    // fail the test.
    testing_support::ExpectLogError missing("in the enemy row of FatCook");
    FatCookController* cook = Spawn();
    ASSERT_TRUE(cook);
    EXPECT_EQ(missing.Count(), 10);
    EXPECT_FLOAT_EQ(cook->combo_viewRange, 5);
    EXPECT_FLOAT_EQ(cook->miantuan_viewRange, 7);
    // Far from the shipped 3, so a value that slipped in from the full row would be noticed.
    EXPECT_FLOAT_EQ(cook->avatarFreezeDuration, 180);
    EXPECT_FLOAT_EQ(cook->CD_normalAttack, 1);
    EXPECT_FLOAT_EQ(dynamic_cast<FatCookCombo*>(cook->SKILL_ATTACK_COMBO_STATE)->combo_time, 5);
}

TEST_F(FatCookTest, TheChoiceTakesEachSkillInItsOwnBand) {
    FatCookController* cook = SpawnStanding();
    ASSERT_TRUE(cook);
    HitPlayer* player = Player({0, 0, 2});
    // The bounds come from the cook himself, so the cases follow the table if it is retuned. With
    // the shipped 5 and 12, the combo owns the band up to 5 and the throw the one from there to
    // 12.
    const float attack = cook->enemy_data.attack_range, combo = cook->combo_viewRange, throw_range = cook->miantuan_viewRange;
    // The combo cases need a band of their own between the two ranges; with equal ranges they
    // would contradict the attack cases.
    ASSERT_LT(attack, combo);
    struct Case {
        const char* what;
        float distance;
        bool normal, combo, dough;
        float hp_ratio;
        EnemyStateType expect;
    } cases[] = {
        {"at the attack range, normal attack ready", attack, true, true, true, 1, EnemyStateType::Shoot},
        {"at the attack range, only the combo ready: chase", attack, false, true, true, 1, EnemyStateType::Catching},
        {"just beyond the attack range: combo", attack + 0.01f, true, true, true, 1, EnemyStateType::FatCook_Combo},
        {"exactly at the combo range: combo", combo, true, true, true, 1, EnemyStateType::FatCook_Combo},
        {"just beyond the combo range: throw", combo + 0.01f, true, true, true, 1, EnemyStateType::FatCook_Miantuan},
        {"at the throw range: throw", throw_range, true, true, true, 1, EnemyStateType::FatCook_Miantuan},
        {"beyond the throw range: chase", throw_range + 0.01f, true, true, true, 1, EnemyStateType::Catching},
        {"throw band, cool-down running: chase", combo + 1, true, true, false, 1, EnemyStateType::Catching},
        {"throw band below half health: summon", combo + 1, true, true, true, 0.49f, EnemyStateType::FatCook_Summon},
    };
    // Each upper bound belongs to the nearer skill: 5 still gives the combo and 5.01 the throw, 12
    // still throws and 12.01 chases. A skill that is not ready is not replaced by one from another
    // band: at the attack range a ready combo is left alone and he chases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rage already over, so the health ratio only picks the summon.
        boss_rules::RageOf(*cook)->IsPlayed = true;
        cook->enemy_data.cur_hp = cook->enemy_data.hp_capacity * c.hp_ratio;
        // One cook serves all the cases, and a choice clears the flag of the skill it takes, so
        // all three flags are set again each time.
        cook->enable_normalAttack = c.normal;
        cook->enable_comboAttack = c.combo;
        cook->enable_miantuanAttack = c.dough;
        EXPECT_EQ(ChoiceAt(cook, player, c.distance), c.expect);
        // The skill taken waits for its cool-down again.
        if (c.expect == EnemyStateType::Shoot) {
            EXPECT_FALSE(cook->enable_normalAttack);
        }
        if (c.expect == EnemyStateType::FatCook_Combo) {
            EXPECT_FALSE(cook->enable_comboAttack);
        }
        // Throw and summon share one flag, so taking either of them holds back both. Health alone
        // decides between the two.
        if (c.expect == EnemyStateType::FatCook_Miantuan || c.expect == EnemyStateType::FatCook_Summon) {
            EXPECT_FALSE(cook->enable_miantuanAttack);
        }
    }
}

TEST_F(FatCookTest, TheRageComesOnceAtHalfHealthAndResetsTheCoolDowns) {
    FatCookController* cook = SpawnStanding();
    ASSERT_TRUE(cook);
    HitPlayer* player = Player({0, 0, 2});
    // Every skill is ready and the player is near, so the rage has to win over an attack that
    // could be taken.
    cook->enable_normalAttack = cook->enable_comboAttack = cook->enable_miantuanAttack = true;
    // A clock that already stood at 0 would pass the reset check below without any reset.
    cook->curTime_comboAttack = 0.5f;
    cook->enemy_data.cur_hp = cook->enemy_data.hp_capacity * 0.5f;
    EXPECT_EQ(ChoiceAt(cook, player, 2), EnemyStateType::HalfHp) << "exactly half: the rage";
    // All three flags are cleared, though no skill was taken: after the rage he has to wait for
    // each cool-down from the start.
    EXPECT_FALSE(cook->enable_normalAttack || cook->enable_comboAttack || cook->enable_miantuanAttack);
    EXPECT_FLOAT_EQ(cook->curTime_comboAttack, 0);
    EXPECT_TRUE(cook->eff_angry_obj->ActiveSelf());
    EXPECT_TRUE(cook->rage_prop) << "the rage prop rides on the boss";
    EXPECT_EQ(cook->rage_prop->transform->Parent(), cook->transform);
    // The same flag holds back the spawns of a boss mission, so no wave grows while the rage
    // plays.
    EXPECT_TRUE(scene->is_play_cg);
    // Shots during the rage do nothing.
    const float hp = cook->enemy_data.cur_hp;
    cook->OnHit(50, nullptr, player, cook->centroid(), {0, 1, 0});
    EXPECT_FLOAT_EQ(cook->enemy_data.cur_hp, hp);
    // The rage clip plays out, then Idle; never again.
    for (int i = 0; i < 200 && cook->CurrentStateType() == EnemyStateType::HalfHp; ++i) Frame();
    // The loop above also gives up after 200 frames; this check tells a finished clip from one
    // that hangs.
    EXPECT_NE(cook->CurrentStateType(), EnemyStateType::HalfHp);
    EXPECT_TRUE(boss_rules::RagePlayed(*cook));
    // Well below half, so the health condition holds again and only the mark of the played rage
    // can keep him from repeating it.
    cook->enemy_data.cur_hp = cook->enemy_data.hp_capacity * 0.2f;
    EXPECT_NE(ChoiceAt(cook, player, 2), EnemyStateType::HalfHp);
}

TEST_F(FatCookTest, HitsAreDroppedInTheShowAndCountHatredAtZeroDamage) {
    // Not SpawnStanding: the first hit has to land while the show is still playing.
    FatCookController* cook = Spawn();
    ASSERT_TRUE(cook);
    HitPlayer* player = Player({0, 0, 3});
    const float full = cook->enemy_data.cur_hp;
    cook->OnHit(10, nullptr, player, cook->centroid(), {0, 1, 0});
    EXPECT_FLOAT_EQ(cook->enemy_data.cur_hp, full) << "in the show";
    // A hit in the show is dropped whole. It leaves no hatred either, so the attacker counts as
    // new at the next hit.
    EXPECT_TRUE(cook->hate_set.empty());
    for (int i = 0; i < 200 && cook->CurrentStateType() == EnemyStateType::Show; ++i) Frame();
    cook->OnHit(0, nullptr, player, cook->centroid(), {0, 1, 0});
    EXPECT_FLOAT_EQ(cook->hate_set[player], 1) << "a new attacker starts at 1";
    EXPECT_FLOAT_EQ(cook->enemy_data.cur_hp, full);
    cook->OnHit(10, nullptr, player, cook->centroid(), {0, 1, 0});
    EXPECT_FLOAT_EQ(cook->enemy_data.cur_hp, full - 10);
    // The 1 from the first contact plus the 10 of this hit. The starting point is given once, and
    // later hits add just their damage.
    EXPECT_FLOAT_EQ(cook->hate_set[player], 11);
    EXPECT_NE(cook->CurrentStateType(), EnemyStateType::Injured) << "the cook never flinches";
}

TEST_F(FatCookTest, TheMissionBossBarShowsItsShareClampedWhileTheHpRunsOutsideIt) {
    FatCookController* cook = Spawn();
    ASSERT_TRUE(cook);
    // The shipped bar template over the cook.
    scene->hp_bar_ref = "Prefabs/UI/EnemyHpBar";
    // Called by hand because this cook is not the mission's boss and so gets no bar from his
    // set-up.
    cook->CreateHpBar(Vector3(0, FatCookController::kHpBarHeight, 0));
    ASSERT_TRUE(cook->is_hp_bar_inited);
    struct Case {
        float ratio, shown;
    } cases[] = {{4, 1}, {1, 1}, {0.25f, 0.25f}, {-0.5f, 0}};
    // Four times the capacity still fills the bar just once, a quarter fills a quarter, and a
    // health below zero gives an empty bar instead of a negative width.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        cook->enemy_data.cur_hp = cook->enemy_data.hp_capacity * c.ratio;
        cook->UpdateCurHpBar();
        // The width the bar is heading for is compared, so no frames have to pass for a drawn bar
        // to catch up.
        EXPECT_FLOAT_EQ(cook->hp_target_width, cook->hp_width * c.shown);
        EXPECT_FLOAT_EQ(cook->enemy_data.cur_hp / cook->enemy_data.hp_capacity, c.ratio) << "the hp itself is unclamped";
    }
}

TEST_F(FatCookTest, AThrowSendsOneBallBeforeTheRageAndThreeSpreadBallsAfter) {
    // A near and a far target, because a fixed angle between the balls could satisfy one distance
    // but not both.
    for (float distance : {1.5f, 15.0f}) {
        SCOPED_TRACE(distance);
        FatCookController* cook = SpawnStanding();
        ASSERT_TRUE(cook);
        HitPlayer* player = Player({0, 0, distance});
        cook->target_player = player;
        // Searches the world anew at each call; pointers from an earlier list are dead once the
        // balls are destroyed.
        auto balls = [&] {
            std::vector<MiantuanProjectile*> out;
            for (auto* p : engine::GameObject::FindObjectsOfType<MiantuanProjectile>()) out.push_back(p);
            return out;
        };
        for (auto* b : balls()) world->DestroyImmediate(b->game_object);

        cook->StartCoroutine(cook->ThrowMiantuan());
        Frame();
        std::vector<MiantuanProjectile*> one = balls();
        ASSERT_EQ(one.size(), 1u);
        const Vector3 hand = cook->miantuanHand->Position();
        // Aimed from the hand to the middle of the body, not between the two objects' positions on
        // the floor.
        const Vector3 centre = glm::normalize(player->centroid() - hand);
        // Leaves about 2.5 degrees of play, as the hand is read a frame after the throw began and
        // may have moved with the animation.
        EXPECT_GT(glm::dot(one[0]->launch_dir, centre), 0.999f) << "straight at the target's centre";
        EXPECT_FLOAT_EQ(one[0]->fly_speed, cook->miantuan_flySpeed);
        EXPECT_FLOAT_EQ(one[0]->life, 4);
        EXPECT_FLOAT_EQ(one[0]->freezeCD, cook->avatarFreezeDuration);
        EXPECT_EQ(one[0]->object_controller.Get(), cook);
        // The single ball must go, or it would be counted with the next three.
        for (auto* b : balls()) world->DestroyImmediate(b->game_object);

        // Marks the rage as over without playing it; the throw needs no more than this to send
        // three balls.
        boss_rules::RageOf(*cook)->IsPlayed = true;
        cook->StartCoroutine(cook->ThrowMiantuan());
        std::vector<size_t> per_frame;
        for (int i = 0; i < 4; ++i) {
            // Counted before the frame runs, so the first entry shows that a ball leaves as soon
            // as the coroutine starts. The fourth look shows that no further ball follows the
            // third.
            per_frame.push_back(balls().size());
            Frame();
        }
        EXPECT_EQ(per_frame, (std::vector<size_t>{1, 2, 3, 3})) << "one frame apart";
        // The outer balls aim 1.5 to the side at the target's distance, so the angle shrinks as
        // the target moves away: 45 degrees at 1.5, about 5.7 at 15.
        const float spread = std::atan2(1.5f, distance) * 57.29578f;
        int outer = 0;
        for (auto* b : balls()) {
            // Both directions are flattened onto the ground, since the height between hand and
            // target would distort the angle. The clamp is needed because rounding can lift the
            // dot product just over 1, where acos gives no number.
            const float angle = std::acos(std::clamp(glm::dot(glm::normalize(Vector3(b->launch_dir.x, 0, b->launch_dir.z)),
                                                              glm::normalize(Vector3(centre.x, 0, centre.z))),
                                                     -1.0f, 1.0f)) *
                                57.29578f;
            // Half a degree tells the middle ball from the outer ones, even at the far distance.
            // The angle has no sign, so both sides are counted together.
            if (angle > 0.5f) {
                ++outer;
                EXPECT_NEAR(angle, spread, 0.2f);
            }
        }
        EXPECT_EQ(outer, 2);
        for (auto* b : balls()) world->DestroyImmediate(b->game_object);
        // The tables are emptied before the objects are destroyed, so no entry is left pointing at
        // a dead player when the second distance starts.
        scene->Player_Set.clear();
        scene->player_controller = nullptr;
        world->DestroyImmediate(cook->game_object);
        world->DestroyImmediate(player->game_object);
        Frame();
    }
}

TEST_F(FatCookTest, ABossWithoutATargetThrowsNothing) {
    FatCookController* cook = SpawnStanding();
    ASSERT_TRUE(cook);
    cook->target_player = nullptr;
    cook->StartCoroutine(cook->ThrowMiantuan());
    // One frame is enough: with a target the first ball would be out at once.
    Frame();
    EXPECT_TRUE(engine::GameObject::FindObjectsOfType<MiantuanProjectile>().empty());
}

TEST_F(FatCookTest, ABallPinsAPlayerSplashesElsewhereAndPassesItsThrowerAndOtherBalls) {
    FatCookController* cook = SpawnStanding();
    ASSERT_TRUE(cook);
    HitPlayer* player = Player({0, 0, 6});
    // Index 2 is the dough ball: the two entrance rocks come before it and the rage prop after it.
    auto* ball_template = cook->Accessory()[2].c_str();
    // Fills in thrower, pin time and life as a throw would, but no direction or speed, because the
    // contacts below are called by hand. Null if the template cannot be made or has no projectile
    // on it.
    auto make_ball = [&](const Vector3& at) {
        engine::GameObject* g = world->Instantiate(ball_template, at, Quaternion(1, 0, 0, 0));
        auto* ball = g ? g->GetComponent<MiantuanProjectile>() : nullptr;
        if (ball) {
            ball->object_controller = cook;
            ball->freezeCD = 3;
            ball->life = 4;
        }
        return ball;
    };
    // Counts living copies by the suffix that instantiating adds to the name; those already
    // waiting to be destroyed are left out.
    auto count = [&](const char* name) {
        int n = 0;
        for (auto& g : world->Objects()) n += g && !g->IsDestroyPending() && g->name == std::string(name) + "(Clone)";
        return n;
    };
    // The template is the game's own: on the enemy projectile layer, a trigger.
    MiantuanProjectile* ball = make_ball({0, 1, 3});
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->game_object->Layer(), PhysicsLayer::ENEMY_PROJECTILE);
    auto* trigger = ball->GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    // As a trigger it reports the overlap without pushing the body it meets.
    EXPECT_TRUE(trigger->IsTrigger());
    EXPECT_EQ(ball->EffectFreeze, "Prefabs/Effect/Miantuan_Freeze");
    EXPECT_EQ(ball->EffectOnWall, "Prefabs/Effect/Miantuan_OnWall");
    for (const std::string* effect : {&ball->EffectFreeze, &ball->EffectOnPlayer, &ball->EffectOnWall}) {
        engine::GameObject* copy = world->Instantiate(*effect);
        EXPECT_TRUE(copy) << *effect;
        // Removed at once, or these trial copies would be found by the counts further down.
        if (copy) world->DestroyImmediate(copy);
    }

    // Its thrower and another ball: nothing happens.
    ball->OnProjectileCollideEnter(cook->game_object);
    MiantuanProjectile* other = make_ball({0, 1, 2});
    ball->OnProjectileCollideEnter(other->game_object);
    // Not spent, so the same ball can go on to meet the player below.
    EXPECT_FALSE(ball->IsSpent());

    // The player: pinned for freezeCD, with the freeze and the splash under it.
    engine::Handle<MiantuanProjectile> ball_handle(ball);
    ball->OnProjectileCollideEnter(player->game_object);
    // The handle turns false when its object is destroyed, while the raw pointer would dangle;
    // ball must not be used from here on.
    EXPECT_FALSE(ball_handle) << "the contact ends the ball";
    EXPECT_TRUE(player->is_limit_move);
    EXPECT_TRUE(player->hits.empty()) << "no damage";
    Frame();
    EXPECT_EQ(count("Miantuan_Freeze"), 1);
    EXPECT_EQ(count("Miantuan_OnPlayer"), 1);
    // A player gets a splash of his own; the wall's belongs to other contacts.
    EXPECT_EQ(count("Miantuan_OnWall"), 0);
    // Past the 3 s of the pin but short of the 4 s that the second ball lives, because that ball
    // is still needed below.
    Run(3.1f);
    EXPECT_FALSE(player->is_limit_move) << "free after freezeCD";

    // Anything else (here an enemy): the wall splash only.
    other->OnProjectileCollideEnter(cook->game_object);  // its thrower still
    EXPECT_FALSE(other->IsSpent());
    enemies_test::ProbeEnemy* bystander = MakeProbe({3, 0, 0}, false);
    engine::Handle<MiantuanProjectile> other_handle(other);
    // An enemy too, but not the one who threw: the ball spares its thrower, not his whole side.
    other->OnProjectileCollideEnter(bystander->game_object);
    EXPECT_FALSE(other_handle);
    Frame();
    EXPECT_EQ(count("Miantuan_OnWall"), 1);

    // A ball that meets nothing for 4 s is gone without a splash.
    MiantuanProjectile* lost = make_ball({50, 30, 50});
    engine::Handle<MiantuanProjectile> lost_handle(lost);
    // Ends just short of the 4 s of life, and the next run goes just past it, so the end is caught
    // between 3.9 and 4.2 s.
    Run(3.9f);
    EXPECT_TRUE(lost_handle);
    Run(0.3f);
    EXPECT_FALSE(lost_handle);
    EXPECT_EQ(count("Miantuan_OnWall"), 0) << "the earlier splash has gone by its life, and no new one came";
}

TEST_F(FatCookTest, TheComboHitUsesItsRatioOnlyDuringTheCombo) {
    FatCookController* cook = SpawnStanding();
    ASSERT_TRUE(cook);
    ASSERT_TRUE(cook->attackCollider);
    // The player is put under the middle of the attack collider as it stands now. No frame runs
    // before the two checks, so the pose cannot carry it away from him.
    const Vector3 blade = cook->attackCollider->GetBounds().center;
    HitPlayer* player = Player({blade.x, 0, blade.z});
    cook->CheckHit();
    ASSERT_EQ(player->hits.size(), 1u);
    EXPECT_FLOAT_EQ(player->hits[0], cook->enemy_data.damage_val);
    // Only the state changes between the two checks, so the difference in damage comes from it
    // alone.
    cook->SetState(cook->SKILL_ATTACK_COMBO_STATE);
    cook->CheckHit();
    ASSERT_EQ(player->hits.size(), 2u);
    // With the shipped ratio of 1.5, a plain hit of 20 would become 30.
    EXPECT_FLOAT_EQ(player->hits[1], cook->enemy_data.damage_val * cook->damage_ratio_combo);
}

TEST_F(FatCookTest, SkillsBecomeAvailableOnlyAfterTheirFirstCoolDown) {
    FatCookController* cook = Spawn();
    ASSERT_TRUE(cook);
    EXPECT_FALSE(cook->enable_normalAttack);
    // The clock runs from the spawn on, not from the end of the show. The two runs stop 0.1 s
    // before and 0.1 s after the cool-down.
    Run(cook->CD_normalAttack - 0.1f);
    EXPECT_FALSE(cook->enable_normalAttack);
    Run(0.2f);
    EXPECT_TRUE(cook->enable_normalAttack);
    // Reset when the skill became ready, and still 0 up to 0.1 s later: the clock rests until the
    // skill is used.
    EXPECT_FLOAT_EQ(cook->curTime_normalAttack, 0);
    // Paused: no clock moves.
    const float clock = cook->curTime_miantuanAttack;
    engine::Time::SetTimeScale(0);
    Run(1);
    // The time scale is global and not part of the fixture, so it is put back before anything else
    // runs.
    engine::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(cook->curTime_miantuanAttack, clock);
}

} // namespace
} // namespace bosses_test

namespace bosses_test {
namespace {

// Wind-up to 90 %, the loop for combo_time, the end clip to 90 %, then the rest: only then Idle.
TEST_F(FatCookTest, TheComboRunsItsFourStepsBeforeItEnds) {
    UseArena();
    FatCookController* cook = SpawnStanding();
    ASSERT_TRUE(cook);
    HitPlayer* player = Player({0, 0, 4});
    cook->target_player = player;
    auto* combo = dynamic_cast<FatCookCombo*>(cook->SKILL_ATTACK_COMBO_STATE);
    ASSERT_NE(combo, nullptr);
    // Lengths are taken from the cook's own clips, so the expected duration follows them if they
    // are changed.
    const float windup = boss_rules::ClipLength(cook->game_object, "Skill01_01");
    const float end = boss_rules::ClipLength(cook->game_object, "Skill01_03");
    // A clip length of 0 would drop its share from the bounds below and make the lower one too
    // lax.
    ASSERT_GT(windup, 0);
    ASSERT_GT(end, 0);
    cook->SetState(cook->SKILL_ATTACK_COMBO_STATE);
    const double start = engine::Time::ScaledTime();
    std::vector<int> steps;
    // The 20 s cap ends the test when a step gets stuck; the list then shows where it stopped.
    while (cook->CurrentStateType() == EnemyStateType::FatCook_Combo && engine::Time::ScaledTime() - start < 20) {
        // Notes a step just when it changes, so a step that came back or was skipped would show in
        // the list.
        if (steps.empty() || steps.back() != combo->skill_stpe) steps.push_back(combo->skill_stpe);
        Frame();
    }
    const double lasted = engine::Time::ScaledTime() - start;
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
    // With the shipped 3 s of loop and 2 s of rest, this is 5 s plus nine tenths of both clips.
    const double least = 0.9 * windup + combo->combo_time + 0.9 * end + combo->combo_rest_time;
    EXPECT_GE(lasted, least - 0.05);
    // More room above than below, since each of the four steps may run over by part of a frame.
    EXPECT_LE(lasted, least + 0.3);
}

TEST_F(FatCookTest, ABallFliesStraightAtItsSpeedWithoutFalling) {
    FatCookController* cook = SpawnStanding();
    ASSERT_TRUE(cook);
    // Far from the cook at the origin, so that no contact ends the flight early.
    engine::GameObject* g = world->Instantiate(cook->Accessory()[2], Vector3(40, 5, 40), Quaternion(1, 0, 0, 0));
    auto* ball = g ? g->GetComponent<MiantuanProjectile>() : nullptr;
    ASSERT_NE(ball, nullptr);
    // Slightly upward, so a pull downwards would show in the direction as well as in the distance.
    ball->launch_dir = glm::normalize(Vector3(1, 0.2f, 0));
    ball->fly_speed = 10;
    ball->life = 4;
    // The ball gets its first frame before the start point is taken, which keeps its set-up out of
    // the measured second.
    Frame();
    const Vector3 from = ball->transform->Position();
    Run(1.0f);
    const Vector3 moved = ball->transform->Position() - from;
    EXPECT_NEAR(glm::length(moved), 10, 0.05f);
    // Allows less than one degree of drift; a second of ordinary gravity would bend the path far
    // more.
    EXPECT_GT(glm::dot(glm::normalize(moved), ball->launch_dir), 0.9999f);
}

} // namespace
} // namespace bosses_test
