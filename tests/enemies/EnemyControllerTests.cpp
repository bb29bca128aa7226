// The enemy actor: the chase-and-attack cycle on a small arena, freezing under cut-scenes and
// pause, target choice and hatred, the movement limit, the health bar and its data.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "ui/ZUIRect.h"

namespace enemies_test {
namespace {

using engine::Vector3;
using T = EnemyStateType;

class EnemyActorTest : public EnemyWorld {
protected:
    // A scripted target: an actor that only stands where the test puts it.
    ObjectController* MakeTarget(const Vector3& at, ObjectController::ControllerType kind =
                                                        ObjectController::ControllerType::Player) {
        engine::GameObject* g = world->CreateObject("Target");
        g->transform->SetPosition(at);
        auto* c = g->AddComponent<ObjectController>();
        c->controller_type = kind;
        return c;
    }
    static std::vector<T> Types(const ProbeEnemy& e) {
        std::vector<T> out;
        for (auto& [type, when] : e.entered) out.push_back(type);
        return out;
    }
    static double EnteredAt(const ProbeEnemy& e, T type) {
        for (auto& [t, when] : e.entered)
            if (t == type) return when;
        return -1;
    }
};

TEST_F(EnemyActorTest, ChasesRoundTheInnerWallAttacksInRangeAndIdlesWhenTheTargetIsGone) {
    UseArena();
    ProbeEnemy* e = MakeProbe({-5, 0, 5}, true);
    Frame();
    EXPECT_EQ(e->CurrentStateType(), T::Idle);
    EXPECT_FLOAT_EQ(e->nav_pather->GetSpeed(), 4);  // set from the data once the component is there
    Run(0.5f);
    EXPECT_EQ(e->CurrentStateType(), T::Idle);  // nothing to chase
    EXPECT_NEAR(e->transform->Position().x, -5, 1e-3);

    ObjectController* target = MakeTarget({5, 0, 5});
    e->target_player = target;
    e->check_target_time = -10;
    float crossed_at_z = 100;
    double shoot_at = -1;
    for (int i = 0; i < 30 * 12 && shoot_at < 0; ++i) {
        const float x_before = e->transform->Position().x;
        Frame();
        const Vector3 p = e->transform->Position();
        if (x_before < 0 && p.x >= 0) crossed_at_z = p.z;
        if (e->CurrentStateType() == T::Shoot) shoot_at = engine::Time::ScaledTime();
        if (e->CurrentStateType() == T::Catching) {
            EXPECT_TRUE(e->nav_pather->GetCatchingState());
        }
    }
    ASSERT_GT(shoot_at, 0);
    EXPECT_LT(crossed_at_z, -4.0f);  // round the wall's end, not through it
    EXPECT_LE(glm::distance(e->transform->Position(), target->transform->Position()), 1.5f + 1e-3f);
    EXPECT_FALSE(e->nav_pather->GetCatchingState());  // the attack stops the agent
    EXPECT_EQ(e->fires, 1);

    // The target goes away mid-attack: the attack runs on to 90 % of its clip regardless.
    Run(0.3f);
    e->RemoveTargetFromHateSet(target);
    Run(0.5f);
    EXPECT_EQ(e->CurrentStateType(), T::Shoot);
    Run(0.13f);
    EXPECT_EQ(e->CurrentStateType(), T::AfterShoot);
    EXPECT_NEAR(EnteredAt(*e, T::AfterShoot) - shoot_at, 0.9, 1.5 / 30);
    Run(1.0f);
    EXPECT_EQ(e->CurrentStateType(), T::Idle);
    EXPECT_EQ(Types(*e), (std::vector<T>{T::Catching, T::Shoot, T::AfterShoot, T::Idle}));
}

TEST_F(EnemyActorTest, CutScenesHoldRegularEnemiesAndPauseHoldsEveryone) {
    struct Case {
        const char* name;
        bool boss, cut_scene;
        float time_scale;
        bool runs;
    };
    const Case cases[] = {
        {"regular enemy in play", false, false, 1, true},
        {"regular enemy in a cut-scene", false, true, 1, false},
        {"boss in a cut-scene", true, true, 1, true},
        {"regular enemy at time scale 0", false, false, 0, false},
        {"boss at time scale 0", true, false, 0, false},
        {"boss in the slowed death show", true, false, 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
        Frame();
        e->is_boss = c.boss;
        e->frozenTime = 0.2f;
        e->SetState(e->FROZEN_STATE);
        scene->is_play_cg = c.cut_scene;
        engine::Time::SetTimeScale(c.time_scale);
        Run(2.0f);
        EXPECT_EQ(e->CurrentStateType(), c.runs ? T::Idle : T::Frozen);
        scene->is_play_cg = false;
        engine::Time::SetTimeScale(1);
        world->Destroy(e->game_object);
        Frame();
    }
}

TEST_F(EnemyActorTest, TheChoiceTakesTheMostHatedEveryTwoSecondsAndKeepsTheTargetOnATie) {
    UseArena();
    ProbeEnemy* e = MakeProbe({-5, 0, 5}, true, 0.1f);
    ObjectController* a = MakeTarget({-6, 0, 6});
    ObjectController* b = MakeTarget({-4, 0, 6}, ObjectController::ControllerType::Npc);
    ObjectController* c = MakeTarget({-6, 0, 4}, ObjectController::ControllerType::Npc);
    Frame();
    e->target_player = a;
    e->SetTargetPlayer();
    EXPECT_FLOAT_EQ(e->hate_set[a], 1);  // an applied target starts at 1
    e->AddHateTarget(b, 1);              // a taunt starts at 0: a tie with the target
    e->AddHateTarget(c, 1);
    e->check_target_time = -10;
    Frame();
    EXPECT_EQ(e->target_player, a);
    // Between two entries above the target the earlier one wins, at the next check only.
    e->AddHateTarget(c, 4);
    e->AddHateTarget(b, 4);
    Run(1.0f);
    EXPECT_EQ(e->target_player, a);
    Run(1.1f);
    EXPECT_EQ(e->target_player, b);
    EXPECT_EQ(e->nav_pather->target.Get(), b->transform);
}

TEST_F(EnemyActorTest, PlayerHatredFadesWithTheEnemysHealthOnlyWhileItHasATarget) {
    config->monster_hatred_ratio = 0.05f;
    ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
    ObjectController* player = MakeTarget({0, 0, 9});
    ObjectController* npc = MakeTarget({0, 0, 9}, ObjectController::ControllerType::Npc);
    Frame();
    e->enemy_data.hp_capacity = 200;
    e->AddHateTarget(player, 50);
    e->AddHateTarget(npc, 50);
    Run(1.0f);
    EXPECT_FLOAT_EQ(e->hate_set[player], 50);  // no target: no decay
    e->target_player = npc;
    e->check_target_time = 1e6f;  // hold the choice
    Run(1.0f);
    EXPECT_NEAR(e->hate_set[player], 40, 0.5f);  // 200 x 0.05 per second
    EXPECT_FLOAT_EQ(e->hate_set[npc], 50);
    Run(5.0f);
    EXPECT_FLOAT_EQ(e->hate_set[player], 0);
}

TEST_F(EnemyActorTest, MovementLimitHoldsTheAgentAndGivesItsSpeedBack) {
    UseArena();
    ProbeEnemy* e = MakeProbe({-5, 0, 5}, true);
    Frame();
    ASSERT_FLOAT_EQ(e->nav_pather->GetSpeed(), 4);
    e->StartLimitMove(1.0f);
    EXPECT_FLOAT_EQ(e->nav_pather->GetSpeed(), 0);
    // Scaled time: the pause does not count.
    engine::Time::SetTimeScale(0);
    Run(2.0f);
    EXPECT_FLOAT_EQ(e->nav_pather->GetSpeed(), 0);
    engine::Time::SetTimeScale(1);
    Run(0.9f);
    EXPECT_FLOAT_EQ(e->nav_pather->GetSpeed(), 0);
    Run(0.2f);
    EXPECT_FLOAT_EQ(e->nav_pather->GetSpeed(), 4);

    // Without a navigation component nothing happens.
    ProbeEnemy* still = MakeProbe({5, 0, 5}, false);
    Frame();
    still->StartLimitMove(1.0f);
    EXPECT_FALSE(still->IsInvoking("CancelLimitMove"));
}

TEST_F(EnemyActorTest, TheBarSlidesToItsNewWidthInHalfASecondAndRefreshesForTwo) {
    ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
    // Without a bar the bar operations do nothing.
    engine::LogCapture log;
    e->UpdateCurHpBar();
    e->ShowHpbar();
    e->HideHpbar();
    e->CreateHpBar({0, 3, 0});  // the scene names no bar template
    EXPECT_FALSE(e->is_hp_bar_inited);
    EXPECT_FALSE(e->is_hp_update);

    engine::GameObject* clip = world->CreateObject("HpClip");
    auto* rect = clip->AddComponent<ZUIRect>();
    rect->SetSize({49, 6});
    Frame();
    e->hp_rect = rect;
    e->is_hp_bar_inited = true;
    e->enemy_data.hp_capacity = 100;
    e->enemy_data.cur_hp = 50;
    e->UpdateCurHpBar();
    struct Step {
        float after;  // seconds since the change
        float width;
        bool updating;
    };
    const Step steps[] = {{0.25f, 36.75f, true}, {0.5f, 24.5f, true}, {1.9f, 24.5f, true}, {2.1f, 24.5f, false}};
    double start = engine::Time::ScaledTime();
    const float dt = 1.0f / 60;
    for (const Step& s : steps) {
        while (engine::Time::ScaledTime() - start + 1e-6 < s.after) Frame(dt);
        EXPECT_NEAR(rect->Size().x, s.width, 0.5f) << s.after;
        EXPECT_EQ(e->is_hp_update, s.updating) << s.after;
        EXPECT_FLOAT_EQ(rect->Size().y, 6);
    }
}

TEST_F(EnemyActorTest, TheAimingPointAndDistancesFollowTheTarget) {
    ProbeEnemy* e = MakeProbe({1, 0, 1}, false);
    Frame();
    EXPECT_EQ(e->centroid(), Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(e->SqrDistanceFromPlayer(), 9999);
    EXPECT_FALSE(e->CouldEnterAttackState());
    ObjectController* t = MakeTarget({4, 3, 5});
    e->target_player = t;
    EXPECT_FLOAT_EQ(e->SqrDistanceFromPlayer(), 9 + 9 + 16);
    e->enemy_data.attack_range = 5.83f;  // just short of the square root of 34
    EXPECT_FALSE(e->CouldEnterAttackState());
    e->enemy_data.attack_range = 5.84f;
    EXPECT_TRUE(e->CouldEnterAttackState());
    // Turning to the target stays level.
    e->AlwaysLookAtTarget();
    Vector3 forward = e->transform->Rotation() * Vector3(0, 0, 1);
    EXPECT_NEAR(forward.y, 0, 1e-4);
    EXPECT_NEAR(forward.x / forward.z, 3.0f / 4.0f, 1e-3);
}

} // namespace
} // namespace enemies_test
