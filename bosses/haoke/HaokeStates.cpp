/*
 * Runs the boss's three skills as states. The rush and the tank are small step machines:
 * skill_stpe moves forward when a clip has played far enough, a clock runs out or the controller
 * reports the charge done, and the last step asks for idle. The states hold steps and clocks,
 * while movement, effects and damage are left to HaokeController. The summon has no steps and
 * hands its frames to the controller's FireUpdate.
 */
#include "bosses/haoke/HaokeStates.h"

#include "audio/AnimationUtil.h"
#include "bosses/haoke/HaokeController.h"
#include "enemies/navigation/ControllerNavPath.h"

namespace {

using engine::WrapMode;

HaokeController* Boss(EnemyState& s, HaokeController*& cached) {
    // The cast is unchecked, so these states may be added to a HaokeController and to no other
    // enemy. The pointer is kept for the life of the state object.
    if (!cached) cached = static_cast<HaokeController*>(s.m_enemy);
    return cached;
}
bool Played(HaokeController* h, const std::string& clip, float fraction) {
    return AnimationUtil::IsAnimationPlayedPercentage(h->game_object, clip, fraction);
}
// Skills that move him turn him only while the agent does not drive the body.
void FaceWhileStill(HaokeController* h) {
    // A boss without a nav_pather counts as standing still and keeps turning to his target.
    if (!h->nav_pather || !h->nav_pather->GetCatchingState()) h->AlwaysLookAtTarget();
}

} // namespace

void RegisterHaokeStates() {
    EnemyState::SetMaker(EnemyStateType::Haoke_Rush, [] { return std::make_unique<HaokeRush>(); });
    EnemyState::SetMaker(EnemyStateType::Haoke_Summon, [] { return std::make_unique<HaokeSummon>(); });
    EnemyState::SetMaker(EnemyStateType::Haoke_Tank, [] { return std::make_unique<HaokeTank>(); });
}

void HaokeRush::OnEnterState() {
    HaokeController* h = Boss(*this, haoke);
    skill_stpe = 0;
    cur_rush_time = 0;
    h->SetPathCatchState(false);
    h->rush_enable = false;
    AnimationUtil::CrossAnimate(h->game_object, h->ANI_RUSH_01, WrapMode::ClampForever);
    h->PlayEffRushReady();
}

void HaokeRush::DoStateLogic(float deltaTime) {
    HaokeController* h = Boss(*this, haoke);
    FaceWhileStill(h);
    switch (skill_stpe) {
    case 0:
        // The switch comes at 90 percent, so the loop blends in before the wind-up clip comes to
        // rest on its last frame.
        if (Played(h, h->ANI_RUSH_01, 0.9f)) {
            skill_stpe = 1;
            h->ANI_CUR_ATTACK = h->ANI_RUSH_02;
            AnimationUtil::CrossAnimate(h->game_object, h->ANI_RUSH_02, WrapMode::Loop);
            cur_rush_time = 0;
            h->PlayEffRush();
        }
        break;
    case 1:
        // This frame's time is counted before it is added: with a limit of 2 seconds and frames of
        // 0.25, the charge ends on the 8th frame, not the 9th. The limit also ends a charge that
        // never reaches its goal.
        if (h->OnRushUpdate() || cur_rush_time + deltaTime >= max_rush_time) {
            skill_stpe = 2;
            AnimationUtil::CrossAnimate(h->game_object, h->ANI_RUSH_03, WrapMode::ClampForever);
            h->StopEffRush();
        }
        cur_rush_time += deltaTime;
        break;
    case 2:
        if (Played(h, h->ANI_RUSH_03, 1.0f)) {
            // The step moves on before the state changes, so another tick here falls into the
            // default case and does not ask for idle twice.
            skill_stpe = 3;
            h->SetState(h->IDLE_STATE);
        }
        break;
    default: break;
    }
}

// The clean-up hangs on leaving the state, not on step 2, so it does not depend on how far the
// charge got.
void HaokeRush::OnExitState() { Boss(*this, haoke)->OnHaokeRushEnd(); }

void HaokeTank::OnEnterState() {
    HaokeController* h = Boss(*this, haoke);
    skill_stpe = 0;
    cur_ready_time = cur_rush_time = 0;
    h->SetPathCatchState(false);
    h->tank_enable = false;
    AnimationUtil::CrossAnimate(h->game_object, h->ANI_TANK_01, WrapMode::ClampForever);
}

void HaokeTank::DoStateLogic(float deltaTime) {
    HaokeController* h = Boss(*this, haoke);
    FaceWhileStill(h);
    switch (skill_stpe) {
    case 0:
        if (Played(h, h->ANI_TANK_01, 0.9f)) {
            skill_stpe = 1;
            h->ANI_CUR_ATTACK = h->ANI_TANK_02;
            AnimationUtil::CrossAnimate(h->game_object, h->ANI_TANK_02, WrapMode::Loop);
            cur_ready_time = cur_rush_time = 0;
        }
        break;
    case 1:
        // The ready clip loops, so its length cannot end this step; the clock does. cur_rush_time
        // stays 0 meanwhile, and the charge gets its full time from OnHaokeTankReady on.
        cur_ready_time += deltaTime;
        if (cur_ready_time >= max_ready_time) {
            h->OnHaokeTankReady();
            skill_stpe = 2;
        }
        break;
    case 2:
        if (h->OnTankUpdate() || cur_rush_time + deltaTime >= max_rush_time) {
            skill_stpe = 3;
            AnimationUtil::CrossAnimate(h->game_object, h->ANI_TANK_04, WrapMode::ClampForever);
            h->OnTankSkillOver();
        }
        cur_rush_time += deltaTime;
        break;
    case 3:
        if (Played(h, h->ANI_TANK_04, 1.0f)) {
            skill_stpe = 4;
            h->SetState(h->IDLE_STATE);
        }
        break;
    default: break;
    }
}

void HaokeTank::OnExitState() { Boss(*this, haoke)->OnHaokeTankEnd(); }

void HaokeSummon::OnEnterState() {
    HaokeController* h = Boss(*this, haoke);
    h->SetPathCatchState(false);
    h->EnterSummonAttack();
}

// No change of state is requested in this class; the way out of the summon has to come from the
// controller.
void HaokeSummon::DoStateLogic(float deltaTime) { Boss(*this, haoke)->FireUpdate(deltaTime); }

void HaokeSummon::OnExitState() { Boss(*this, haoke)->StopEffSummon(); }
