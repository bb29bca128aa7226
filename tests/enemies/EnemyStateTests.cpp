// The state factory's table, the state switch and the generic states' own endings.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {
namespace {

using T = EnemyStateType;

// One expected row of the factory's table: the type asked for, whether the state may be left for a
// new choice, and a check of the class made.
struct FactoryCase {
    T type;
    bool leavable;
    // Checks the class and the starting values; true when they are right.
    std::function<bool(EnemyState&)> check;
};

// The cast also accepts a class derived from S, so this proves the kind of state and not the exact
// class.
template <class S> std::function<bool(EnemyState&)> Is() {
    return [](EnemyState& s) { return dynamic_cast<S*>(&s) != nullptr; };
}
// The values are looked at only when the cast has worked, so a wrong class fails the check and is
// not read through a null pointer.
template <class S> std::function<bool(EnemyState&)> Is(std::function<bool(S&)> values) {
    return [values](EnemyState& s) {
        auto* typed = dynamic_cast<S*>(&s);
        return typed && values(*typed);
    };
}

TEST(EnemyStateFactory, EveryTypeGetsItsClassLeavableFlagAndStartingValues) {
    const std::vector<FactoryCase> cases = {
        {T::Idle, true, Is<EnemyIdleState>()},
        {T::Patrol, true, Is<EnemyPatrolState>()},
        {T::Catching, true, Is<EnemyCatchingState>()},
        {T::Shoot, false, Is<EnemyAttackState>()},
        {T::Injured, false, Is<EnemyInjuredState>()},
        {T::Show, false, Is<EnemyShowState>()},
        {T::AfterShoot, false, Is<EnemyAfterAttackState>()},
        {T::Perceive, false, Is<EnemyPerceiveState>()},
        {T::Rail, false, Is<EnemyRailState>()},
        {T::NurseSkill, false, Is<NurseSkillState>([](auto& s) { return s.skill_time == 1.5f; })},
        {T::Crow_Rush, false, Is<CrowRushState>()},
        {T::FatCook_Combo, false,
         Is<FatCookComboState>([](auto& s) { return s.combo_time == 5 && s.combo_rest_time == 3; })},
        {T::FatCook_Summon, false, Is<FatCookSummonState>()},
        {T::FatCook_Miantuan, false, Is<FatCookMiantuanState>()},
        {T::FatCook_AfterAttack, false, Is<FatCookAfterAttackState>([](auto& s) { return s.step == 1; })},
        {T::Haoke_Rush, false, Is<HaokeRushState>([](auto& s) { return s.max_rush_time == 2; })},
        {T::Haoke_Summon, false, Is<HaokeSummonState>()},
        {T::Haoke_Tank, false,
         Is<HaokeTankState>([](auto& s) { return s.max_ready_time == 0.2f && s.max_rush_time == 2; })},
        {T::ChaisawInjured, false, Is<EnemyChaisawInjuredState>()},
        {T::Dead, false, Is<EnemyDeadState>()},
        {T::HalfHp, false, Is<BossHalfHpState>()},
        {T::WrestlerWind, false, Is<WrestlerWindState>([](auto& s) { return s.max_wind_time == 2; })},
        {T::WrestlerRush, false,
         Is<WrestlerRushState>([](auto& s) { return s.max_rush_time == 2 && s.max_jump_time == 0.5f; })},
        {T::WrestlerBellow, false, Is<WrestlerBellowState>([](auto& s) { return s.max_bellow_time == 2; })},
        {T::HalloweenReplication, false, Is<HalloweenReplicationState>()},
        {T::HalloweenWindSword, false, Is<HalloweenWindSwordState>()},
        {T::HalloweenWindSwordSub, false, Is<HalloweenWindSwordSubState>()},
        {T::SharkRush, false,
         Is<SharkRushState>([](auto& s) { return s.max_rush_time == 2 && s.max_rest_time == 2; })},
        {T::SharkMissile, false, Is<SharkMissileState>()},
        {T::SharkDive, false, Is<SharkDiveState>([](auto& s) { return s.max_dive_time == 2; })},
        {T::Frozen, false, Is<EnemyFrozenState>()},
    };
    // Guards the list itself: a row dropped by mistake would otherwise leave its type untested
    // without a sign.
    ASSERT_EQ(cases.size(), 31u);
    engine::LogCapture log;
    // Any non-null address will do, because Create just stores it. It must not be dereferenced,
    // and being non-null it shows that the owner really arrives in m_enemy.
    EnemyController* owner = reinterpret_cast<EnemyController*>(0x10);  // only stored
    for (const auto& c : cases) {
        SCOPED_TRACE(EnemyState::TypeName(c.type));
        auto state = EnemyState::Create(c.type, owner);
        ASSERT_TRUE(state);
        // The type is checked apart from the class, as a state carries its type as a value of its
        // own.
        EXPECT_EQ(state->GetStateType(), c.type);
        EXPECT_EQ(state->IsOpen(), c.leavable);
        EXPECT_EQ(state->m_enemy, owner);
        EXPECT_TRUE(c.check(*state));
    }
    // An unknown type also yields a working state, so the absence of errors shows that each type
    // was found in the table.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(EnemyStateFactory, TypesOutsideTheTableGiveALoggedLeavableIdle) {
    testing_support::ExpectLogError logged_error("EnemyState Create Error! Type");
    struct Case {
        int type;
        const char* logged;
    };
    // The values lie on both sides of the known types: 0 just below the first, 32 just above the
    // last, and a negative one. 0 is logged by its name None, the others as plain numbers.
    for (const Case c : {Case{0, "EnemyState Create Error! Type:None"}, Case{32, "EnemyState Create Error! Type:32"},
                         Case{-3, "EnemyState Create Error! Type:-3"}}) {
        SCOPED_TRACE(c.type);
        engine::LogCapture log;
        auto state = EnemyState::Create(T(c.type), nullptr);
        // The caller gets a usable Idle object and not null, even for a bad type.
        ASSERT_TRUE(dynamic_cast<EnemyIdleState*>(state.get()));
        EXPECT_TRUE(state->IsOpen());
        // The bad number is kept in the state, so its class says Idle while its type does not. The
        // switch test further down relies on this.
        EXPECT_EQ(int(state->GetStateType()), c.type);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    }
}

// A kind hands in its own class for a skill state and keeps the row's flag and values.
struct OwnCombo : FatCookComboState {};

TEST(EnemyStateFactory, AKindsOwnClassKeepsTheRowsFlagAndValues) {
    // The maker is registered for the type and not for one enemy, so it affects each later Create
    // of this type until it is taken back.
    EnemyState::SetMaker(T::FatCook_Combo, [] { return std::make_unique<OwnCombo>(); });
    auto state = EnemyState::Create(T::FatCook_Combo, nullptr);
    // Taken back right after the one use and before the checks, so a failing ASSERT cannot leave
    // the maker behind for other tests.
    EnemyState::SetMaker(T::FatCook_Combo, nullptr);
    auto* own = dynamic_cast<OwnCombo*>(state.get());
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->IsOpen());
    // OwnCombo sets nothing itself, so the 5 was put in by the factory after the maker had
    // returned the object.
    EXPECT_EQ(own->combo_time, 5);
    EXPECT_TRUE(dynamic_cast<FatCookComboState*>(EnemyState::Create(T::FatCook_Combo, nullptr).get()));
    // Needed beside the line above, whose cast would accept an OwnCombo too.
    EXPECT_FALSE(dynamic_cast<OwnCombo*>(EnemyState::Create(T::FatCook_Combo, nullptr).get()));
}

class EnemyStateSwitch : public EnemyWorld {};

TEST_F(EnemyStateSwitch, SetUpMakesThirteenBaseStatesAndStartsIdleWithoutEntering) {
    ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
    Frame();
    // Pairs each state pointer of the enemy with the type it must hold, so two swapped pointers
    // would show.
    const std::vector<std::pair<EnemyState*, T>> base = {
        {e->SHOW_STATE, T::Show},           {e->IDLE_STATE, T::Idle},
        {e->PATROL_STATE, T::Patrol},       {e->CATCHING_STATE, T::Catching},
        {e->SHOOT_STATE, T::Shoot},         {e->PERCEIVE_STATE, T::Perceive},
        {e->RAIL_STATE, T::Rail},           {e->INJURED_STATE, T::Injured},
        {e->DEAD_STATE, T::Dead},           {e->AFTER_SHOOT_STATE, T::AfterShoot},
        {e->CHAISAW_INJURED_STATE, T::ChaisawInjured}, {e->HALF_HP_STATE, T::HalfHp},
        {e->FROZEN_STATE, T::Frozen},
    };
    for (auto [state, type] : base) {
        ASSERT_TRUE(state) << EnemyState::TypeName(type);
        EXPECT_EQ(state->GetStateType(), type);
        // Each state belongs to this enemy, which it needs in order to act on it.
        EXPECT_EQ(state->m_enemy, e);
    }
    // The pointer itself is compared, so Idle is the enemy's own prepared state and not another of
    // the same type.
    EXPECT_EQ(e->Enemy_State(), e->IDLE_STATE);
    EXPECT_EQ(e->CurrentStateType(), T::Idle);
}

TEST_F(EnemyStateSwitch, ASwitchToTheSameTypeDoesNotReEnter) {
    testing_support::ExpectLogError logged_error("EnemyState Create Error! Type");
    ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
    Frame();
    // A second freeze while frozen neither restarts nor lengthens the first.
    e->frozenTime = 1.0f;
    // Entering copies the 1 s into the state as its limit, which is why frozenTime is set
    // beforehand.
    e->SetStateWithType(T::Frozen);
    auto* frozen = static_cast<EnemyFrozenState*>(e->FROZEN_STATE);
    Run(0.5f);
    EXPECT_NEAR(frozen->cur_frozen_time, 0.5f, 0.05f);
    // A length of 10 s would be obvious later if the second switch were to take it over.
    e->frozenTime = 10.0f;
    e->SetState(e->FROZEN_STATE);
    // The time already spent is neither reset to 0 nor changed by the call.
    EXPECT_NEAR(frozen->cur_frozen_time, 0.5f, 0.05f);
    EXPECT_EQ(frozen->max_frozen_time, 1.0f);
    // 0.5 + 0.6 = 1.1 s, just past the first limit of 1 s and far short of 10 s.
    Run(0.6f);
    EXPECT_EQ(e->CurrentStateType(), T::Idle);

    // A state carrying a bad type is a real switch away to Idle.
    auto bad = EnemyState::Create(T(32), e);
    // The enemy gets a bare pointer while the unique_ptr keeps ownership, so this state is valid
    // just until the end of the test.
    e->SetState(bad.get());
    ASSERT_EQ(e->Enemy_State(), bad.get());
    // Sameness is judged by type: this is also an Idle object, but it carries 32, so the switch
    // goes through. It also takes the enemy off the local state before that is destroyed.
    e->SetState(e->IDLE_STATE);
    EXPECT_EQ(e->Enemy_State(), e->IDLE_STATE);
}

TEST_F(EnemyStateSwitch, SetStateWithTypeReachesOnlyTheSevenBaseStates) {
    ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
    Frame();
    struct Case {
        T asked;
        T reached;
    };
    // The order of the rows matters, because a type that cannot be reached leaves the enemy in the
    // state of the row before: Show and Rail stay in Injured, HalfHp in Catching, SharkDive in
    // Idle. Dead comes last since it is not left again. Frozen, the seventh that can be reached,
    // is covered by the test above.
    for (const Case c : {Case{T::Injured, T::Injured}, Case{T::Show, T::Injured}, Case{T::Rail, T::Injured},
                         Case{T::Catching, T::Catching}, Case{T::HalfHp, T::Catching}, Case{T::Patrol, T::Patrol},
                         Case{T::Shoot, T::Shoot}, Case{T::Idle, T::Idle}, Case{T::SharkDive, T::Idle},
                         Case{T::Dead, T::Dead}}) {
        e->SetStateWithType(c.asked);
        EXPECT_EQ(e->CurrentStateType(), c.reached) << EnemyState::TypeName(c.asked);
    }
}

TEST_F(EnemyStateSwitch, StatesThatEndThemselvesGoBackToIdle) {
    struct Case {
        const char* name;
        std::function<void(ProbeEnemy&)> enter;
        float before;  // still in the state after this long
        float after;   // back in Idle after this long
    };
    // Each pair of times brackets the moment of leaving. The hurt clip gives 0.5 * 0.9 = 0.45 s,
    // between 0.4 and 0.5; the freeze of 0.7 s lies between 0.6 and 0.8.
    const std::vector<Case> cases = {
        // The hit starts the hurt clip (0.5 s); the state leaves at 90 %.
        {"Injured",
         [](ProbeEnemy& e) {
             // The state follows the progress of this clip, so the clip is started by hand here,
             // as the hit would do.
             AnimationUtil::PlayAnimate(e.game_object, e.ANI_INJURED, engine::WrapMode::Once);
             e.SetState(e.INJURED_STATE);
         },
         0.4f, 0.5f},
        {"Show", [](ProbeEnemy& e) { e.SetState(e.SHOW_STATE); }, 0.9f, 1.1f},
        {"Frozen",
         [](ProbeEnemy& e) {
             // Set before the switch, because the state takes its length on entering.
             e.frozenTime = 0.7f;
             e.SetState(e.FROZEN_STATE);
         },
         0.6f, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
        Frame();
        c.enter(*e);
        // Read from the enemy, so the table needs no column for the expected state.
        const T entered = e->CurrentStateType();
        Run(c.before);
        EXPECT_EQ(e->CurrentStateType(), entered);
        // Runs just the difference, which makes the total equal to the after time.
        Run(c.after - c.before);
        EXPECT_EQ(e->CurrentStateType(), T::Idle);
        // Removed before the next case, so a single probe is in the world at a time.
        world->Destroy(e->game_object);
        Frame();
    }
}

TEST_F(EnemyStateSwitch, OnlyIdleAndCatchingLetTheEnemyChooseAgain) {
    ProbeEnemy* e = MakeProbe({0, 0, 0}, false);
    Frame();
    // Rail holds until the rail lets go, whatever the choice would say.
    e->StartRailing();
    // Half a second gives the enemy many chances to choose another state while it is on the rail.
    Run(0.5f);
    EXPECT_EQ(e->CurrentStateType(), T::Rail);
    e->EndRailing();
    // The return to Idle is checked after a frame, not directly after the call.
    Frame();
    EXPECT_EQ(e->CurrentStateType(), T::Idle);
    // Dead is never left.
    e->SetState(e->DEAD_STATE);
    // Longer than any of the timed states above, so a death that ended by itself would be noticed.
    Run(3.0f);
    EXPECT_EQ(e->CurrentStateType(), T::Dead);
}

} // namespace
} // namespace enemies_test
