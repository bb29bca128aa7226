/*
 * Plays out the cook's combo, summon, dough throw and the pause after an attack as states that
 * advance by clip progress or elapsed time. On entry a state turns path following off and starts
 * its first clip; DoStateLogic then keeps him facing the target and calls SetState when the
 * sequence ends. The summon leads into the throw, the throw into the pause, and combo and pause
 * end in IDLE_STATE. State objects are reused, so whatever a run counts has to be reset on entry.
 */
#include "bosses/fatcook/FatCookStates.h"

#include "audio/AnimationUtil.h"
#include "bosses/fatcook/FatCookController.h"
#include "engine/core/Random.h"

namespace {

using engine::WrapMode;

// An unchecked cast: these states may be given to a FatCookController and to no other enemy.
FatCookController* Cook(EnemyState& s) { return static_cast<FatCookController*>(s.m_enemy); }
engine::GameObject* Obj(EnemyState& s) { return s.m_enemy->game_object; }
bool Played(EnemyState& s, const std::string& clip, float fraction) {
    return AnimationUtil::IsAnimationPlayedPercentage(Obj(s), clip, fraction);
}

} // namespace

void RegisterFatCookStates() {
    EnemyState::SetMaker(EnemyStateType::FatCook_Combo, [] { return std::make_unique<FatCookCombo>(); });
    EnemyState::SetMaker(EnemyStateType::FatCook_Summon, [] { return std::make_unique<FatCookSummon>(); });
    EnemyState::SetMaker(EnemyStateType::FatCook_Miantuan, [] { return std::make_unique<FatCookMiantuan>(); });
    EnemyState::SetMaker(EnemyStateType::FatCook_AfterAttack, [] { return std::make_unique<FatCookAfterAttack>(); });
}

// Without these resets a second combo would begin in the finished phase 4 and never leave it.
void FatCookCombo::OnEnterState() {
    skill_stpe = 0;
    cur_combo_time = cur_combo_rest_time = 0;
    m_enemy->SetPathCatchState(false);
    AnimationUtil::CrossAnimate(Obj(*this), Cook(*this)->ANI_SKILL_FOCUS, WrapMode::ClampForever);
}

// Phases run 0 focus, 1 running blows, 2 closing clip, 3 rest, 4 finished. He follows the path in
// phase 1 alone; the other active phases switch it off on each call.
void FatCookCombo::DoStateLogic(float deltaTime) {
    FatCookController* cook = Cook(*this);
    cook->AlwaysLookAtTarget();
    switch (skill_stpe) {
    case 0:
        cook->SetPathCatchState(false);
        if (Played(*this, cook->ANI_SKILL_FOCUS, 0.9f)) {
            skill_stpe = 1;
            AnimationUtil::CrossAnimate(Obj(*this), cook->ANI_SKILL_COMBO, WrapMode::Loop);
        }
        break;
    case 1:
        // Time is added before the test, so a combo_time of 5 with steps of 0.5 s ends on the
        // tenth call. The looping clip has no end of its own, which is why a timer decides here.
        cur_combo_time += deltaTime;
        cook->SetPathCatchState(true);
        if (cur_combo_time >= combo_time) {
            skill_stpe = 2;
            AnimationUtil::CrossAnimate(Obj(*this), cook->ANI_SKILL_COMBO_END, WrapMode::ClampForever);
        }
        break;
    case 2:
        cook->SetPathCatchState(false);
        if (Played(*this, cook->ANI_SKILL_COMBO_END, 0.9f)) {
            skill_stpe = 3;
            AnimationUtil::CrossAnimate(Obj(*this), cook->ANI_SKILL_REST, WrapMode::Loop);
        }
        break;
    case 3:
        cur_combo_rest_time += deltaTime;
        cook->SetPathCatchState(false);
        if (cur_combo_rest_time >= combo_rest_time) {
            // Phase 4 has no case, so a further call would do nothing but turn him to the target.
            skill_stpe = 4;
            cook->SetState(cook->IDLE_STATE);
        }
        break;
    default: break;
    }
}

void FatCookSummon::OnEnterState() {
    FatCookController* cook = Cook(*this);
    cook->SetPathCatchState(false);
    AnimationUtil::CrossAnimate(Obj(*this), cook->ANI_SKILL_SUMMON, WrapMode::ClampForever);
    cook->PlayEffSummon();
}

void FatCookSummon::DoStateLogic(float) {
    FatCookController* cook = Cook(*this);
    cook->AlwaysLookAtTarget();
    // Waits for the full clip, since the throw starts its own clip on entry and would cut this one
    // short.
    if (Played(*this, cook->ANI_SKILL_SUMMON, 1.0f)) cook->SetState(cook->SKILL_MIANTUAN_STATE);
}

void FatCookMiantuan::OnEnterState() {
    FatCookController* cook = Cook(*this);
    cook->SetPathCatchState(false);
    AnimationUtil::CrossAnimate(Obj(*this), cook->ANI_SKILL_MIANTUAN, WrapMode::ClampForever);
    cook->PlayEffMiantuan();
}

void FatCookMiantuan::DoStateLogic(float) {
    FatCookController* cook = Cook(*this);
    cook->AlwaysLookAtTarget();
    if (!Played(*this, cook->ANI_SKILL_MIANTUAN, 1.0f)) return;
    // Has to be set before SetState, whose OnEnterState picks the idle clip by it.
    if (auto* after = dynamic_cast<FatCookAfterAttack*>(cook->AFTER_ATTACK_STATE)) after->IsAfterMiantuan = true;
    cook->SetState(cook->AFTER_ATTACK_STATE);
}

int FatCookAfterAttack::Draw() const { return engine::Random::Range(0, 2); }

void FatCookAfterAttack::OnEnterState() {
    FatCookController* cook = Cook(*this);
    step = 1;
    cook->SetPathCatchState(false);
    // Leaves random as it was, which is harmless because DoStateLogic tests IsAfterMiantuan first
    // as well.
    if (IsAfterMiantuan) {
        AnimationUtil::CrossAnimate(Obj(*this), cook->ANI_IDLE_02, WrapMode::ClampForever);
        return;
    }
    // 1 picks the short pause, Idle02 then Idle01; another value picks the longer one that ends in
    // the backward step.
    random = Draw();
    AnimationUtil::CrossAnimate(Obj(*this), random == 1 ? cook->ANI_IDLE_02 : cook->ANI_IDLE_01, WrapMode::ClampForever);
}

// Follows the route chosen on entry, so IsAfterMiantuan and random must not change while the state
// runs.
void FatCookAfterAttack::DoStateLogic(float deltaTime) {
    FatCookController* cook = Cook(*this);
    cook->AlwaysLookAtTarget();
    if (IsAfterMiantuan) {
        if (Played(*this, cook->ANI_IDLE_02, 1.0f)) cook->SetState(cook->IDLE_STATE);
        return;
    }
    if (random == 1) {
        if (step == 1 && Played(*this, cook->ANI_IDLE_02, 0.95f)) {
            step = 2;
            AnimationUtil::CrossAnimate(Obj(*this), cook->ANI_IDLE_01, WrapMode::ClampForever);
        } else if (step == 2 && Played(*this, cook->ANI_IDLE_01, 1.0f)) {
            cook->SetState(cook->IDLE_STATE);
        }
        return;
    }
    if (step == 1 && Played(*this, cook->ANI_IDLE_01, 0.95f)) {
        step = 2;
        AnimationUtil::CrossAnimate(Obj(*this), cook->ANI_IDLE_01, WrapMode::ClampForever);
    } else if (step == 2 && Played(*this, cook->ANI_IDLE_01, 0.95f)) {
        step = 3;
        AnimationUtil::CrossAnimate(Obj(*this), cook->ANI_IDLE_03, WrapMode::ClampForever);
    } else if (step == 3) {
        // He was turned to the target at the top of this call, so backwards leads away from it.
        // The retreat lasts as long as the clip does.
        cook->MoveBack(deltaTime);
        if (Played(*this, cook->ANI_IDLE_03, 1.0f)) cook->SetState(cook->IDLE_STATE);
    }
}
