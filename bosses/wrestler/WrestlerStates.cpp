/*
 * Drives the wrestler's three skills as step machines. OnEnterState rewinds skill_stpe and starts
 * a wind-up clip, DoStateLogic moves the step on when a clip or timer runs out, and the last step
 * hands over to IDLE_STATE. The states keep only steps and timers; tuning values, clip names and
 * the effects of a step live in the controller. Each OnExitState calls the skill's Over method, so
 * a skill left half-way is closed too.
 */
#include "bosses/wrestler/WrestlerStates.h"

#include "audio/AnimationUtil.h"
#include "bosses/wrestler/WrestlerController.h"
#include "enemies/navigation/ControllerNavPath.h"

namespace {

using engine::WrapMode;

// The cast is unchecked, so these states may only be given to a WrestlerController. It is done
// once; a later change of m_enemy would not be noticed.
WrestlerController* Boss(EnemyState& s, WrestlerController*& cached) {
    if (!cached) cached = static_cast<WrestlerController*>(s.m_enemy);
    return cached;
}
bool Played(WrestlerController* w, const std::string& clip, float fraction) {
    return AnimationUtil::IsAnimationPlayedPercentage(w->game_object, clip, fraction);
}
// While the agent does not drive him, he turns to his target.
void FaceWhileStill(WrestlerController* w) {
    // Having no nav_pather counts as standing still, so he turns then too.
    if (!w->nav_pather || !w->nav_pather->GetCatchingState()) w->AlwaysLookAtTarget();
}

} // namespace

// A maker builds a new object at each call, so two wrestlers never share a step or timer.
void RegisterWrestlerStates() {
    EnemyState::SetMaker(EnemyStateType::WrestlerWind, [] { return std::make_unique<WrestlerWind>(); });
    EnemyState::SetMaker(EnemyStateType::WrestlerRush, [] { return std::make_unique<WrestlerRush>(); });
    EnemyState::SetMaker(EnemyStateType::WrestlerBellow, [] { return std::make_unique<WrestlerBellow>(); });
}

void WrestlerWind::OnEnterState() {
    WrestlerController* w = Boss(*this, wrestler);
    // Copied at entry: a change to wind_time during the skill counts from the next entry. With 0
    // the loop step ends after a single OnWindUpdate.
    max_wind_time = w->wind_time;
    skill_stpe = 0;
    w->SetPathCatchState(false);
    w->wind_enable = false;
    AnimationUtil::CrossAnimate(w->game_object, w->ANI_WIND_01, WrapMode::ClampForever);
}

void WrestlerWind::DoStateLogic(float deltaTime) {
    WrestlerController* w = Boss(*this, wrestler);
    FaceWhileStill(w);
    switch (skill_stpe) {
    case 0:
        if (Played(w, w->ANI_WIND_01, 0.9f)) {
            skill_stpe = 1;
            w->ANI_CUR_ATTACK = w->ANI_WIND_02;
            AnimationUtil::CrossAnimate(w->game_object, w->ANI_WIND_02, WrapMode::Loop);
            w->OnWrestlerWindReady();
            cur_wind_time = 0;
        }
        break;
    case 1:
        // Updated before the time test, so the closing frame still gets its update: 2 seconds at
        // 0.5 a frame makes four.
        w->OnWindUpdate(deltaTime);
        cur_wind_time += deltaTime;
        if (cur_wind_time >= max_wind_time) {
            skill_stpe = 2;
            AnimationUtil::CrossAnimate(w->game_object, w->ANI_WIND_03, WrapMode::ClampForever);
            // Runs again from OnExitState, so OnWrestlerWindOver has to bear a second call.
            w->OnWrestlerWindOver();
        }
        break;
    case 2:
        if (Played(w, w->ANI_WIND_03, 1.0f)) {
            // No case handles 3, so a further update before the state changes does nothing.
            skill_stpe = 3;
            w->SetState(w->IDLE_STATE);
        }
        break;
    default: break;
    }
}

// Leaving during the wind-up gets here without OnWrestlerWindReady having run.
void WrestlerWind::OnExitState() { Boss(*this, wrestler)->OnWrestlerWindOver(); }

void WrestlerBellow::OnEnterState() {
    WrestlerController* w = Boss(*this, wrestler);
    max_bellow_time = w->bellow_time;
    skill_stpe = 0;
    w->SetPathCatchState(false);
    // CouldEnterBellowState returns just this flag, and nothing in this state sets it back.
    w->bellow_enable = false;
    // Unlike the wind, readied at entry and not after the wind-up; the pulses of OnBellowUpdate
    // still wait for step 1.
    w->OnWrestlerBellowReady();
    AnimationUtil::CrossAnimate(w->game_object, w->ANI_BELLOW_01, WrapMode::ClampForever);
}

void WrestlerBellow::DoStateLogic(float deltaTime) {
    WrestlerController* w = Boss(*this, wrestler);
    FaceWhileStill(w);
    switch (skill_stpe) {
    case 0:
        if (Played(w, w->ANI_BELLOW_01, 0.9f)) {
            skill_stpe = 1;
            w->ANI_CUR_ATTACK = w->ANI_BELLOW_02;
            AnimationUtil::CrossAnimate(w->game_object, w->ANI_BELLOW_02, WrapMode::Loop);
            cur_bellow_time = 0;
        }
        break;
    case 1:
        w->OnBellowUpdate(deltaTime);
        cur_bellow_time += deltaTime;
        if (cur_bellow_time >= max_bellow_time) {
            skill_stpe = 2;
            AnimationUtil::CrossAnimate(w->game_object, w->ANI_BELLOW_03, WrapMode::ClampForever);
            w->OnWrestlerBellowOver();
        }
        break;
    case 2:
        if (Played(w, w->ANI_BELLOW_03, 1.0f)) {
            skill_stpe = 3;
            w->SetState(w->IDLE_STATE);
        }
        break;
    default: break;
    }
}

void WrestlerBellow::OnExitState() { Boss(*this, wrestler)->OnWrestlerBellowOver(); }

void WrestlerRush::OnEnterState() {
    WrestlerController* w = Boss(*this, wrestler);
    max_rush_time = w->rush_time;
    // Left-over time from an earlier rush would cut the next run or flight short.
    cur_rush_time = cur_jump_time = 0;
    skill_stpe = 0;
    w->SetPathCatchState(false);
    w->rush_enable = false;
    AnimationUtil::CrossAnimate(w->game_object, w->ANI_RUSH_01, WrapMode::ClampForever);
}

void WrestlerRush::DoStateLogic(float deltaTime) {
    WrestlerController* w = Boss(*this, wrestler);
    FaceWhileStill(w);
    // Steps: 0 wind-up, 1 run, 2 take-off, 3 flight, 4 landing clip begun while flight time
    // remains, 5 landing clip after the flight, 6 done.
    switch (skill_stpe) {
    case 0:
        if (Played(w, w->ANI_RUSH_01, 0.9f)) {
            skill_stpe = 1;
            AnimationUtil::CrossAnimate(w->game_object, w->ANI_RUSH_02, WrapMode::Loop);
            w->OnWrestlerRushReady();
        }
        break;
    case 1:
        cur_rush_time += deltaTime;
        // Tested before the clock, so a jump that becomes possible on the last frame of the run
        // still happens.
        if (w->CheckEnableRushJump()) {
            skill_stpe = 2;
            AnimationUtil::CrossAnimate(w->game_object, w->ANI_RUSH_03, WrapMode::ClampForever);
            // Set before the take-off clip; OnStartJump uses it one step later, and nothing here
            // renews it meanwhile.
            w->ResetRushJumpTarget();
            w->SetPathCatchState(false);
        } else if (w->CheckRushJumpTooClose() || cur_rush_time >= max_rush_time) {
            w->SetState(w->IDLE_STATE);
        }
        break;
    case 2:
        if (Played(w, w->ANI_RUSH_03, 1.0f)) {
            skill_stpe = 3;
            // A time of 0 sends step 3 to step 5 on its first update.
            max_jump_time = w->OnStartJump();
            AnimationUtil::CrossAnimate(w->game_object, w->ANI_RUSH_04, WrapMode::Loop);
        }
        break;
    case 3:
        cur_jump_time += deltaTime;
        w->OnRushJumpUpdate(deltaTime);
        if (cur_jump_time >= max_jump_time) {
            skill_stpe = 5;
            AnimationUtil::CrossAnimate(w->game_object, w->ANI_RUSH_05, WrapMode::ClampForever);
            w->OnStopJump();
        } else if (w->CheckJumpAlmostFinish()) {
            skill_stpe = 4;
            AnimationUtil::CrossAnimate(w->game_object, w->ANI_RUSH_05, WrapMode::ClampForever);
        }
        break;
    case 4:
        cur_jump_time += deltaTime;
        if (cur_jump_time >= max_jump_time) w->OnStopJump();
        if (Played(w, w->ANI_RUSH_05, 1.0f)) {
            skill_stpe = 6;
            w->SetState(w->IDLE_STATE);
            // Needed when the landing clip ends before the flight time does; otherwise the call
            // above has already been made, possibly on several frames.
            w->OnStopJump();
        }
        break;
    case 5:
        if (Played(w, w->ANI_RUSH_05, 1.0f)) {
            skill_stpe = 6;
            w->SetState(w->IDLE_STATE);
        }
        break;
    default: break;
    }
}

// Also closes a run that ended without a jump.
void WrestlerRush::OnExitState() { Boss(*this, wrestler)->OnWrestlerRushOver(); }
