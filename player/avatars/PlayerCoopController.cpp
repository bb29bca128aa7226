/*
 * Plays a remote teammate's avatar from what the network reports instead of from input. Awake
 * builds the coop states and the transform components, SetAvatarData attaches the member's record
 * and starts a coroutine that equips the weapon replica, and Update ticks the current move and
 * fire states. Health and combo messages overwrite fields first and refresh the bar, effects or
 * weapons afterwards, so what is shown follows the new values. Snapshots go to the interpolation
 * component, whose direction in turn feeds the run animation. States are selected by type through
 * player_state_set, so a type has to be listed there before SetFireStateType can reach it.
 */
#include "player/avatars/PlayerCoopController.h"

#include <algorithm>

#include "audio/ObjectPool.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/SkillData.h"
#include "data/WeaponData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMotor.h"
#include "player/GameItemController.h"
#include "player/PlayerAnimationEvent.h"
#include "player/WeaponController.h"
#include "player/avatars/PlayerCoopStates.h"
#include "scene/GameSceneController.h"
#include "weapons/WeaponFactory.h"

using engine::Vector3;

ENGINE_DEFINE_COMPONENT(PlayerCoopController) {}

namespace {

GameSceneController* Scene() { return GameSceneController::Instance(); }

// The weapon record of the profile's that a replica of this name would bind; none when the
// profile has no such weapon.
const WeaponData* RecordOf(const std::string& name) {
    GameData* profile = GameData::Instance();
    if (!profile) return nullptr;
    auto* found = profile->WeaponData_Set.Find(name);
    return found ? found->get() : nullptr;
}
} // namespace

// Awake calls this before it makes its first state, because MakeCoopState asks PlayerState::Create
// for the coop variants.
void InstallPlayerCoopStates() { PlayerState::SetCoopFactory(MakePlayerCoopState); }

// owned_states_ holds the state for the controller's lifetime; the map entry and the returned
// pointer only borrow it. Making a type twice redirects the map to the newer state, while the
// older one stays alive for whoever still points to it.
PlayerState* PlayerCoopController::MakeCoopState(PlayerStateType type) {
    owned_states_.push_back(PlayerState::Create(type, this, true));
    PlayerState* s = owned_states_.back().get();
    player_state_set[type] = s;
    return s;
}

void PlayerCoopController::Awake() {
    InstallPlayerCoopStates();
    IDLE_STATE = MakeCoopState(PlayerStateType::Idle);
    RUN_STATE = MakeCoopState(PlayerStateType::Run);
    IDLE_LOCK_STATE = MakeCoopState(PlayerStateType::IdleLock);
    IDLE_SHOOT_STATE = MakeCoopState(PlayerStateType::IdleShoot);
    SHOOT_STATE = MakeCoopState(PlayerStateType::Shoot);
    AFTER_SHOOT_STATE = MakeCoopState(PlayerStateType::AfterShoot);
    RELOAD_STATE = MakeCoopState(PlayerStateType::Reload);
    SWITCH_WEAPON_STATE = MakeCoopState(PlayerStateType::SwitchWeapon);
    GOTHIT_STATE = MakeCoopState(PlayerStateType::GotHit);
    DEAD_STATE = MakeCoopState(PlayerStateType::Dead);
    IDLE_SHOOT_LOCK_STATE = MakeCoopState(PlayerStateType::IdleShootLock);

    // Needs the states built above: SetMoveState ignores a null state, so an earlier call would
    // leave the teammate with no move state.
    SetMoveState(IDLE_STATE);
    ResetFireIdle(true);
    ResetAnimationLayer();

    // The motor is never driven: the snapshots place the replica.
    BindModel();

    net_trans_interpolation = GetComponent<NetworkTransformInterpolation>();
    if (!net_trans_interpolation) net_trans_interpolation = game_object->AddComponent<NetworkTransformInterpolation>();
    if (!GetComponent<NetworkTransformReceiver>()) game_object->AddComponent<NetworkTransformReceiver>();
    is_myself = false;
}

void PlayerCoopController::Start() {
    // The driver has already entered this teammate in the scene's tables.
    FireLight(false, 0);
    controller_type = ControllerType::Player;
    // Reception is switched on here and not in Awake, where the component is only added.
    if (auto* receiver = GetComponent<NetworkTransformReceiver>()) receiver->SetReceive(true);
}

void PlayerCoopController::Update() {
    const float dt = engine::Time::DeltaTime();
    // A paused or zero-length frame advances neither state.
    if (dt == 0 || engine::Time::TimeScale() == 0) return;
    GameSceneController* scene = Scene();
    if (scene && (scene->GamePlayingState == GameSceneController::PlayingState::Lose ||
                  scene->GamePlayingState == GameSceneController::PlayingState::Win)) {
        // Once the match is won or lost the legs are forced to idle, whatever the member last
        // reported. Repeating this every frame costs nothing, since SetMoveState returns at once
        // when the type is already current.
        SetMoveState(IDLE_STATE);
        if (move_state_) move_state_->DoStateLogic(dt);
        if (fire_state_) fire_state_->DoStateLogic(dt);
        return;
    }
    if (!spine) return;
    if (fire_state_) fire_state_->DoStateLogic(dt);
    // The whirlwind spins the whole body: the legs keep still meanwhile.
    if (move_state_ && FireStateType() != PlayerStateType::Whirlwind) move_state_->DoStateLogic(dt);
}

// Switches: the base's rule, publishing nothing.

void PlayerCoopController::SetMoveState(PlayerState* state) {
    // The comparison is by type, not by pointer, so asking for the running type again does not
    // restart it. The old state is still current during its OnExitState, and the new one is
    // already current during its OnEnterState.
    if (!state) return;
    if (move_state_ && move_state_->GetStateType() == state->GetStateType()) return;
    if (move_state_) move_state_->OnExitState();
    move_state_ = state;
    move_state_->OnEnterState();
}

void PlayerCoopController::SetFireState(PlayerState* state) {
    if (!state) return;
    if (fire_state_ && fire_state_->GetStateType() == state->GetStateType()) return;
    // last_fire_state_ is set before the old state exits, so exit and enter code can both read it.
    // The very first state has no predecessor and is recorded as its own.
    if (fire_state_) {
        last_fire_state_ = fire_state_;
        fire_state_->OnExitState();
        fire_state_ = state;
    } else {
        fire_state_ = last_fire_state_ = state;
    }
    fire_state_->OnEnterState();
}

// A type that was never listed for this avatar is dropped silently, leaving the current fire state
// running.
void PlayerCoopController::SetFireStateType(PlayerStateType type) {
    auto it = player_state_set.find(type);
    if (it == player_state_set.end() || !it->second) return;
    // The usual way back from the states that have no end of their own here.
    if (type == PlayerStateType::IdleShoot) ResetFireIdle(true);
    else SetFireState(it->second);
}

// Avatar record and weapon ------------------------------------------------------------------

void PlayerCoopController::SetAvatarData(AvatarData* data) {
    avatar_data = data;
    if (!data) return;
    data->ResetData();
    StartCoroutine(ChangMotorSpeed());
    // The coroutine reads avatar_data again after its wait, so it equips from the record held at
    // that moment, which may be a later one than this call's.
    StartCoroutine(InitWeaponCoop());
    ResetRenderSet();
}

engine::Task PlayerCoopController::InitWeaponCoop() {
    while (!spine) co_await engine::NextFrame();
    const std::string name = avatar_data ? avatar_data->primary_equipment : "None";
    if (name != "None" && !name.empty()) {
        const WeaponData* record = RecordOf(name);
        WeaponController* weapon = nullptr;
        // The plain base name is how the factory marks a kind without its own replica. With no
        // profile record the kind can't be judged here, so the name goes to the factory anyway,
        // and a null result leaves the teammate unarmed.
        if (record && WeaponFactory::GetCoopWeaponTypeControllerName(record->weapon_type) == "WeaponCoopController") {
            // A kind with no replica (the shield, the medicine box): the teammate shows no weapon.
            engine::Log::Info("teammate ", avatar_data->avatar_name, ": ", name, " has no replica; shown without a weapon");
        } else {
            weapon = WeaponFactory::CreateWeaponCoop(name);
        }
        if (weapon) {
            weapon->SetWeaponAni(game_object, spine.Get());
            weapon->Reset(transform->Find(WeaponBonePath(weapon->GetWeaponType())));
            primary_weapon.push_back(weapon);
        }
    }
    if (!primary_weapon.empty()) {
        cur_primary_weapon_ = primary_weapon.front();
        ChangeCurWeapon(cur_primary_weapon_);
    }
}

void PlayerCoopController::ChangeCurWeapon(WeaponController* weapon) {
    if (!weapon) return;
    if (!cur_weapon_) {
        cur_weapon_ = weapon;
        cur_weapon_->GunOn();
        ResetFireIdle(false);
    } else {
        // Must come before cur_weapon_ changes: StopFire acts on the current weapon, so later it
        // would stop the new one and leave the old one firing.
        StopFire();
        cur_weapon_->GunOff();
        cur_weapon_ = weapon;
        cur_weapon_->GunOn();
        if (weapon->weapon_data && weapon->weapon_data->is_secondary) {
            ResetFireIdle(false);
        } else {
            // SetFireState ignores a state of the type already current. When a second change
            // arrives in the middle of a switch, the fire state therefore goes back to idle first,
            // so that the switch state is entered again for the new weapon.
            if (FireStateType() == PlayerStateType::SwitchWeapon) ResetFireIdle(false);
            SetFireState(SWITCH_WEAPON_STATE);
        }
    }
    GetMoveIdleAnimation(fire_state_);
}

void PlayerCoopController::Fire(PlayerStateType, float deltaTime) {
    CheckFireWeapon();
    if (cur_weapon_) cur_weapon_->FireUpdate(this, deltaTime);
}

void PlayerCoopController::StopFire() {
    if (cur_weapon_) cur_weapon_->StopFire(this);
    if (GameData::Instance() && GameData::Instance()->IsHighEffect()) FireLight(false, 100);
}

void PlayerCoopController::InitSkill() {
    if (!avatar_data) return;
    GameData* profile = GameData::Instance();
    for (const std::string& name : avatar_data->skill_list) {
        if (name == "null") continue;
        std::unique_ptr<SkillController> skill = SkillController::CreateSkillCoopController(name);
        if (!skill) continue;
        SkillData* record = nullptr;
        if (profile)
            if (auto* found = profile->Skill_Avatar_Set.Find(name)) record = found->get();
        // The record may be null here, when there is no profile or it lacks this skill; the
        // controller is still initialised and listed under its name.
        skill->Init(record, this);
        skill_set[name] = std::move(skill);
    }
}

// Running from the network --------------------------------------------------------------------

void PlayerCoopController::UpdateRunAni(float deltaTime) {
    // Without the interpolation component the direction is zero.
    RunToward(net_trans_interpolation ? net_trans_interpolation->MoveDir() : Vector3(0), deltaTime);
}

void PlayerCoopController::UpdateNetworkTrans(const NetworkTransform& trans) {
    if (net_trans_interpolation) net_trans_interpolation->ReceivedTransform(NetworkTransform::Clone(trans));
}

// Health ----------------------------------------------------------------------------------------

float PlayerCoopController::HpFraction() const {
    // Written as a negated comparison so that a NaN capacity also gives 0. With 30 of 120 the
    // result is 0.25; 150 of 120 is clamped to 1.
    if (!avatar_data || !(avatar_data->hp_capacity > 0)) return 0;
    return std::clamp(avatar_data->cur_hp / avatar_data->hp_capacity, 0.0f, 1.0f);
}

void PlayerCoopController::UpdateHpBar() {
    if (UITeammateBar* bar = ui_teammate_bar.Get()) bar->SetHpBar(HpFraction());
}

// Only the bar learns of a local hit; the member's own messages decide its health and death.
void PlayerCoopController::OnHit(float damage, WeaponController*, ObjectController*, const Vector3&, const Vector3&) {
    // A teammate already at zero takes no further local damage. What Injured does to cur_hp is
    // provisional, because the next health message overwrites it.
    if (!avatar_data || avatar_data->cur_hp <= 0) return;
    avatar_data->Injured(damage);
    UpdateHpBar();
}

void PlayerCoopController::OnDead(float, WeaponController*, ObjectController*, const Vector3&, const Vector3&) {
    StopFire();
}

// OnRemoteRebirth stores the new health before calling this, so the bar is drawn from the revived
// values.
void PlayerCoopController::Rebirth() {
    UpdateHpBar();
    SetMoveState(IDLE_STATE);
    ResetFireIdle(true);
    OnRebirthBuffStart();
}

void PlayerCoopController::OnRemoteInjured(float hp, float capacity) {
    if (!avatar_data) return;
    // A negative report is stored as 0, so -12 becomes 0, which OnHit then treats as down.
    avatar_data->cur_hp = std::max(hp, 0.0f);
    avatar_data->hp_capacity = capacity;
    UpdateHpBar();
}

void PlayerCoopController::OnRemoteRecover(float hp, float capacity) {
    if (!avatar_data) return;
    avatar_data->cur_hp = hp;
    avatar_data->hp_capacity = capacity;
    UpdateHpBar();
    ShowAccessoryEffect(5);
}

void PlayerCoopController::OnRemoteRebirth(float hp, float capacity) {
    if (!avatar_data) return;
    avatar_data->cur_hp = hp;
    avatar_data->hp_capacity = capacity;
    Rebirth();
}

// Combo tier: the member's, lasting until its next message. Nothing on the HUD, no decay here.
void PlayerCoopController::OnRemoteComboBuff(int level) {
    // Also guards the two four-entry tables below, which are indexed by level.
    if (level < 0 || level > 3) return;
    static constexpr ComboBuffType kTiers[] = {ComboBuffType::None, ComboBuffType::Fast, ComboBuffType::Strong,
                                               ComboBuffType::SuperMan};
    // Each tier is paired with the limit of the one above it: level 2 sets Strong with
    // combo_limit_super, and level 3 sets SuperMan with combo_limit_max.
    const float limits[] = {combo_limit_fast, combo_limit_strong, combo_limit_super, combo_limit_max};
    cur_combo_type = kTiers[level];
    cur_combo_limit = limits[level];
    if (level == 0) {
        combo_fire_damage_ratio = combo_fire_rate_ratio = 1;
    } else {
        GameConfig* config = GameConfig::Instance();
        const auto* row = config ? config->Player_Combo_Buff_Info.Find(level) : nullptr;
        if (row && *row) {
            combo_fire_rate_ratio = (*row)->rate_ratio;
            combo_fire_damage_ratio = (*row)->damage_ratio;
        } else {
            // The ratios keep their previous values in this case, though the type and limit have
            // already changed.
            engine::Log::Error("combo: no AvatarCombo row of level ", level);
        }
        GameSceneController* scene = Scene();
        engine::GameObject* pool_obj = !scene       ? nullptr
                                       : level == 1 ? scene->combo_get_pool1.Get()
                                       : level == 2 ? scene->combo_get_pool2.Get()
                                                    : scene->combo_get_pool3.Get();
        if (ObjectPool* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr)
            if (engine::GameObject* eff = pool->CreateObject(transform->Position(), engine::Quaternion(1, 0, 0, 0)))
                eff->transform->SetParent(transform, true);
    }
    // Level 3 turns the object on and level 0 turns it off; levels 1 and 2 leave it as it is.
    if (combo_buff_obj && (level == 0 || level == 3)) combo_buff_obj->SetActive(level == 3);
    // Comes last so that the weapons are reset from the ratios just stored.
    ResetWeaponsComboRate();
}

// Pick-ups: the effect only; nothing is credited on this device.

void PlayerCoopController::OnGetItem(GameItemController* item) {
    if (!item) return;
    engine::Log::Info("player get item:", ItemTypeName(item->item_type));
    // A pick-up seen locally and one reported by message share this path, so both show the same
    // effect.
    OnRemoteGetItem(item->item_type);
}

void PlayerCoopController::OnRemoteGetItem(ItemType type) {
    switch (type) {
    case ItemType::Hp: ShowAccessoryEffect(5); break;
    case ItemType::Bullet_PrimaryWeapon: ShowAccessoryEffect(11); break;
    case ItemType::Gold: ShowAccessoryEffect(12); break;
    default: break;
    }
}

void PlayerCoopController::OnUserExit() {
    if (UITeammateBar* bar = ui_teammate_bar.Get()) engine::World::Current()->Destroy(bar->game_object);
    // Clearing the handle lets a later UpdateHpBar or a second exit find no bar and do nothing.
    ui_teammate_bar = nullptr;
}
