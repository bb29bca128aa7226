/*
 * Runs the shark's rush, missile throw and dive as states that move on when a clip has played far
 * enough or a timer has filled. Entering one stops the chase, clears the skill's enable flag and
 * starts the first clip; the per-tick logic then calls the controller, which holds the effects,
 * the charge and the damage. Each asks for Idle at its end, and the exit handlers hand the
 * clean-up back to the controller.
 */
#include "bosses/shark/SharkStates.h"

#include "audio/AnimationUtil.h"
#include "bosses/shark/SharkController.h"
#include "enemies/navigation/ControllerNavPath.h"

namespace {

using engine::WrapMode;

bool Played(SharkController* s, const std::string& clip, float fraction) {
    return AnimationUtil::IsAnimationPlayedPercentage(s->game_object, clip, fraction);
}

// While the agent does not drive the body, the boss turns to its target.
void FaceWhileStill(SharkController* s) {
    if (!s->nav_pather || !s->nav_pather->GetCatchingState()) s->AlwaysLookAtTarget();
}

} // namespace

void RegisterSharkStates() {
    // Each call of a maker builds a new state, so the states it hands out share no step counter or
    // timer.
    EnemyState::SetMaker(EnemyStateType::SharkRush, [] { return std::make_unique<SharkRush>(); });
    EnemyState::SetMaker(EnemyStateType::SharkMissile, [] { return std::make_unique<SharkMissile>(); });
    EnemyState::SetMaker(EnemyStateType::SharkDive, [] { return std::make_unique<SharkDive>(); });
}

void SharkRush::OnEnterState() {
    // The controller pointer and the rest time are taken on the first entry only; a later change
    // of rush_rest_time does not reach this state.
    if (!shark) {
        shark = static_cast<SharkController*>(m_enemy);
        max_rest_time = shark->rush_rest_time;
    }
    skill_stpe = 0;
    shark->SetPathCatchState(false);
    shark->rush_enable = false;
    cur_rush_time = cur_rest_time = 0;
    AnimationUtil::CrossAnimate(shark->game_object, shark->ANI_RUSH_01, WrapMode::ClampForever);
}

void SharkRush::DoStateLogic(float deltaTime) {
    if (!shark) return;
    FaceWhileStill(shark);
    switch (skill_stpe) {
    case 0:
        if (Played(shark, shark->ANI_RUSH_01, 0.95f)) {
            skill_stpe = 1;
            shark->ANI_CUR_ATTACK = shark->ANI_RUSH_02;
            AnimationUtil::CrossAnimate(shark->game_object, shark->ANI_RUSH_02, WrapMode::Loop);
            shark->OnSharkRushReady();
            shark->ShowSharkRushEff(true);
            shark->ShowSharkDivingEff(true);
        }
        break;
    case 1: {
        bool over = shark->OnRushUpdate(deltaTime);
        if (!over) {
            cur_rush_time += deltaTime;
            // The time limit ends a charge that never gets near its point; without it the state
            // could stay in this step for good.
            over = cur_rush_time >= max_rush_time;
        }
        if (over) {
            skill_stpe = 2;
            AnimationUtil::CrossAnimate(shark->game_object, shark->ANI_RUSH_03, WrapMode::ClampForever);
            shark->SetPathCatchState(false);
            // The pulse is struck before any state change, because CheckHit picks its effect by
            // the current state.
            shark->CheckHit();
            shark->ShowSharkRushEff(false);
            shark->ShowSharkDivingEff(false);
        }
        break;
    }
    case 2:
        if (Played(shark, shark->ANI_RUSH_03, 0.95f)) {
            skill_stpe = 3;
            AnimationUtil::CrossAnimate(shark->game_object, shark->ANI_RUSH_04, WrapMode::Loop);
        }
        break;
    case 3:
        cur_rest_time += deltaTime;
        if (cur_rest_time >= max_rest_time) {
            skill_stpe = 4;
            shark->SetState(shark->IDLE_STATE);
        }
        break;
    default: break;
    }
}

void SharkRush::OnExitState() {
    if (shark) shark->OnSharkRushEnd();
}

void SharkMissile::OnEnterState() {
    if (!shark) shark = static_cast<SharkController*>(m_enemy);
    shark->SetPathCatchState(false);
    shark->missile_enable = false;
    AnimationUtil::CrossAnimate(shark->game_object, shark->ANI_MISSILE, WrapMode::ClampForever);
    shark->PlayWeaponClip();
}

void SharkMissile::DoStateLogic(float) {
    if (!shark) return;
    FaceWhileStill(shark);
    // Only the end of the throw clip closes this state; the looped weapon clip has no end of its
    // own, so the exit handler stops it.
    if (Played(shark, shark->ANI_MISSILE, 1.0f)) shark->SetState(shark->IDLE_STATE);
}

void SharkMissile::OnExitState() {
    if (shark) shark->StopWeaponClips();
}

void SharkDive::OnEnterState() {
    if (!shark) {
        shark = static_cast<SharkController*>(m_enemy);
        max_dive_time = shark->dive_time;
    }
    skill_stpe = 0;
    shark->SetPathCatchState(false);
    shark->dive_enable = false;
    cur_dive_time = 0;
    AnimationUtil::CrossAnimate(shark->game_object, shark->ANI_DIVE_01, WrapMode::ClampForever);
}

void SharkDive::DoStateLogic(float deltaTime) {
    if (!shark) return;
    FaceWhileStill(shark);
    switch (skill_stpe) {
    case 0:
        if (Played(shark, shark->ANI_DIVE_01, 1.0f)) {
            skill_stpe = 1;
            shark->SetPathCatchState(true);
            shark->OnSharkDiveReady();
        }
        break;
    case 1:
        cur_dive_time += deltaTime;
        if (cur_dive_time >= max_dive_time) {
            skill_stpe = 2;
            AnimationUtil::CrossAnimate(shark->game_object, shark->ANI_DIVE_02, WrapMode::ClampForever);
            shark->SetPathCatchState(false);
            // The pulse goes out while the fin still shows; the fin is then hidden before the body
            // returns, since it stands for the collider being off.
            shark->CheckHit();
            shark->ShowSharkFin(false);
            shark->ShowSharkDivingEff(false);
            shark->ShowSharkBody(true);
            shark->ShowSharkDiveOutEff();
        }
        break;
    case 2:
        if (Played(shark, shark->ANI_DIVE_02, 1.0f)) {
            skill_stpe = 3;
            shark->SetState(shark->IDLE_STATE);
        }
        break;
    default: break;
    }
}

void SharkDive::OnExitState() {
    // Cleaning up on exit covers a dive left halfway as well as one that reached its last step.
    if (shark) shark->OnSharkDiveEnd();
}
