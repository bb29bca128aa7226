/*
 * Runs the local player's avatar as two state machines side by side, one for movement and one for
 * firing, and ties weapons, skills, pick-ups, spine bends and the HUD to them. Each frame Update
 * samples the trigger, runs the fire state and then the move state, and after each one picks the
 * next state. Awake builds the states and binds the model, Start enters the player in the scene's
 * maps, and SetAvatarData launches coroutines that wait for the motor and the spine. In coop,
 * state switches, the avatar record and cast skills are also sent over the connection.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "audio/AnimationUtil.h"
#include "audio/ZAudioController.h"
#include "coop/NetworkTransform.h"
#include "coop/ZNetConnection.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/SkillData.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/render/Light.h"
#include <nlohmann/json.hpp>
#include "player/GameItemController.h"
#include "player/PlatformInputController.h"
#include "player/PlayerAnimationEvent.h"
#include "player/SightBeadScript.h"
#include "player/SkillUIController.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"

using engine::Space;
using engine::Vector3;
using engine::WrapMode;

ENGINE_DEFINE_COMPONENT(PlayerController) {
    b.Field("spine", &PlayerController::spine);
    b.Field("head_spine", &PlayerController::head_spine);
    b.Field("spine_rot_speed", &PlayerController::spine_rot_speed);
    b.Field("combo_buff_obj", &PlayerController::combo_buff_obj);
    b.Field("Fire_Light_Wall", &PlayerController::Fire_Light_Wall);
    b.Field("Fire_Light_Player", &PlayerController::Fire_Light_Player);
    b.Field("eff_base_ball", &PlayerController::eff_base_ball);
    b.Field("chaisaw_view", &PlayerController::chaisaw_view);
    b.Field("chaisaw_pos", &PlayerController::chaisaw_pos);
    // StartLimitMove schedules and cancels this method by the same string, so a rename has to
    // change the name in both places.
    b.Method("CancelLimitMove", &PlayerController::CancelLimitMove);
    b.Method("CheckHit", &PlayerController::CheckHit);
    b.Method("OnRebirthBuffEnd", &PlayerController::OnRebirthBuffEnd);
}

namespace {
// Upper bound for the cash total in OnGetItem.
constexpr int kCashCap = 99999999;
// Bones of the avatar models, below the model root.
constexpr const char* kSpinePath = "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1";
// The head bone hangs below the spine bone, so a turn of the spine carries the head along and the
// head's own angles come on top of it.
constexpr const char* kHeadPath = "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Head_0/Bip01 Head";

GameSceneController* Scene() { return GameSceneController::Instance(); }

// Moves a value toward its target by at most max_delta and stops on it: from 13 toward 15 with a
// step of 4 the result is 15, not 17.
float Step(float current, float target, float max_delta) { return engine::Mathf::MoveTowards(current, target, max_delta); }
} // namespace

// owned_states_ holds the ownership; the returned pointer and the entry in player_state_set only
// borrow. The states sit behind smart pointers, so those borrowed pointers stay valid while the
// list grows.
PlayerState* PlayerController::MakeState(PlayerStateType type) {
    owned_states_.push_back(PlayerState::Create(type, this, false));
    PlayerState* s = owned_states_.back().get();
    player_state_set[type] = s;
    return s;
}

// All states are made before the first switch, because the switch methods take these pointers and
// ignore a null one.
void PlayerController::Awake() {
    IDLE_STATE = MakeState(PlayerStateType::Idle);
    RUN_STATE = MakeState(PlayerStateType::Run);
    IDLE_LOCK_STATE = MakeState(PlayerStateType::IdleLock);
    IDLE_SHOOT_STATE = MakeState(PlayerStateType::IdleShoot);
    SHOOT_STATE = MakeState(PlayerStateType::Shoot);
    AFTER_SHOOT_STATE = MakeState(PlayerStateType::AfterShoot);
    RELOAD_STATE = MakeState(PlayerStateType::Reload);
    SWITCH_WEAPON_STATE = MakeState(PlayerStateType::SwitchWeapon);
    GOTHIT_STATE = MakeState(PlayerStateType::GotHit);
    DEAD_STATE = MakeState(PlayerStateType::Dead);
    IDLE_SHOOT_LOCK_STATE = MakeState(PlayerStateType::IdleShootLock);
    SHIELD_BREAK_STATE = MakeState(PlayerStateType::ShieldBreak);
    CHAISAW_SKILL_STATE = MakeState(PlayerStateType::ChaisawSkill);

    SetMoveState(IDLE_STATE);
    // If no weapon is in hand yet, the weapon steps inside do nothing and the idle clip falls back
    // to ANI_MOVE_IDLE_ORI.
    ResetFireIdle(true);
    // Follows the step above because clips are looked up by name, and ANI_MOVE_IDLE has just been
    // set there.
    ResetAnimationLayer();

    BindModel();

    // Stored last, so nothing above is published.
    if (GameData::Instance() && GameData::Instance()->cur_game_type == GamePlayType::Coop) {
        znetObj = ZNetConnection::Connection();
        // The teammates' replicas follow this avatar through its snapshots.
        net_trans_sender = GetComponent<NetworkTransformSender>();
        if (!net_trans_sender) net_trans_sender = game_object->AddComponent<NetworkTransformSender>();
    }
    is_myself = true;
}

// Puts the idle clip and the four directional run clips on layer -1, below layer 0. A name the
// animation has no clip for is skipped.
void PlayerController::ResetAnimationLayer() {
    auto* anim = GetComponent<engine::Animation>();
    if (!anim) return;
    for (const std::string* name : {&ANI_MOVE_IDLE, &ANI_MOVE_RUN_FORWORD, &ANI_MOVE_RUN_BACK, &ANI_MOVE_RUN_LEFT,
                                    &ANI_MOVE_RUN_RIGHT})
        if (engine::AnimationState* s = anim->GetState(*name)) s->layer = -1;
}

void PlayerController::BindModel() {
    character_motor = GetComponent<engine::SimpleCharacterMotor>();
    // The clips' events reach the components beside the model's animation.
    auto* events = GetComponent<PlayerAnimationEvent>();
    if (!events) events = game_object->AddComponent<PlayerAnimationEvent>();
    // Until this call the clip events have no player to go to and are dropped.
    events->SetController(this);

    // A bone that is already assigned is kept; the search by path only fills an empty one. While
    // the spine is missing, Update stops early and InitWeapon keeps waiting.
    if (!spine) spine = transform->Find(kSpinePath);
    if (!head_spine) head_spine = transform->Find(kHeadPath);
    // The rest rotations have to be taken before the first bend, since SetBend starts from them
    // each time. Taken later, they would contain a bend and shift the whole pose.
    if (spine) spine_ori_rot = spine->LocalRotation();
    if (head_spine) head_spine_ori_rot = head_spine->LocalRotation();

    if (combo_buff_obj) combo_buff_obj->SetActive(false);
    StopBaseBallEff();

    diffuse_shader = "Mobile/Diffuse";
    alpha_shader = "Corvane/Character/COL_AB";
}

void PlayerController::Start() {
    GameSceneController* scene = Scene();
    if (scene) scene->player_controller = this;
    const std::string nick = GameData::Instance() ? GameData::Instance()->NickName : std::string();
    const AvatarType type = avatar_data ? avatar_data->avatar_type : AvatarType::None;
    const auto state = avatar_data ? avatar_data->avatar_state : AvatarData::AvatarState::Normal;
    if (CoopSendable()) {
        znet_user = znetObj->Myself();
        // The sender was fetched or added in Awake but is switched on here, once a usable coop
        // connection is confirmed.
        if (net_trans_sender) net_trans_sender->send = true;
        player_id = PlayerID(type, state, nick, znet_user.Id());
    } else {
        // Outside coop the id is 0 in both znet_user and player_id, so the scene's two maps still
        // have a key for this player.
        znet_user = ZNetUser(0, "");
        player_id = PlayerID(type, state, nick, 0);
    }
    if (scene) {
        scene->Player_Set[znet_user] = this;
        scene->Player_damage_Set[player_id] = 0;
    }
    FireLight(false, 0);
    controller_type = ControllerType::Player;
}

void PlayerController::Update() {
    const float dt = engine::Time::DeltaTime();
    // A frame without time is skipped whole. The trigger is not sampled either, so a press or
    // release made during a pause shows up as a change on the first running frame.
    if (dt == 0 || engine::Time::TimeScale() == 0) return;
    // Comes before the states run, so that they and the choice of the next fire state see the same
    // input.
    ResetFireInput();
    GameSceneController* scene = Scene();
    // Once the round is won or lost the avatar is put in Idle and both states keep ticking, but
    // auto lock, the motor, the combo and the skills further down are not reached.
    if (scene && (scene->GamePlayingState == GameSceneController::PlayingState::Lose ||
                  scene->GamePlayingState == GameSceneController::PlayingState::Win)) {
        SetMoveState(IDLE_STATE);
        if (move_state_) move_state_->DoStateLogic(dt);
        if (fire_state_) fire_state_->DoStateLogic(dt);
        DetermineFireState();
        return;
    }
    if (!spine) return;
    if (cur_weapon_ && scene) scene->DoAutoLock(dt, cur_weapon_);
    if (fire_state_) {
        fire_state_->DoStateLogic(dt);
        DetermineFireState();
    }
    // Whirlwind suspends the move state completely: neither its logic nor the choice between Run
    // and Idle takes place. The motor below still runs, so the avatar can travel meanwhile.
    if (move_state_ && FireStateType() != PlayerStateType::Whirlwind) {
        move_state_->DoStateLogic(dt);
        DetermineMoveState();
    }
    // Death and a movement lock stop the motor alone; the states, the combo and the skills go on.
    if (character_motor && FireStateType() != PlayerStateType::Dead && !is_limit_move) character_motor->DoLogic();
    ComboDologic(dt);
    for (auto& [name, skill] : skill_set)
        if (skill) skill->Dologic(dt);
}

// Gives None before the first switch, so callers can compare types without a null check.
// FireStateType does the same.
PlayerStateType PlayerController::MoveStateType() const {
    return move_state_ ? move_state_->GetStateType() : PlayerStateType::None;
}
PlayerStateType PlayerController::FireStateType() const {
    return fire_state_ ? fire_state_->GetStateType() : PlayerStateType::None;
}

// The sends in this class depend on this test, so the same methods also run outside coop. A true
// result implies that GameData::Instance() is not null, which SetAvatarData relies on.
bool PlayerController::CoopSendable() const {
    return znetObj && GameData::Instance() && GameData::Instance()->cur_game_type == GamePlayType::Coop;
}

void PlayerController::SendUserVariable(ZNetUserVarType type, NetDataObject data) {
    if (!CoopSendable()) return;
    SetUserVariableRequest request(type, std::move(data));
    znetObj->Send(&request);
}

// Switches -----------------------------------------------------------------------------------

void PlayerController::SetMoveState(PlayerState* state) {
    if (!state) return;
    // A switch to the current type does nothing. Update asks for a state every frame, and without
    // this test the enter step would restart and a message would go out each time.
    if (move_state_ && move_state_->GetStateType() == state->GetStateType()) return;
    if (move_state_) move_state_->OnExitState();
    // The pointer changes between the two calls: the exit step still sees the old state through
    // MoveStateType, the enter step already sees the new one.
    move_state_ = state;
    move_state_->OnEnterState();
    NetDataObject data;
    data.PutShort("data", static_cast<int16_t>(state->GetStateType()));
    SendUserVariable(ZNetUserVarType::PlayerMoveState, std::move(data));
}

void PlayerController::SetFireState(PlayerState* state) {
    if (!state) return;
    if (fire_state_ && fire_state_->GetStateType() == state->GetStateType()) return;
    if (fire_state_) {
        // Remembers the state being left before its exit step runs, while FireStateType still
        // reports it as the current one.
        last_fire_state_ = fire_state_;
        fire_state_->OnExitState();
        fire_state_ = state;
    } else {
        // The first state has no predecessor, so both pointers take it and last_fire_state_ is not
        // null after any switch.
        fire_state_ = last_fire_state_ = state;
    }
    fire_state_->OnEnterState();
    NetDataObject data;
    data.PutShort("data", static_cast<int16_t>(state->GetStateType()));
    SendUserVariable(ZNetUserVarType::PlayerFireState, std::move(data));
}

// Looks the state up in the set filled by MakeState. A type without an entry leaves the current
// state as it is. SetFireStateType works alike.
void PlayerController::SetMoveStateType(PlayerStateType type) {
    auto it = player_state_set.find(type);
    if (it != player_state_set.end()) SetMoveState(it->second);
}

void PlayerController::SetFireStateType(PlayerStateType type) {
    auto it = player_state_set.find(type);
    if (it != player_state_set.end()) SetFireState(it->second);
}

// Locks or frees both machines together. While IdleShootLock holds, EnableControll is false, which
// blocks reloads and skills cast by slot. A dead player is left alone, so freeing cannot bring him
// out of Dead.
void PlayerController::SetIdleLockState(bool status) {
    if (FireStateType() == PlayerStateType::Dead) return;
    if (status) {
        SetMoveState(IDLE_LOCK_STATE);
        SetFireState(IDLE_SHOOT_LOCK_STATE);
    } else {
        SetMoveState(IDLE_STATE);
        SetFireState(IDLE_SHOOT_STATE);
    }
}

// Transition steps ---------------------------------------------------------------------------

void PlayerController::ResetFireInput() {
    // Keeps last frame's value beside the new one so that a change can be detected: a press gives
    // 0 then 1, a release 1 then 0. A missing scene or input controller counts as released.
    last_fire_input = cur_fire_input;
    GameSceneController* scene = Scene();
    cur_fire_input = scene && scene->input_controller && scene->input_controller->is_primary_fire ? 1 : 0;
}

void PlayerController::DetermineMoveState() {
    GameSceneController* scene = Scene();
    const bool moving = scene && scene->input_controller && scene->input_controller->is_move;
    SetMoveState(moving ? RUN_STATE : IDLE_STATE);
}

void PlayerController::DetermineFireState() {
    // The running state decides whether the trigger may replace it. One that refuses stays until
    // something else switches it.
    if (fire_state_ && fire_state_->EnableInterrupt()) CalculateSetFireState();
}

void PlayerController::CalculateSetFireState() {
    // With the trigger held, a loaded weapon shoots, an empty one reloads if it can, and otherwise
    // the player falls back to idle.
    if (cur_fire_input == 1) {
        if (cur_weapon_ && cur_weapon_->HaveBullets()) SetFireState(SHOOT_STATE);
        else if (EnableReload()) WeaponReload();
        else ResetFireIdle(true);
    } else {
        // On release only Shoot leads into AfterShoot, and only when could_enter_after_fire is
        // set. AfterShoot itself is left to finish; other interruptible states go to idle.
        if (could_enter_after_fire && FireStateType() == PlayerStateType::Shoot) SetFireState(AFTER_SHOOT_STATE);
        else if (FireStateType() != PlayerStateType::AfterShoot) ResetFireIdle(true);
    }
    // Refreshes the ammunition display on the frame the trigger goes down or up, not on every
    // frame it is held.
    if (last_fire_input != cur_fire_input) UpdateWeaponUIShow();
}

// Stops the weapon and returns to IdleShoot. ChangeCurWeapon passes false for reset_weapon: with
// true, ResetFireWeapon would at once swap a newly drawn secondary weapon back for the primary
// one.
void PlayerController::ResetFireIdle(bool reset_weapon) {
    if (FireStateType() == PlayerStateType::IdleShoot) return;
    StopFire();
    if (reset_weapon) {
        ResetFireWeapon();
        // Comes after the weapon is restored, because the clip name is asked of the weapon in
        // hand, and before the switch, so the new state finds the right name.
        GetMoveIdleAnimation(IDLE_SHOOT_STATE);
        ResetWeaponFireReadyState();
    }
    SetFireState(IDLE_SHOOT_STATE);
}

void PlayerController::EnterAfterFire() {
    // An empty weapon that can reload does so first, ahead of the after-fire pose.
    if (cur_weapon_ && !cur_weapon_->HaveBullets() && EnableReload()) WeaponReload();
    else if (could_enter_after_fire) SetFireState(AFTER_SHOOT_STATE);
    else if (FireStateType() != PlayerStateType::AfterShoot) ResetFireIdle(true);
}

// Makes the same three choices as the held-trigger branch of CalculateSetFireState, but without
// looking at the trigger or at EnableInterrupt; the caller decides when the shot is over.
void PlayerController::CheckFireEndState() {
    if (cur_weapon_ && cur_weapon_->HaveBullets()) SetFireState(SHOOT_STATE);
    else if (EnableReload()) WeaponReload();
    else ResetFireIdle(true);
}

void PlayerController::SetAfterFireTime() {
    // The state is stored under its base type, so the cast is needed to reach interval_time.
    // Without a weapon the interval keeps its earlier value.
    if (auto* after = dynamic_cast<PlayerAfterShootState*>(AFTER_SHOOT_STATE))
        after->interval_time = cur_weapon_ ? cur_weapon_->GetAfterFireTime() : after->interval_time;
}

std::string PlayerController::GetFireStateAnimation(PlayerState* run_state, PlayerState* fire_state) const {
    // The weapon chooses the clip from the pair of move and fire state types. Without one there is
    // just the original idle clip.
    if (!cur_weapon_) return ANI_MOVE_IDLE_ORI;
    return cur_weapon_->GetFireStateAnimation(run_state ? run_state->GetStateType() : PlayerStateType::None,
                                              fire_state ? fire_state->GetStateType() : PlayerStateType::None);
}

void PlayerController::GetMoveIdleAnimation(PlayerState* fire_state) {
    ANI_MOVE_IDLE = cur_weapon_ && fire_state ? cur_weapon_->GetMoveIdleAnimation(fire_state->GetStateType())
                                              : ANI_MOVE_IDLE_ORI;
}

// Spine bending ------------------------------------------------------------------------------

void PlayerController::SetBend(float h, float v, float hv, float hh) {
    // h and hh turn about the avatar's up axis, v and hv about its right axis. The axes are the
    // avatar's and not the bone's, so a bend means the same whatever pose the clip gives.
    const Vector3 right = transform->Right(), up = transform->Up();
    // Both turns of a bone at once: its chain is worked out once, not after every turn, and a
    // bend that holds under a still chain takes the turn the bone kept.
    if (engine::Transform* t = spine.Get()) {
        // Starting from rest keeps bends from adding up: 15 held for ten frames stays 15 instead
        // of becoming 150.
        t->SetLocalRotation(spine_ori_rot);
        t->TurnInWorld(v, right, h, up);
    }
    if (engine::Transform* t = head_spine.Get()) {
        // The head comes after the spine because its turn is made in world space, below a parent
        // that has just moved.
        t->SetLocalRotation(head_spine_ori_rot);
        t->TurnInWorld(hv, right, hh, up);
    }
}

void PlayerController::ResetSpineRot(float deltaTime) {
    if (!move_state_ || !fire_state_) return;
    // The speed is per second. At a speed of 100 and a frame of 0.02 s the step is 2, so a bend of
    // 15 is gone after eight frames.
    const float d = spine_rot_speed * deltaTime;
    angle_v_spine = Step(angle_v_spine, 0, d);
    angle_h_spine = Step(angle_h_spine, 0, d);
    angle_v_head_spine = Step(angle_v_head_spine, 0, d);
    angle_h_head_spine = Step(angle_h_head_spine, 0, d);
    // The head returns to rest; only the spine keeps what is left of its bend.
    SetBend(angle_h_spine, angle_v_spine, 0, 0);
}

void PlayerController::ResetSpineRotFire() {
    if (!spine || !move_state_) return;
    // The camera steers the spine only while shooting or just after it; in other fire states the
    // stored angles are left to the run and idle bends.
    if (FireStateType() != PlayerStateType::Shoot && FireStateType() != PlayerStateType::AfterShoot) return;
    angle_h_spine = 0;
    // Set directly rather than in steps, so the upper body follows the camera within the frame.
    // The sign is reversed: a camera pitch of 20 gives a spine angle of -20.
    angle_v_spine = Scene() ? -Scene()->CameraPitch() : 0;
    angle_v_head_spine = angle_h_head_spine = 0;
    SetBend(angle_h_spine, angle_v_spine, angle_v_head_spine, angle_h_head_spine);
}

void PlayerController::UpdateRunAni(float deltaTime) {
    if (!character_motor) return;
    RunToward(character_motor->DesiredMovementDirection(), deltaTime);
}

// Picks the run clip from the angle between facing and travel, and eases the spine toward the lean
// that belongs to it. The state reads the chosen name from ANI_MOVE_RUN.
void PlayerController::RunToward(const Vector3& dir, float deltaTime) {
    const float a = engine::Vec::Angle(transform->Forward(), dir);
    float h, v, hv;
    // The angle has no sign and runs from 0 to 180. For example, 45 runs forward, 150 runs
    // backward, and 90 falls through to the side test.
    if (a <= 60) {
        ANI_MOVE_RUN = ANI_MOVE_RUN_FORWORD;
        h = 0, v = 15, hv = -10;
    } else if (a >= 140) {
        ANI_MOVE_RUN = ANI_MOVE_RUN_BACK;
        h = 0, v = -10, hv = 0;
    } else if (transform->InverseTransformDirection(dir).x > 0) {
        // Between the two limits the angle alone cannot tell left from right, so the sign of the
        // direction's x in the avatar's own space decides. Zero counts as left.
        ANI_MOVE_RUN = ANI_MOVE_RUN_RIGHT;
        h = 10, v = 10, hv = -10;
    } else {
        ANI_MOVE_RUN = ANI_MOVE_RUN_LEFT;
        h = -20, v = 10, hv = -10;
    }
    const float d = spine_rot_speed * deltaTime;
    angle_h_spine = Step(angle_h_spine, h, d);
    angle_v_spine = Step(angle_v_spine, v, d);
    angle_v_head_spine = Step(angle_v_head_spine, hv, d);
    angle_h_head_spine = Step(angle_h_head_spine, 0, d);
    // While shooting, a second step of equal size toward 0 takes back the one just made, so the
    // lean does not build up: with a step of 2 and a target of 15, an angle of 0 goes to 2 and
    // back to 0.
    if (FireStateType() == PlayerStateType::Shoot || FireStateType() == PlayerStateType::AfterShoot) {
        angle_h_spine = Step(angle_h_spine, 0, d);
        angle_v_spine = Step(angle_v_spine, 0, d);
        angle_v_head_spine = Step(angle_v_head_spine, 0, d);
        angle_h_head_spine = Step(angle_h_head_spine, 0, d);
    }
    SetBend(angle_h_spine, angle_v_spine, angle_v_head_spine, angle_h_head_spine);
}

// Avatar record, tasks -----------------------------------------------------------------------

void PlayerController::SetAvatarData(AvatarData* data) {
    avatar_data = data;
    if (!data) return;
    // Comes before the bars and the coop message below read the record.
    data->ResetData();
    if (GameSceneController* scene = Scene()) {
        const int next = data->next_level_exp.GetIntVal();
        // 50 points of 200 fill a quarter of the bar. A next level of 0 shows an empty bar instead
        // of dividing by it.
        scene->SetExpBar(next != 0 ? static_cast<float>(data->cur_exp.GetIntVal()) / static_cast<float>(next) : 0.0f);
        scene->SetHpBar(1);
        scene->SetLevelLabel(data->level);
    }
    StartCoroutine(ChangMotorSpeed());
    StartCoroutine(InitWeapon());
    ResetRenderSet();
    if (!CoopSendable()) return;
    NetDataObject o;
    o.PutUtfString("nickName", GameData::Instance()->NickName);
    o.PutShort("avatarType", static_cast<int16_t>(data->avatar_type));
    o.PutShort("hpLv", static_cast<int16_t>(data->hp_level));
    o.PutShort("armorLv", static_cast<int16_t>(data->armor_level));
    o.PutShort("dmgLv", static_cast<int16_t>(data->damage_level));
    o.PutShort("avatarLv", static_cast<int16_t>(data->avatar_state));
    o.PutUtfString("weapon", data->primary_equipment);
    // A list shorter than two slots sends the empty-slot marker for the missing ones.
    for (size_t i = 0; i < 2; ++i)
        o.PutUtfString("skill" + std::to_string(i), i < data->skill_list.size() ? data->skill_list[i] : "null");
    SendUserVariable(ZNetUserVarType::AvatarData, std::move(o));
}

engine::Task PlayerController::ChangMotorSpeed() {
    // Looks again each frame until the motor is on the object, so SetAvatarData may be called
    // before it has been added.
    while (!character_motor) {
        co_await engine::NextFrame();
        character_motor = GetComponent<engine::SimpleCharacterMotor>();
    }
    // Without a record the motor's own forward speed is the base, and the other limits are derived
    // from that.
    const float speed = avatar_data ? avatar_data->move_speed : character_motor->maxForwardSpeed;
    // A speed of 6 gives 4.8 sideways, 3 backwards and a velocity change of 12. ResetMotorSpeed
    // uses the same factors, so a change to one belongs in both.
    character_motor->maxForwardSpeed = speed;
    character_motor->maxSidewaysSpeed = 0.8f * speed;
    character_motor->maxBackwardsSpeed = 0.5f * speed;
    character_motor->maxVelocityChange = 2 * speed;
}

engine::Task PlayerController::InitWeapon() {
    while (!spine) co_await engine::NextFrame();
    // "None" is the record's mark for an avatar without a primary weapon; the list then stays
    // empty and the change of weapon below is skipped.
    if (avatar_data && avatar_data->primary_equipment != "None") {
        // The factory is a hook that may be unset, so it is tested before the call. The branches
        // below separate no factory, no such weapon and success.
        WeaponController* weapon =
            WeaponController::create_weapon ? WeaponController::create_weapon(avatar_data->primary_equipment) : nullptr;
        if (!WeaponController::create_weapon) {
            engine::Log::Warning("InitWeapon: no weapon factory in this build");
        } else if (!weapon) {
            // The player goes on without a weapon; every weapon operation allows for that.
            engine::Log::Error("InitWeapon: no weapon ", avatar_data->primary_equipment, " for ", avatar_data->avatar_name);
        } else {
            weapon->SetWeaponAni(game_object, spine.Get());
            // The holding bone depends on the weapon's type, so the path can be chosen only once
            // the weapon exists.
            weapon->Reset(transform->Find(WeaponBonePath(weapon->GetWeaponType())));
            primary_weapon.push_back(weapon);
        }
    }
    if (!primary_weapon.empty()) {
        cur_primary_weapon_ = primary_weapon.front();
        ChangeCurWeapon(cur_primary_weapon_);
    }
    // Left until the weapons are in the list, because their levels are reported along with the
    // avatar's.
    PlayerStatistics();
}

void PlayerController::PlayerStatistics() {
    GameData* profile = GameData::Instance();
    if (!profile || !avatar_data) return;
    profile->UploadStatistics("Avatar_" + avatar_data->avatar_name, {{"damage_level", avatar_data->damage_level},
                                                                    {"hp_level", avatar_data->hp_level},
                                                                    {"armor_level", avatar_data->armor_level},
                                                                    {"UseTime", 1}});
    for (WeaponController* w : primary_weapon) {
        const WeaponData* d = w ? w->weapon_data : nullptr;
        // The report's name comes from the config, so a weapon without one is passed over.
        if (!d || !d->config) continue;
        profile->UploadStatistics(d->config->weapon_name + "_State", {{"damage_level", d->damage_level},
                                                                     {"frequency_level", d->frequency_level},
                                                                     {"clip_level", d->clip_level},
                                                                     {"stretch_level", d->stretch_level},
                                                                     {"UseTime", 1}});
    }
}

// Skills -------------------------------------------------------------------------------------

void PlayerController::InitSkill() {
    if (!avatar_data) return;
    GameSceneController* scene = Scene();
    GameData* profile = GameData::Instance();
    for (size_t i = 0; i < avatar_data->skill_list.size(); ++i) {
        const std::string& name = avatar_data->skill_list[i];
        if (name == "null") {
            // An empty slot hides its button but keeps its number, so a skill in the second slot
            // stays on button 1.
            if (scene) scene->HideSkillButton(static_cast<int>(i));
            continue;
        }
        std::unique_ptr<SkillController> skill = SkillController::CreateSkillController(name);
        SkillData* record = nullptr;
        if (profile) {
            // record stays null when the profile has no entry under this name, and Init is then
            // given the null.
            if (auto* found = profile->Skill_Avatar_Set.Find(name)) record = found->get();
        }
        skill->Init(record, this);
        SkillUIController* button = scene ? scene->SkillButton(static_cast<int>(i)) : nullptr;
        if (button) {
            button->Init(skill.get());
            button->ResetSkillFrame(name);
        }
        skill->SetGameUIObj(button);
        if (scene) scene->InitSkillButton(static_cast<int>(i), skill.get());
        // Moving the owner leaves the skill at the same address, so the pointers already given to
        // the button and the scene stay good. They only borrow: the entry has to live as long as
        // they are used.
        skill_set[name] = std::move(skill);
    }
}

void PlayerController::ConjureSkill(int index) {
    if (FireStateType() == PlayerStateType::Dead || FireStateType() == PlayerStateType::IdleShootLock) return;
    // Bounded by the avatar's own list: an empty first slot must not hide the second.
    if (!avatar_data || index < 0 || static_cast<size_t>(index) >= avatar_data->skill_list.size()) return;
    const std::string& name = avatar_data->skill_list[index];
    if (name == "null") return;
    auto it = skill_set.find(name);
    // A skill may refuse to be cast. The method then ends here, so teammates are told only about
    // casts that took place.
    if (it == skill_set.end() || !it->second || !it->second->ConjureSkill()) return;
    engine::Log::Info("ConjureSkill:", name);
    if (!CoopSendable()) return;
    NetDataObject o;
    // Sends the name and not the slot number, which means something only within this avatar's own
    // list.
    o.PutUtfString("skill", name);
    BroadcastMessageRequest request(std::move(o));
    znetObj->Send(&request);
}

// Casts by name without testing the player's state, and sends nothing on to the others.
void PlayerController::ConjureSkill(const std::string& skill_name) {
    auto it = skill_set.find(skill_name);
    if (it != skill_set.end() && it->second && !it->second->ConjureSkill())
        engine::Log::Warning("ConjureSkill:", skill_name, " failed!");
}

// Weapons in hand ----------------------------------------------------------------------------

void PlayerController::Fire(PlayerStateType, float) {
    // Done before the shot, so that a held trigger fires the primary weapon even if a secondary
    // one was in hand.
    CheckFireWeapon();
    if (cur_weapon_) cur_weapon_->FireUpdate(this, engine::Time::DeltaTime());
}

void PlayerController::StopFire() {
    if (GameSceneController* scene = Scene()) scene->HideGameTipLabel();
    if (cur_weapon_) cur_weapon_->StopFire(this);
    // A time of 100 takes a hundred times the decay off the lamps in one call, in place of a
    // gradual fade.
    if (GameData::Instance() && GameData::Instance()->IsHighEffect()) FireLight(false, 100);
}

void PlayerController::CheckHit() {
    if (cur_weapon_) cur_weapon_->CheckHit(this);
}

// Without a weapon the answer is true, so a state that waits for the end of the clip is not held
// up.
bool PlayerController::FinishFireAni() { return !cur_weapon_ || cur_weapon_->FinishFireAni(this); }

void PlayerController::OnFireRelease() {
    if (cur_weapon_) cur_weapon_->OnFireRelease(this);
}

void PlayerController::ChangeCurWeapon(WeaponController* weapon) {
    if (!weapon) return;
    if (cur_weapon_) {
        // Firing is stopped and the old weapon put away while cur_weapon_ still points to it;
        // after the assignment these calls would reach the new one.
        StopFire();
        cur_weapon_->GunOff();
        cur_weapon_ = weapon;
        cur_weapon_->GunOn();
        // A secondary weapon is ready at once in IdleShoot, whereas a primary one passes through
        // the switch state first.
        if (weapon->weapon_data && weapon->weapon_data->is_secondary) {
            ResetFireIdle(false);
        } else {
            // Leaving the switch state first, so its enter step runs anew.
            if (FireStateType() == PlayerStateType::SwitchWeapon) ResetFireIdle(false);
            SetFireState(SWITCH_WEAPON_STATE);
        }
    } else {
        // The first weapon has nothing to replace, so it comes out without the switch state.
        cur_weapon_ = weapon;
        cur_weapon_->GunOn();
        ResetFireIdle(false);
    }
    UpdateWeaponUIShow();
    GameSceneController* scene = Scene();
    if (scene && scene->SightBead && cur_weapon_->weapon_data)
        scene->SightBead->stretch_range = cur_weapon_->weapon_data->stretch_max;
    // Waits until the fire state has settled above, since the weapon picks its idle clip by that
    // state.
    GetMoveIdleAnimation(fire_state_);
    if (MoveStateType() == PlayerStateType::Idle) ResetSightOriPos();
    else if (MoveStateType() == PlayerStateType::Run) ResetSightOriPosRun();
    ResetSightTexture();
    ResetMotorSpeed();
    if (scene) {
        scene->ResetAutoLock();
        scene->SetComboLabel(ComboTierName(cur_combo_type));
    }
}

bool PlayerController::ChangePrimaryWeapon(WeaponController* weapon) {
    if (!weapon || !weapon->weapon_data) return false;
    // Matches by name and draws the carried weapon from the list, not the pointer passed in. The
    // result is false when no carried weapon has that name.
    for (WeaponController* w : primary_weapon) {
        if (w && w->weapon_data && w->weapon_data->weapon_name == weapon->weapon_data->weapon_name) {
            cur_primary_weapon_ = w;
            ChangeCurWeapon(w);
            return true;
        }
    }
    return false;
}

void PlayerController::ChangeNextPrimaryWeapon() {
    // Goes by the chosen primary weapon and not by the one in hand, so a secondary in use does not
    // disturb the order.
    if (primary_weapon.size() < 2 || !cur_primary_weapon_ || !cur_primary_weapon_->weapon_data) return;
    const std::string& name = cur_primary_weapon_->weapon_data->weapon_name;
    for (size_t i = 0; i < primary_weapon.size(); ++i) {
        WeaponController* w = primary_weapon[i];
        if (w && w->weapon_data && w->weapon_data->weapon_name == name) {
            // The remainder wraps round to the start: with three weapons, index 2 leads to (2 + 1)
            // % 3 = 0.
            ChangePrimaryWeapon(primary_weapon[(i + 1) % primary_weapon.size()]);
            return;
        }
    }
}

void PlayerController::ResetFireWeapon() {
    if (cur_primary_weapon_ && cur_weapon_ != cur_primary_weapon_) ChangeCurWeapon(cur_primary_weapon_);
}

// Hides or shows the weapon without letting go of it: cur_weapon_ stays set, so a later call can
// bring the same one back.
void PlayerController::ShowCurWeapon(bool show) {
    StopFire();
    if (!cur_weapon_) return;
    if (show) cur_weapon_->GunOn();
    else cur_weapon_->GunOff();
}

void PlayerController::CheckFireWeapon() {
    if (EnableControll() && cur_fire_input != 0 && cur_primary_weapon_ && cur_weapon_ != cur_primary_weapon_)
        ChangeCurWeapon(cur_primary_weapon_);
}

bool PlayerController::EnableReload() const {
    return cur_weapon_ && cur_weapon_->weapon_data && cur_weapon_->weapon_data->EnableReload();
}

void PlayerController::WeaponReload() {
    if (!EnableControll() || !cur_weapon_ || !cur_weapon_->weapon_data) return;
    // Reload both acts on the record and reports whether it did, so the reload state is entered
    // only on success.
    if (cur_weapon_->weapon_data->Reload()) SetFireState(RELOAD_STATE);
}

void PlayerController::ResetFireInterval() {
    if (cur_weapon_) cur_weapon_->ResetFireInterval();
}
void PlayerController::ResetWeaponFireReadyState() {
    if (cur_weapon_) cur_weapon_->ResetWeaponFireReadyState();
}
void PlayerController::OnWeaponReload() {
    if (!cur_weapon_) return;
    cur_weapon_->OnWeaponReload(this);
    const WeaponType type = cur_weapon_->GetWeaponType();
    if (avatar_data && avatar_data->avatar_type == AvatarType::Cowboy && cowboy_cap &&
        (type == WeaponType::RocketLauncher || type == WeaponType::PGM)) {
        // Stopped first so that the clip starts from its beginning even when an earlier reload is
        // still playing it.
        AnimationUtil::Stop(cowboy_cap.Get());
        AnimationUtil::PlayAnimate(cowboy_cap.Get(), "RPG_Reload01", WrapMode::Once);
    }
}
void PlayerController::OnEnterAfterFire() {
    if (!cur_weapon_) return;
    cur_weapon_->StopFire(this);
    cur_weapon_->OnEnterAfterFire(this);
}
void PlayerController::FinishSwitchWeaponFire() {
    if (!cur_weapon_) return;
    // Marks the weapon as ready after a switch, and opens the way into AfterShoot for the tests on
    // could_enter_after_fire.
    cur_weapon_->switch_ready_fire = true;
    could_enter_after_fire = true;
}

void PlayerController::ResetMotorSpeed() {
    if (!cur_weapon_ || !character_motor || !avatar_data) return;
    const WeaponData* d = cur_weapon_->weapon_data;
    // The weapon's drag is subtracted before the factors apply: 6 less 1 gives 5 forward, 4
    // sideways, 2.5 backwards and a velocity change of 10. Without a config there is no drag.
    const float speed = avatar_data->move_speed - (d && d->config ? d->config->moveSpeedDrag : 0.0f);
    character_motor->maxForwardSpeed = speed;
    character_motor->maxSidewaysSpeed = 0.8f * speed;
    character_motor->maxBackwardsSpeed = 0.5f * speed;
    character_motor->maxVelocityChange = 2 * speed;
}

void PlayerController::ResetSightOriPos() {
    GameSceneController* scene = Scene();
    if (!scene || !scene->SightBead || !cur_weapon_ || !cur_weapon_->weapon_data || !cur_weapon_->weapon_data->config)
        return;
    const WeaponData& d = *cur_weapon_->weapon_data;
    // The resting spread may not exceed the weapon's largest one: an offset of 30 with a maximum
    // of 20 gives 20. The running variant below applies the same limit to its own offset.
    scene->SightBead->SetSightOriPos(std::min(d.config->stretchRangeOffset, d.stretch_max));
}

void PlayerController::ResetSightOriPosRun() {
    GameSceneController* scene = Scene();
    if (!scene || !scene->SightBead || !cur_weapon_ || !cur_weapon_->weapon_data || !cur_weapon_->weapon_data->config)
        return;
    const WeaponData& d = *cur_weapon_->weapon_data;
    scene->SightBead->SetSightOriPos(std::min(d.config->stretchRangeRunOffset, d.stretch_max));
}

void PlayerController::ResetSightTexture() {
    GameSceneController* scene = Scene();
    if (!scene || !scene->SightBead || !cur_weapon_) return;
    switch (cur_weapon_->GetWeaponType()) {
    case WeaponType::RocketLauncher:
    case WeaponType::PGM:
    case WeaponType::Laser: scene->SightBead->ResetSightTexture("zhunxin-2", engine::Quaternion{1, 0, 0, 0}); break;
    case WeaponType::ShotGun:
    case WeaponType::Gatling:
        scene->SightBead->ResetSightTexture("zhunxin-3", engine::Quat::AngleAxis(45, Vector3{0, 0, 1}));
        break;
    default: scene->SightBead->ResetSightTexture("zhunxin-1", engine::Quaternion{1, 0, 0, 0}); break;
    }
}

void PlayerController::UpdateWeaponUIShow() {
    GameSceneController* scene = Scene();
    if (!scene || !cur_weapon_ || !cur_weapon_->weapon_data) return;
    const WeaponData& d = *cur_weapon_->weapon_data;
    scene->UpdateBulletLabel(std::to_string(d.clip_bullet_count) + "/" + std::to_string(d.GetRemainCount()));
    // With the total below one the add-bullet label appears, and the button beside it only where
    // the weapon can be bought for during battle.
    if (d.total_bullet_count < 1) {
        scene->UpdateAddBulletButton(d.EnableBuyButtletInBattlet());
        scene->UpdateAddBulletLabel(true);
    } else {
        scene->UpdateAddBulletButton(false);
        scene->UpdateAddBulletLabel(false);
    }
    scene->HideGameTipLabel();
    // Has to follow the count written above, which it replaces for a weapon with endless
    // ammunition.
    if (d.config && d.config->is_infinity_ammo) scene->UpdateBulletLabel("N/A");
    cur_weapon_->UpdateWeaponFrame(true);
}

// Gives the bone that holds a weapon, as a path from the model root: the left forearm's for Shield
// and Medicine, the right forearm's for the other types.
const char* PlayerController::WeaponBonePath(WeaponType type) {
    if (type == WeaponType::Shield || type == WeaponType::Medicine)
        return "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 L Clavicle/Bip01 L UpperArm/"
               "Bip01 L Forearm/Bip01 Prop2";
    return "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/"
           "Bip01 R Forearm/Bip01 Prop1";
}

void PlayerController::FireLight(bool state, float time) {
    // Recorded before the effect level is tested, so the flag stays true to the last call even
    // where no lamp is touched.
    fire_light_on_ = state;
    if (GameData::Instance() && !GameData::Instance()->IsHighEffect()) return;
    struct Lamp { engine::GameObject* obj; float limit, decay; };
    for (const Lamp& l : {Lamp{Fire_Light_Wall.Get(), fire_light_wall_limit, fire_light_wall_decay},
                          Lamp{Fire_Light_Player.Get(), fire_light_player_limit, fire_light_player_decay}}) {
        engine::Light* light = l.obj ? l.obj->GetComponent<engine::Light>() : nullptr;
        if (!light) continue;
        if (state) {
            light->SetEnabled(true);
            light->intensity = l.limit;
        } else {
            // Each call dims by decay times time: an intensity of 2 with a decay of 4 over 0.1 s
            // drops to 1.6. At 0.1 or less the lamp is switched off, and a time of 0 dims nothing.
            light->intensity -= l.decay * time;
            if (light->intensity <= 0.1f) light->SetEnabled(false);
        }
    }
}

void PlayerController::OnSwatShieldBreak() {
    engine::Log::Info("Enter Shield Break State.");
    SetFireState(SHIELD_BREAK_STATE);
}

// Movement lock, control, health --------------------------------------------------------------

void PlayerController::StartLimitMove(float seconds) {
    // Drops the release still pending from an earlier lock. With two locks of 2 s, at 0 s and at 1
    // s, movement returns at 3 s; otherwise the first release would end the second lock at 2 s.
    CancelInvoke("CancelLimitMove");
    is_limit_move = true;
    Invoke("CancelLimitMove", seconds);
}

bool PlayerController::EnableControll() const {
    return FireStateType() != PlayerStateType::Dead && FireStateType() != PlayerStateType::IdleShootLock;
}

void PlayerController::UpdateHpBar() {
    GameSceneController* scene = Scene();
    // The bar takes a share from 0 to 1, so 30 of 120 shows a quarter. A capacity of 0 leaves the
    // bar unchanged instead of dividing by it.
    if (scene && avatar_data && avatar_data->hp_capacity > 0)
        scene->SetHpBar(avatar_data->cur_hp / avatar_data->hp_capacity);
}

// Pick-ups, effects, sounds -------------------------------------------------------------------

void PlayerController::OnGetItem(GameItemController* item) {
    if (!item) return;
    engine::Log::Info("player get item:", ItemTypeName(item->item_type));
    GameConfig* config = GameConfig::Instance();
    GameData* profile = GameData::Instance();
    switch (item->item_type) {
    case ItemType::Hp:
        if (avatar_data && config) Recover(avatar_data->hp_capacity * config->hp_package_ratio);
        break;
    case ItemType::Bullet_PrimaryWeapon: {
        // Bullets go to the chosen primary weapon, even while a secondary one is in hand.
        WeaponData* record = cur_primary_weapon_ ? cur_primary_weapon_->weapon_data : nullptr;
        if (!record || !record->config || !config) {
            engine::Log::Error("player get item: no primary weapon to take the bullets");
            break;
        }
        // The cast drops the fraction: 25 bullets at a ratio of 0.5 make 12.5 and add 12.
        const int count = static_cast<int>(static_cast<float>(record->config->buy_bullet_count) * config->bullet_package_ratio);
        engine::Log::Info("add bullet:", count);
        record->AddBullet(count);
        ShowAccessoryEffect(11);
        UpdateWeaponUIShow();
        break;
    }
    case ItemType::Gold:
        if (profile && config) {
            // Summed in a wider type so that it cannot overflow before the clamp: 99999990 plus 50
            // is stored as 99999999, and a negative sum as 0.
            long long cash = static_cast<long long>(profile->total_cash.GetIntVal()) + config->cash_package_val;
            profile->total_cash = GameDataInt(static_cast<int>(std::clamp<long long>(cash, 0, kCashCap)));
        }
        ShowAccessoryEffect(12);
        break;
    default: break;
    }
}

void PlayerController::ShowAccessoryEffect(int index) {
    GameSceneController* scene = Scene();
    // An index outside the list or an empty entry shows no effect, so callers can pass fixed
    // numbers whatever the scene provides.
    if (!scene || index < 0 || static_cast<size_t>(index) >= scene->Eff_Accessory.size() ||
        scene->Eff_Accessory[index].empty())
        return;
    engine::World* world = engine::World::Current();
    // Made a child of the avatar, so it moves along with it until it is removed after 3 seconds.
    engine::GameObject* eff =
        world->Instantiate(scene->Eff_Accessory[index], transform->Position(), engine::Quaternion(1, 0, 0, 0), transform);
    if (eff) world->Destroy(eff, 3.0f);
}

void PlayerController::PlayBaseBallEff() {
    if (!eff_base_ball) return;
    eff_base_ball->SetActive(true);
    AnimationUtil::PlayAnimate(eff_base_ball.Get(), "klight_C", WrapMode::Once);
}

void PlayerController::StopBaseBallEff() {
    if (!eff_base_ball) return;
    // Stopped while the object is still active, and hidden afterwards.
    AnimationUtil::Stop(eff_base_ball.Get());
    eff_base_ball->SetActive(false);
}

void PlayerController::PlayPlayerAudio(const std::string& name) {
    // Found once and then kept. If the object has no audio component, one is added on the first
    // sound.
    if (!Zaudio_controller) Zaudio_controller = GetComponent<ZAudioController>();
    if (!Zaudio_controller) Zaudio_controller = game_object->AddComponent<ZAudioController>();
    Zaudio_controller->PlayAudio(name);
}

void PlayerController::StopPlayerAudio(const std::string& name) {
    if (!Zaudio_controller) Zaudio_controller = GetComponent<ZAudioController>();
    // Unlike playing, stopping adds no component: without one there is no sound to end.
    if (Zaudio_controller) Zaudio_controller->StopAudio(name);
}
