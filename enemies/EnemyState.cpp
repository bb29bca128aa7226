/*
 * Builds state objects from a table indexed by state type and runs the generic ones. Create takes
 * the object from a registered maker or else from the table, stamps type and leavability on it,
 * fills in starting numbers and binds the enemy last. After that the enter, logic and exit hooks
 * work through m_enemy, which supplies clip names, does the moving and firing, and receives
 * SetState when a state ends itself. Makers are shared by all enemies and affect only states
 * created after they are set.
 */
#include "enemies/EnemyState.h"

#include <array>

#include "audio/AnimationUtil.h"
#include "enemies/EnemyController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

using engine::WrapMode;

// Sizes both arrays below, which are indexed by the raw enum value; a new state type needs this
// raised and a row at its own index.
constexpr int kTypeCount = 32;  // 1..31 are real types

// leavable becomes the state's enable_change_state; make builds the default object when no
// override yields one.
struct Row {
    const char* name;
    bool leavable;
    EnemyState::Maker make;
};

template <class S> std::unique_ptr<EnemyState> Make() { return std::make_unique<S>(); }

// Rows are found by position, not by name: a row inserted in the middle would give the types after
// it the wrong class. Row 0 has no maker and serves only TypeName, as InTable keeps Create away
// from it.
const std::array<Row, kTypeCount>& Table() {
    static const std::array<Row, kTypeCount> table = {{
        {"None", true, nullptr},
        {"Idle", true, Make<EnemyIdleState>},
        {"Patrol", true, Make<EnemyPatrolState>},
        {"Catching", true, Make<EnemyCatchingState>},
        {"Shoot", false, Make<EnemyAttackState>},
        {"Injured", false, Make<EnemyInjuredState>},
        {"Show", false, Make<EnemyShowState>},
        {"AfterShoot", false, Make<EnemyAfterAttackState>},
        {"Perceive", false, Make<EnemyPerceiveState>},
        {"Rail", false, Make<EnemyRailState>},
        {"NurseSkill", false, Make<NurseSkillState>},
        {"Crow_Rush", false, Make<CrowRushState>},
        {"FatCook_Combo", false, Make<FatCookComboState>},
        {"FatCook_Summon", false, Make<FatCookSummonState>},
        {"FatCook_Miantuan", false, Make<FatCookMiantuanState>},
        {"FatCook_AfterAttack", false, Make<FatCookAfterAttackState>},
        {"Haoke_Rush", false, Make<HaokeRushState>},
        {"Haoke_Summon", false, Make<HaokeSummonState>},
        {"Haoke_Tank", false, Make<HaokeTankState>},
        {"ChaisawInjured", false, Make<EnemyChaisawInjuredState>},
        {"Dead", false, Make<EnemyDeadState>},
        {"HalfHp", false, Make<BossHalfHpState>},
        {"WrestlerWind", false, Make<WrestlerWindState>},
        {"WrestlerRush", false, Make<WrestlerRushState>},
        {"WrestlerBellow", false, Make<WrestlerBellowState>},
        {"HalloweenReplication", false, Make<HalloweenReplicationState>},
        {"HalloweenWindSword", false, Make<HalloweenWindSwordState>},
        {"HalloweenWindSwordSub", false, Make<HalloweenWindSwordSubState>},
        {"SharkRush", false, Make<SharkRushState>},
        {"SharkMissile", false, Make<SharkMissileState>},
        {"SharkDive", false, Make<SharkDiveState>},
        {"Frozen", false, Make<EnemyFrozenState>},
    }};
    return table;
}

// A function-local static is built on first use, so SetMaker may be called even while other
// globals are still being initialised. Entries start empty, which Create reads as no override.
std::array<EnemyState::Maker, kTypeCount>& Overrides() {
    static std::array<EnemyState::Maker, kTypeCount> makers;
    return makers;
}

bool InTable(EnemyStateType type) { return int(type) >= 1 && int(type) < kTypeCount; }

// A maker may return a class that is not an S; the cast then fails and the fill is skipped instead
// of writing into the wrong object. Subclasses of S pass and get the values.
template <class S> void Start(EnemyState& s, void (*fill)(S&)) {
    if (auto* typed = dynamic_cast<S*>(&s)) fill(*typed);
}

// The starting values of the skill states.
void FillInitialValues(EnemyState& s) {
    // Runs after the constructor, so these numbers replace what a registered subclass set there
    // for the same fields. Other values have to be set later, for example on entering the state.
    switch (s.state_type) {
    case EnemyStateType::NurseSkill: Start<NurseSkillState>(s, [](auto& x) { x.skill_time = 1.5f; }); break;
    case EnemyStateType::FatCook_Combo:
        Start<FatCookComboState>(s, [](auto& x) {
            x.combo_time = 5;
            x.combo_rest_time = 3;
        });
        break;
    case EnemyStateType::FatCook_AfterAttack: Start<FatCookAfterAttackState>(s, [](auto& x) { x.step = 1; }); break;
    case EnemyStateType::Haoke_Rush: Start<HaokeRushState>(s, [](auto& x) { x.max_rush_time = 2; }); break;
    case EnemyStateType::Haoke_Tank:
        Start<HaokeTankState>(s, [](auto& x) {
            x.max_ready_time = 0.2f;
            x.max_rush_time = 2;
        });
        break;
    case EnemyStateType::WrestlerWind: Start<WrestlerWindState>(s, [](auto& x) { x.max_wind_time = 2; }); break;
    case EnemyStateType::WrestlerRush:
        Start<WrestlerRushState>(s, [](auto& x) {
            x.max_rush_time = 2;
            x.max_jump_time = 0.5f;
        });
        break;
    case EnemyStateType::WrestlerBellow: Start<WrestlerBellowState>(s, [](auto& x) { x.max_bellow_time = 2; }); break;
    case EnemyStateType::SharkRush:
        Start<SharkRushState>(s, [](auto& x) {
            x.max_rush_time = 2;
            x.max_rest_time = 2;
        });
        break;
    case EnemyStateType::SharkDive: Start<SharkDiveState>(s, [](auto& x) { x.max_dive_time = 2; }); break;
    default: break;
    }
}

engine::GameObject* Obj(EnemyState& s) { return s.m_enemy ? s.m_enemy->game_object : nullptr; }

// Called every frame: the check keeps the cross-fade from restarting each time, yet brings the
// loop back if another clip has replaced it.
void KeepLooping(EnemyState& s, const std::string& clip) {
    if (!AnimationUtil::IsPlayingAnimation(Obj(s), clip)) AnimationUtil::CrossAnimate(Obj(s), clip, WrapMode::Loop);
}

} // namespace

std::string EnemyState::TypeName(EnemyStateType type) {
    if (InTable(type) || type == EnemyStateType::None) return Table()[size_t(type)].name;
    return std::to_string(int(type));
}

void EnemyState::SetMaker(EnemyStateType type, Maker maker) {
    if (!InTable(type)) {
        engine::Log::Error("EnemyState SetMaker: no state type ", int(type));
        return;
    }
    // Kept by type alone, so of two makers set for one type the later one serves every enemy.
    Overrides()[size_t(type)] = std::move(maker);
}

std::unique_ptr<EnemyState> EnemyState::Create(EnemyStateType type, EnemyController* enemy) {
    std::unique_ptr<EnemyState> state;
    if (InTable(type)) {
        const Row& row = Table()[size_t(type)];
        const Maker& own = Overrides()[size_t(type)];
        if (own) state = own();
        // Also reached when an override returns null, so a maker can decline and the default class
        // is still made.
        if (!state) state = row.make();
        state->enable_change_state = row.leavable;
        state->state_type = type;
        // Switches on state_type, so it has to follow the assignment above.
        FillInitialValues(*state);
    } else {
        // An unusable type still gives the caller an object instead of null: type 40 idles, but
        // keeps 40 in state_type. None lands here too.
        state = std::make_unique<EnemyIdleState>();
        state->enable_change_state = true;
        engine::Log::Error("EnemyState Create Error! Type:", TypeName(type));
        state->state_type = type;
    }
    // Bound last: constructors and the fill step see a null m_enemy and must not use it.
    state->m_enemy = enemy;
    return state;
}

// Path catching is left as the previous state set it.
void EnemyIdleState::OnEnterState() { AnimationUtil::CrossAnimate(Obj(*this), m_enemy->ANI_IDLE, WrapMode::Loop); }
void EnemyIdleState::DoStateLogic(float) { KeepLooping(*this, m_enemy->ANI_IDLE); }

void EnemyPatrolState::OnEnterState() {
    m_enemy->EnterPatrol();
    m_enemy->SetPathCatchState(true);
}
void EnemyPatrolState::DoStateLogic(float deltaTime) {
    KeepLooping(*this, m_enemy->ANI_RUN);
    m_enemy->DoPatrol(deltaTime);
}
// Clearing the flag on exit covers whichever state follows patrol.
void EnemyPatrolState::OnExitState() {
    m_enemy->is_partol = false;
    m_enemy->SetTargetPlayer();
}

void EnemyCatchingState::OnEnterState() { m_enemy->SetPathCatchState(true); }
void EnemyCatchingState::DoStateLogic(float deltaTime) {
    KeepLooping(*this, m_enemy->ANI_RUN);
    m_enemy->DoSpecialCatching(deltaTime);
}

void EnemyAttackState::OnEnterState() {
    m_enemy->SetPathCatchState(false);
    m_enemy->EnterAttack();
}
// No end condition here: FireUpdate has to set the next state, as the nurse's does at 90 % of her
// clip.
void EnemyAttackState::DoStateLogic(float deltaTime) { m_enemy->FireUpdate(deltaTime); }

void EnemyAfterAttackState::OnEnterState() {
    AnimationUtil::CrossAnimate(Obj(*this), m_enemy->ANI_IDLE, WrapMode::Loop);
}
void EnemyAfterAttackState::DoStateLogic(float deltaTime) { m_enemy->AfterFireUpdate(deltaTime); }

// The hit already started the hurt clip.
void EnemyInjuredState::OnEnterState() { m_enemy->SetPathCatchState(false); }
// ANI_INJURED is read anew each frame, so it must name the clip the last hit started; a kind that
// varies its hurt clips renames it before the hit is handled.
void EnemyInjuredState::DoStateLogic(float) {
    if (AnimationUtil::IsAnimationPlayedPercentage(Obj(*this), m_enemy->ANI_INJURED, 0.9f))
        m_enemy->SetState(m_enemy->IDLE_STATE);
}

void EnemyShowState::OnEnterState() {
    AnimationUtil::Stop(Obj(*this));
    AnimationUtil::PlayAnimate(Obj(*this), m_enemy->ANI_SHOW, WrapMode::ClampForever);
    m_enemy->SetPathCatchState(false);
    m_enemy->OnShowUnderGround();
    m_enemy->HideHpbar();
}
void EnemyShowState::DoStateLogic(float) {
    if (!AnimationUtil::AnimationEnds(Obj(*this), m_enemy->ANI_SHOW)) return;
    AnimationUtil::Stop(Obj(*this));
    m_enemy->SetState(m_enemy->IDLE_STATE);
}
// Done on exit, not at the clip's end, so the bar also returns when another state cuts the show
// short.
void EnemyShowState::OnExitState() {
    m_enemy->ShowHpbar();
    m_enemy->OnShowOver();
}

void EnemyPerceiveState::OnEnterState() {
    m_enemy->SetPathCatchState(false);
    if (!AnimationUtil::IsPlayingAnimation(Obj(*this), m_enemy->ANI_PERCEIVE))
        AnimationUtil::CrossAnimate(Obj(*this), m_enemy->ANI_PERCEIVE, WrapMode::Once);
}
void EnemyPerceiveState::DoStateLogic(float) {
    if (AnimationUtil::IsAnimationPlayedPercentage(Obj(*this), m_enemy->ANI_PERCEIVE, 0.6f))
        m_enemy->SetState(m_enemy->IDLE_STATE);
}

void EnemyRailState::OnEnterState() {
    engine::Log::Info("enemy enter rail state.enemy:", m_enemy->Name(), " ani:", m_enemy->ANI_RAIL);
    m_enemy->SetPathCatchState(false);
}
// Nothing here ends the state, so the change has to come from outside.
void EnemyRailState::DoStateLogic(float) { KeepLooping(*this, m_enemy->ANI_RAIL); }

void EnemyChaisawInjuredState::OnEnterState() {
    m_enemy->SetPathCatchState(false);
    AnimationUtil::PlayAnimate(Obj(*this), m_enemy->ANI_CHAISAW_INJURED, WrapMode::Loop);
}

void EnemyDeadState::OnEnterState() {
    dead_step = 0;
    AnimationUtil::Stop(Obj(*this));
    AnimationUtil::PlayAnimate(Obj(*this), m_enemy->ANI_DEAD, WrapMode::ClampForever);
    if (m_enemy->IsBoss()) m_enemy->OnBossDead();
}
// Repeated each frame, so path catching switched on after the death goes off again.
void EnemyDeadState::DoStateLogic(float) {
    m_enemy->SetPathCatchState(false);
    if (!m_enemy->IsBoss()) return;
    // At most one step is taken per frame. If a long frame jumps from 20 % to the end, this call
    // comes now and the end call on the next frame, when the clamped clip still counts as fully
    // played.
    if (dead_step == 0 && AnimationUtil::IsAnimationPlayedPercentage(Obj(*this), m_enemy->ANI_DEAD, 0.3f)) {
        dead_step = 1;
        m_enemy->OnBossDeadHalf();
    } else if (dead_step == 1 && AnimationUtil::IsAnimationPlayedPercentage(Obj(*this), m_enemy->ANI_DEAD, 1.0f)) {
        dead_step = 2;
        m_enemy->OnBossDeadEnd();
    }
}

void EnemyFrozenState::OnEnterState() {
    m_enemy->SetPathCatchState(false);
    cur_frozen_time = 0;
    // Copied on entry, so frozenTime has to be set before the state is; a later change does not
    // alter a freeze already running.
    max_frozen_time = m_enemy->frozenTime;
    m_enemy->OnEnterFrozenState();
}
void EnemyFrozenState::DoStateLogic(float deltaTime) {
    cur_frozen_time += deltaTime;
    // With a frozenTime of 2 and frames of 0.5 s the fourth frame thaws the enemy; a time of 0
    // ends on the first.
    if (cur_frozen_time >= max_frozen_time) m_enemy->SetState(m_enemy->IDLE_STATE);
}
void EnemyFrozenState::OnExitState() { m_enemy->OnExitFrozenState(); }
