/*
 * Builds the state objects that drive the player's move and fire machines, and defines what most
 * of them do on entering, per frame and on leaving. Create looks for an object in the coop
 * factory, then among the registered makers, then in the built-in switch, and stamps it with its
 * type, its player and its interrupt flag. The states keep little data of their own: they read
 * input, clips and weapon from the player, and end themselves by calling back into it. Factories
 * and makers live in shared statics, so they must be registered before the states that need them
 * are created.
 */
#include "player/PlayerState.h"

#include <map>

#include "audio/AnimationUtil.h"
#include "data/AvatarData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"

using engine::WrapMode;

namespace {

// A static inside the function is built on first use, so a registration made during another file's
// static initialisation already finds it ready. Makers() relies on the same.
PlayerState::CoopFactory& CoopMaker() {
    static PlayerState::CoopFactory factory;
    return factory;
}

std::map<PlayerStateType, PlayerState::Maker>& Makers() {
    static std::map<PlayerStateType, PlayerState::Maker> makers;
    return makers;
}

// Indexed by the numeric value of PlayerStateType, 0 to 18, so the order must match the enum.
const char* const kNames[] = {"None",         "Idle",       "Run",           "IdleShoot", "Shoot",     "AfterShoot",
                              "Reload",       "SwitchWeapon", "GotHit",      "ShieldBreak", "ChaisawSkill",
                              "Whirlwind",    "Scarecrow",  "BaseballRobot", "Grenade",   "Enchant",   "Dead",
                              "IdleLock",     "IdleShootLock"};

// The last source Create tries. A null result sends it into its error path.
std::unique_ptr<PlayerState> MakeLocal(PlayerStateType type) {
    switch (type) {
    case PlayerStateType::Idle: return std::make_unique<PlayerIdleState>();
    case PlayerStateType::Run: return std::make_unique<PlayerRunState>();
    case PlayerStateType::IdleShoot: return std::make_unique<PlayerIdleShootState>();
    case PlayerStateType::Shoot: return std::make_unique<PlayerShootState>();
    case PlayerStateType::AfterShoot: return std::make_unique<PlayerAfterShootState>();
    case PlayerStateType::Reload: return std::make_unique<PlayerReloadState>();
    case PlayerStateType::SwitchWeapon: return std::make_unique<PlayerSwitchWeaponState>();
    case PlayerStateType::GotHit: return std::make_unique<PlayerGotHitState>();
    case PlayerStateType::ShieldBreak: return std::make_unique<PlayerShieldBreakState>();
    case PlayerStateType::ChaisawSkill: return std::make_unique<PlayerChaisawSkillState>();
    case PlayerStateType::Grenade: return std::make_unique<PlayerGrenadeState>();
    // Skill states whose avatar classes are not linked in hold their type and do nothing.
    case PlayerStateType::Whirlwind:
    case PlayerStateType::Scarecrow:
    case PlayerStateType::BaseballRobot:
    case PlayerStateType::Enchant: return std::make_unique<PlayerState>();
    case PlayerStateType::Dead: return std::make_unique<PlayerDeadState>();
    case PlayerStateType::IdleLock: return std::make_unique<PlayerIdleLockState>();
    case PlayerStateType::IdleShootLock: return std::make_unique<PlayerIdleShootLockState>();
    default: return nullptr;
    }
}

// Create copies the answer into enable_interrupt. Shooting, reloading, the skills and death give
// false, and so does any new type until it is listed here.
bool Interruptible(PlayerStateType type) {
    return type == PlayerStateType::Idle || type == PlayerStateType::Run || type == PlayerStateType::IdleShoot ||
           type == PlayerStateType::AfterShoot;
}

engine::GameObject* Body(const PlayerState& s) { return s.m_player ? s.m_player->game_object : nullptr; }

// Needs a non-null player; one without avatar data counts as no cowboy.
bool IsCowboy(const PlayerController* p) { return p->avatar_data && p->avatar_data->avatar_type == AvatarType::Cowboy; }

} // namespace

std::string PlayerStateTypeName(PlayerStateType type) {
    int n = static_cast<int>(type);
    // The bound must grow with kNames. A value outside the table is returned as its number, so 25
    // gives "25".
    if (n >= 0 && n <= 18) return kNames[n];
    return std::to_string(n);
}

void PlayerState::SetCoopFactory(CoopFactory factory) { CoopMaker() = std::move(factory); }
// A second maker for the same type replaces the first. It also takes precedence over the built-in
// class, because Create asks here before MakeLocal.
void PlayerState::RegisterMaker(PlayerStateType type, Maker maker) { Makers()[type] = std::move(maker); }

// Does not return null: a type that no source can build gets an idle object instead.
std::unique_ptr<PlayerState> PlayerState::Create(PlayerStateType type, PlayerController* player, bool is_coop) {
    std::unique_ptr<PlayerState> state;
    // The coop factory may return null for a type it does not cover; the search then goes on as
    // for a local player.
    if (is_coop && CoopMaker()) state = CoopMaker()(type);
    if (!state) {
        auto it = Makers().find(type);
        if (it != Makers().end() && it->second) state = it->second();
    }
    if (!state) state = MakeLocal(type);
    bool interrupt = Interruptible(type);
    if (!state) {
        engine::Log::Error("PlayerState Create Error! Type:", PlayerStateTypeName(type));
        if (is_coop && CoopMaker()) state = CoopMaker()(PlayerStateType::Idle);
        if (!state) state = std::make_unique<PlayerIdleState>();
        // The substitute behaves as idle but keeps the requested type, so a lookup by type still
        // matches. It is made interruptible whatever the type, so that the player is not held in
        // it.
        interrupt = true;
    }
    // Set only after construction, so a state's constructor cannot use m_player or state_type.
    state->state_type = type;
    state->m_player = player;
    state->enable_interrupt = interrupt;
    return state;
}

// The clip depends on the move state as well, so it is asked for anew each time rather than
// stored. The cast is needed because the player's method takes non-const states.
std::string PlayerState::FireClip() const {
    return m_player->GetFireStateAnimation(m_player->MoveState(), const_cast<PlayerState*>(this));
}

// Move states -------------------------------------------------------------------------------

// The crosshair rests at the weapon's standing spread.
void PlayerIdleState::OnEnterState() { m_player->ResetSightOriPos(); }

void PlayerIdleState::DoStateLogic(float deltaTime) {
    m_player->ResetSpineRot(deltaTime);
    // The fade starts only when the clip is not yet playing; starting it every frame would keep
    // the blend from settling.
    if (!AnimationUtil::IsPlayingAnimation(Body(*this), m_player->ANI_MOVE_IDLE))
        AnimationUtil::CrossAnimate(Body(*this), m_player->ANI_MOVE_IDLE, WrapMode::Loop);
}

// ... and opens to its running spread.
void PlayerRunState::OnEnterState() { m_player->ResetSightOriPosRun(); }

void PlayerRunState::DoStateLogic(float deltaTime) {
    // Runs before the check below, so a run clip changed by it is faded in during the same frame.
    m_player->UpdateRunAni(deltaTime);
    if (!AnimationUtil::IsPlayingAnimation(Body(*this), m_player->ANI_MOVE_RUN))
        AnimationUtil::CrossAnimate(Body(*this), m_player->ANI_MOVE_RUN, WrapMode::Loop);
}

// Fire states -------------------------------------------------------------------------------

void PlayerIdleShootState::DoStateLogic(float deltaTime) {
    // Stands before the early return because the zoom has to advance every frame, while the rest
    // runs only when the clip changes.
    if (auto* scene = GameSceneController::Instance()) scene->CameraZoomOut(deltaTime);
    const std::string clip = FireClip();
    engine::GameObject* body = Body(*this);
    if (AnimationUtil::IsPlayingAnimation(body, clip)) return;
    AnimationUtil::CrossAnimate(body, clip, WrapMode::Loop);
    WeaponController* w = m_player->CurWeapon();
    engine::GameObject* cap = m_player->CowboyCap();
    const bool cowboy = IsCowboy(m_player);
    // The cap has its own running clip, used only with these two weapon types. In any other case a
    // cap still playing it is stopped.
    if (m_player->MoveStateType() == PlayerStateType::Run && cowboy && w &&
        (w->GetWeaponType() == WeaponType::PGM || w->GetWeaponType() == WeaponType::RocketLauncher)) {
        AnimationUtil::CrossAnimate(cap, "Run01", WrapMode::Loop);
    } else if (cowboy) {
        if (AnimationUtil::IsPlayingAnimation(cap, "Run01")) AnimationUtil::Stop(cap, "Run01");
    } else if (m_player->avatar_data && m_player->avatar_data->avatar_type == AvatarType::Swat) {
        m_player->OnSwatIdleShoot();
    }
}

// The cap's clip loops, so without this it would go on after the state has ended.
void PlayerIdleShootState::OnExitState() {
    if (IsCowboy(m_player)) AnimationUtil::Stop(m_player->CowboyCap());
}

void PlayerShootState::OnEnterState() {
    m_player->CheckFireWeapon();
    m_player->GetMoveIdleAnimation(this);
    m_player->SetAfterFireTime();
}

// Runs for every way out of shooting, including death or a skill, so neither the fire nor the
// muzzle light is left on.
void PlayerShootState::OnExitState() {
    m_player->StopFire();
    m_player->FireLight(false, 100);
}

// While fire is held it keeps shooting; once it is let go, a PGM gets its release call, and the
// other weapons finish the fire clip before the after-fire state.
void PlayerShootState::DoStateLogic(float deltaTime) {
    m_player->ResetSpineRotFire();
    if (m_player->CurFireInput() == 1) {
        m_player->Fire(state_type, deltaTime);
        // Fire may itself move the machine to another state. The type is checked again so that the
        // end check does not act on a state that has just replaced this one.
        if (m_player->FireStateType() == state_type && m_player->FinishFireAni()) m_player->CheckFireEndState();
        return;
    }
    WeaponController* w = m_player->CurWeapon();
    // The two inputs differ only in the frame of the change, so the release call is made once for
    // each letting go.
    if (m_player->CurFireInput() != m_player->LastFireInput() && w && w->GetWeaponType() == WeaponType::PGM) {
        m_player->OnFireRelease();
        return;
    }
    if (m_player->FinishFireAni()) m_player->EnterAfterFire();
}

void PlayerAfterShootState::OnEnterState() {
    // The player keeps its state objects and enters them again, so the time of the previous stay
    // has to be cleared.
    cur_time = 0;
    m_player->GetMoveIdleAnimation(this);
    m_player->OnEnterAfterFire();
}

void PlayerAfterShootState::DoStateLogic(float deltaTime) {
    m_player->ResetSpineRotFire();
    cur_time += deltaTime;
    if (cur_time >= interval_time) m_player->ResetFireIdle(true);
}

void PlayerReloadState::OnEnterState() {
    AnimationUtil::CrossAnimate(Body(*this), FireClip(), WrapMode::ClampForever);
    m_player->OnWeaponReload();
    m_player->GetMoveIdleAnimation(this);
}

void PlayerReloadState::DoStateLogic(float deltaTime) {
    // Ends at 85 percent of the clip: a reload clip of 2 seconds hands over after 1.7.
    if (AnimationUtil::IsAnimationPlayedPercentage(Body(*this), FireClip(), 0.85f)) m_player->CalculateSetFireState();
}

// Also runs when the reload is cut short, so the weapon display and the fire interval are brought
// up to date either way.
void PlayerReloadState::OnExitState() {
    m_player->UpdateWeaponUIShow();
    m_player->ResetFireInterval();
}

void PlayerSwitchWeaponState::OnEnterState() {
    AnimationUtil::PlayAnimate(Body(*this), FireClip(), WrapMode::ClampForever);
}

void PlayerSwitchWeaponState::DoStateLogic(float) {
    // ClampForever holds the last pose, so the clip can reach a full 100 percent and still be seen
    // there by a later frame.
    if (!AnimationUtil::IsAnimationPlayedPercentage(Body(*this), FireClip(), 1.0f)) return;
    m_player->FinishSwitchWeaponFire();
    // Goes to shooting without looking at the input. If fire is not held, the shoot state's own
    // logic leads on to the after-fire state.
    m_player->SetFireState(m_player->SHOOT_STATE);
}

// The weapon is hidden for the throw, and OnExitState shows it again however the throw ends. The
// body's other clips are stopped first, so that none blends into the throw.
void PlayerGrenadeState::OnEnterState() {
    m_player->ShowCurWeapon(false);
    AnimationUtil::Stop(Body(*this));
    AnimationUtil::PlayAnimate(Body(*this), kThrowClip, WrapMode::ClampForever);
}

void PlayerGrenadeState::DoStateLogic(float) {
    if (AnimationUtil::IsAnimationPlayedPercentage(Body(*this), kThrowClip, 0.85f)) m_player->CalculateSetFireState();
}

void PlayerGrenadeState::OnExitState() { m_player->ShowCurWeapon(true); }

void PlayerGotHitState::DoStateLogic(float deltaTime) {
    // There is no timer: the first frame that finds the hit clip not playing ends the state.
    if (!AnimationUtil::IsPlayingAnimation(Body(*this), FireClip())) m_player->ResetFireIdle(false);
}

// Nothing here leaves the state; PlayerController::Rebirth resets the machines. ClampForever keeps
// the body in the last pose until then.
void PlayerDeadState::DoStateLogic(float deltaTime) {
    if (auto* scene = GameSceneController::Instance()) scene->CameraZoomOut(deltaTime);
    const std::string clip = FireClip();
    if (!AnimationUtil::IsPlayingAnimation(Body(*this), clip)) {
        AnimationUtil::Stop(Body(*this));
        AnimationUtil::CrossAnimate(Body(*this), clip, WrapMode::ClampForever);
    }
}

// Chainsaw finishing move -------------------------------------------------------------------

void PlayerChaisawSkillState::OnEnterState() {
    // Lowered on entry and raised by ReleaseChaisawTarget, which tells OnExitState whether the
    // held enemy still has to be released.
    m_player->chaisaw_target_released = false;
    engine::GameObject* body = Body(*this);
    AnimationUtil::Stop(body);
    AnimationUtil::PlayAnimate(body, m_player->ANI_CHAISAW_SKILL, WrapMode::ClampForever);
    engine::Transform* view = m_player->ChaisawView();
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->main_camera && view) {
        engine::Transform* cam = scene->main_camera->transform;
        // Remembered only when the camera is not already under the view node. Otherwise a second
        // entry would store that node as the parent to return to, and the camera would stay on it.
        if (cam->Parent() != view) camera_parent_ = cam->Parent();
        cam->SetParent(view, false);
        // Zero position and identity rotation put the camera exactly on the node, so it follows
        // the clip played on it.
        cam->SetLocalPosition({0, 0, 0});
        cam->SetLocalRotation({1, 0, 0, 0});
        scene->main_camera->camera_pause = true;
    }
    if (view) AnimationUtil::PlayAnimate(view->game_object, "OT_Saw_Camera00", WrapMode::Once);
}

void PlayerChaisawSkillState::DoStateLogic(float deltaTime) {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->main_camera) scene->main_camera->ZoomChaisawSpecial(deltaTime);
    // Waits for the whole clip, unlike the reload and the grenade, which hand over at 85 percent.
    if (AnimationUtil::IsAnimationPlayedPercentage(Body(*this), m_player->ANI_CHAISAW_SKILL, 1.0f))
        m_player->CalculateSetFireState();
}

void PlayerChaisawSkillState::OnExitState() {
    // Cut short (death, a boss show's lock, a skill): no enemy may stay held at no health.
    if (!m_player->chaisaw_target_released) m_player->ReleaseChaisawTarget();
    // Checked only after the release above, so a missing scene or camera cannot leave the enemy
    // held.
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || !scene->main_camera) return;
    scene->main_camera->camera_pause = false;
    engine::Transform* cam = scene->main_camera->transform;
    // The camera is handed back only if it still hangs on the view node; if something else has
    // moved it meanwhile, its new parent is kept.
    if (engine::Transform* view = m_player->ChaisawView(); view && cam->Parent() == view)
        cam->SetParent(camera_parent_.Get(), true);
}
