/*
 * Animates a teammate's move and fire states by asking the player for a clip name and starting
 * that clip when it is not already playing. MakePlayerCoopState builds one object per state type
 * and passes the types it does not list to the skill factory. The classes here add no fields of
 * their own: what they read and change lives in m_player, which has to be set before a state runs.
 * Without a weapon in hand, the shoot, after-shoot, reload and switch states fall back to a
 * looping clip and skip the weapon calls. The switch-weapon and got-hit states move the player on
 * by themselves, through SetFireState and ResetFireIdle.
 */
#include "player/avatars/PlayerCoopStates.h"

#include "audio/AnimationUtil.h"
#include "data/AvatarData.h"
#include "engine/core/GameObject.h"
#include "player/PlayerController.h"
#include "player/WeaponController.h"
#include "player/avatars/AvatarsCoop.h"

using engine::WrapMode;

namespace {
// Gives null for a state without a player, but the other helpers read m_player unchecked, so this
// test alone does not let a state run unattached.
engine::GameObject* Body(const PlayerState& s) { return s.m_player ? s.m_player->game_object : nullptr; }

// The weapon clip of this state: the weapon in hand's, or the default idle clip without one.
std::string Clip(const PlayerState& s) {
    // The name is worked out from the current move state at each call, so it can change while a
    // state lasts, for instance when the teammate starts to run. The const_cast is there because
    // the player's method takes a non-const state.
    return s.m_player->GetFireStateAnimation(s.m_player->MoveState(), const_cast<PlayerState*>(&s));
}

// Asked again on each use rather than stored, since the weapon can change during a state.
bool HasWeapon(const PlayerState& s) { return s.m_player->CurWeapon() != nullptr; }

// A player whose avatar_data is not set matches no avatar type, so the avatar branches below are
// skipped for it.
bool IsAvatar(const PlayerController* p, AvatarType type) { return p->avatar_data && p->avatar_data->avatar_type == type; }

// Keeps the clip looping, fading into it when something else plays.
void KeepLooping(const PlayerState& s, const std::string& clip) {
    // Without this test the fade would be started again on each tick.
    if (!AnimationUtil::IsPlayingAnimation(Body(s), clip)) AnimationUtil::CrossAnimate(Body(s), clip, WrapMode::Loop);
}
} // namespace

// The caller owns the new object. The two lock types have classes of their own but inherit their
// whole behaviour from the plain idle and idle-shoot states.
std::unique_ptr<PlayerState> MakePlayerCoopState(PlayerStateType type) {
    switch (type) {
    case PlayerStateType::Idle: return std::make_unique<PlayerIdleCoopState>();
    case PlayerStateType::IdleLock: return std::make_unique<PlayerIdleLockCoopState>();
    case PlayerStateType::Run: return std::make_unique<PlayerRunCoopState>();
    case PlayerStateType::IdleShoot: return std::make_unique<PlayerIdleShootCoopState>();
    case PlayerStateType::IdleShootLock: return std::make_unique<PlayerIdleShootLockCoopState>();
    case PlayerStateType::Shoot: return std::make_unique<PlayerShootCoopState>();
    case PlayerStateType::AfterShoot: return std::make_unique<PlayerAfterShootCoopState>();
    case PlayerStateType::Reload: return std::make_unique<PlayerReloadCoopState>();
    case PlayerStateType::SwitchWeapon: return std::make_unique<PlayerSwitchWeaponCoopState>();
    case PlayerStateType::GotHit: return std::make_unique<PlayerGotHitCoopState>();
    case PlayerStateType::Dead: return std::make_unique<PlayerDeadCoopState>();
    // The skill factory's answer is handed on unchecked, so a caller must be ready for an empty
    // pointer.
    default: return MakePlayerSkillCoopState(type);
    }
}

// Move states: no crosshair here.

void PlayerIdleCoopState::DoStateLogic(float deltaTime) {
    m_player->ResetSpineRot(deltaTime);
    KeepLooping(*this, m_player->ANI_MOVE_IDLE);
}

void PlayerRunCoopState::DoStateLogic(float deltaTime) {
    m_player->UpdateRunAni(deltaTime);
    KeepLooping(*this, m_player->ANI_MOVE_RUN);
}

// Fire states: no camera here.

void PlayerIdleShootCoopState::DoStateLogic(float) {
    // Taken once, so that the test and the fade below use the same name.
    const std::string clip = Clip(*this);
    engine::GameObject* body = Body(*this);
    // Everything below runs on a clip change, not on each tick. The cap and the Swat hook
    // therefore follow changes of the body's clip: a new weapon or move state that yields the same
    // clip name leaves them as they are.
    if (AnimationUtil::IsPlayingAnimation(body, clip)) return;
    AnimationUtil::CrossAnimate(body, clip, WrapMode::Loop);
    WeaponController* w = m_player->CurWeapon();
    engine::GameObject* cap = m_player->CowboyCap();
    const bool cowboy = IsAvatar(m_player, AvatarType::Cowboy);
    // The cap has its own animation, which runs along when a Cowboy runs with one of these two
    // weapon types. The test on w comes before its type is read, as the hand may be empty.
    if (m_player->MoveStateType() == PlayerStateType::Run && cowboy && w &&
        (w->GetWeaponType() == WeaponType::PGM || w->GetWeaponType() == WeaponType::RocketLauncher)) {
        AnimationUtil::CrossAnimate(cap, "Run01", WrapMode::Loop);
    } else if (cowboy) {
        // A Cowboy who stands still or holds another weapon gets here, so a cap left running from
        // the previous clip is stopped.
        if (AnimationUtil::IsPlayingAnimation(cap, "Run01")) AnimationUtil::Stop(cap, "Run01");
    } else if (IsAvatar(m_player, AvatarType::Swat)) {
        m_player->OnSwatIdleShoot();
    }
}

void PlayerIdleShootCoopState::OnExitState() {
    // The logic above no longer runs after the exit, so a cap still in its run clip would go on
    // looping. Stop without a clip name covers whatever the cap plays.
    if (IsAvatar(m_player, AvatarType::Cowboy)) AnimationUtil::Stop(m_player->CowboyCap());
}

void PlayerShootCoopState::OnEnterState() { m_player->GetMoveIdleAnimation(this); }

// Fires until the member's state changes: no input, clip-end or ammunition test here.
void PlayerShootCoopState::DoStateLogic(float deltaTime) {
    // Fire is called on each tick with the time step and this state's type.
    if (HasWeapon(*this)) m_player->Fire(state_type, deltaTime);
    else KeepLooping(*this, Clip(*this));
}

void PlayerShootCoopState::OnExitState() {
    // No weapon test here: firing and its light are ended even if the weapon was lost while the
    // state lasted.
    m_player->StopFire();
    m_player->FireLight(false, 100);
}

void PlayerAfterShootCoopState::OnEnterState() {
    m_player->GetMoveIdleAnimation(this);
    // The weapon step is left out with empty hands, while the move and idle animation call above
    // is made either way.
    if (HasWeapon(*this)) m_player->OnEnterAfterFire();
}

// No time-out: the member's next state ends it.
void PlayerAfterShootCoopState::DoStateLogic(float) {
    // Runs on each tick, armed or not; the fallback clip is needed just for empty hands.
    m_player->ResetSpineRotFire();
    if (!HasWeapon(*this)) KeepLooping(*this, Clip(*this));
}

void PlayerReloadCoopState::OnEnterState() {
    // Empty hands must not reach OnWeaponReload, so the state then shows the looping clip and
    // starts no reload.
    if (!HasWeapon(*this)) {
        KeepLooping(*this, Clip(*this));
        m_player->GetMoveIdleAnimation(this);
        return;
    }
    // ClampForever holds the last pose, so a state that outlasts the clip neither loops the reload
    // nor drops the pose.
    AnimationUtil::CrossAnimate(Body(*this), Clip(*this), WrapMode::ClampForever);
    m_player->OnWeaponReload();
    m_player->GetMoveIdleAnimation(this);
}

// Also runs after an entry without a weapon.
void PlayerReloadCoopState::OnExitState() { m_player->ResetFireInterval(); }

void PlayerSwitchWeaponCoopState::OnEnterState() {
    if (!HasWeapon(*this)) {
        KeepLooping(*this, Clip(*this));
        return;
    }
    // Started directly instead of faded. DoStateLogic measures the progress of this clip to find
    // the end of the switch.
    AnimationUtil::PlayAnimate(Body(*this), Clip(*this), WrapMode::ClampForever);
}

void PlayerSwitchWeaponCoopState::DoStateLogic(float) {
    // Without a weapon there is nothing to raise: the idle clip holds until the member moves on.
    if (!HasWeapon(*this)) {
        KeepLooping(*this, Clip(*this));
        return;
    }
    // 1.0 asks for the whole clip; until then the state waits. The clip name is looked up again
    // here, so it is the current one that is measured.
    if (!AnimationUtil::IsAnimationPlayedPercentage(Body(*this), Clip(*this), 1.0f)) return;
    // The switch is completed before SetFireState hands over to the shoot state, so firing starts
    // with the switch finished.
    m_player->FinishSwitchWeaponFire();
    m_player->SetFireState(m_player->SHOOT_STATE);
}

void PlayerGotHitCoopState::DoStateLogic(float) {
    // Nothing in this class starts the hit clip. It has to be playing before the first tick,
    // because a tick that does not find it playing ends the state through ResetFireIdle.
    if (!AnimationUtil::IsPlayingAnimation(Body(*this), Clip(*this))) m_player->ResetFireIdle(false);
}

void PlayerDeadCoopState::DoStateLogic(float) {
    const std::string clip = Clip(*this);
    // While the death clip counts as playing nothing is done, which keeps it from starting over.
    // The other clips are stopped first so that they do not blend into it, and ClampForever then
    // holds the final pose.
    if (!AnimationUtil::IsPlayingAnimation(Body(*this), clip)) {
        AnimationUtil::Stop(Body(*this));
        AnimationUtil::CrossAnimate(Body(*this), clip, WrapMode::ClampForever);
    }
}
