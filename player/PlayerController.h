#pragma once
// The local player's actor: its move and fire machines, the weapon in hand, its skills and
// its registration with the mission scene; in a coop game it publishes its avatar and state
// types to the other peers.
#include "coop/ZNetConnection.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "coop/NetworkTransform.h"
#include "coop/PlayerID.h"
#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"
#include "net/ZNetObject.h"
#include "player/ObjectController.h"
#include "player/PlayerState.h"
#include "player/SkillController.h"

namespace engine {
class SimpleCharacterMotor;
class Transform;
class GameObject;
} // namespace engine
class AvatarData;
class WeaponController;
class GameItemController;
enum class ItemType : int32_t;
class ZAudioController;
class EnemyActor;
namespace engine {
class Renderer;
}

class PlayerController : public ObjectController {
    ENGINE_COMPONENT(PlayerController, ObjectController)
public:
    // Combo tiers; the numbers start at 1.
    enum class ComboBuffType : int { None = 1, Fast = 2, Strong = 3, SuperMan = 4 };

    ZNetUser znet_user;
    PlayerID player_id;

    std::string ANI_MOVE_IDLE_ORI = "LowerBody_Idle01";
    std::string ANI_MOVE_IDLE = "LowerBody_Idle01";
    std::string ANI_MOVE_RUN = "Lower_body_Run01";
    std::string ANI_MOVE_RUN_FORWORD = "Lower_body_Run01";
    std::string ANI_MOVE_RUN_LEFT = "Lower_body_Run03";
    std::string ANI_MOVE_RUN_RIGHT = "Lower_body_Run04";
    std::string ANI_MOVE_RUN_BACK = "Lower_body_Run02";
    std::string ANI_SHIELD_BREAK = "Shield_UpperBody_BreakRun01";
    std::string ANI_CHAISAW_SKILL = "Electric_saw_OT01";

    PlayerState* IDLE_STATE = nullptr;
    PlayerState* RUN_STATE = nullptr;
    PlayerState* IDLE_LOCK_STATE = nullptr;
    PlayerState* IDLE_SHOOT_LOCK_STATE = nullptr;
    PlayerState* IDLE_SHOOT_STATE = nullptr;
    PlayerState* SHOOT_STATE = nullptr;
    PlayerState* AFTER_SHOOT_STATE = nullptr;
    PlayerState* RELOAD_STATE = nullptr;
    PlayerState* SWITCH_WEAPON_STATE = nullptr;
    PlayerState* GOTHIT_STATE = nullptr;
    PlayerState* DEAD_STATE = nullptr;
    PlayerState* SHIELD_BREAK_STATE = nullptr;
    PlayerState* CHAISAW_SKILL_STATE = nullptr;

    engine::SimpleCharacterMotor* character_motor = nullptr;
    AvatarData* avatar_data = nullptr;
    std::vector<WeaponController*> primary_weapon;

    // Bones bent for aiming; found under "Bip01" when the template leaves them empty.
    engine::Handle<engine::Transform> spine, head_spine;
    engine::Quaternion spine_ori_rot{1, 0, 0, 0}, head_spine_ori_rot{1, 0, 0, 0};
    float angle_v_spine = 0, angle_h_spine = 0, angle_v_head_spine = 0, angle_h_head_spine = 0;
    float spine_rot_speed = 60;

    int last_fire_input = 0, cur_fire_input = 0;
    bool could_enter_after_fire = false;

    engine::Handle<engine::GameObject> combo_buff_obj, eff_base_ball, cowboy_cap;
    ZAudioController* Zaudio_controller = nullptr;
    std::string diffuse_shader, alpha_shader;
    bool is_rebirth_buff = false;
    // The renderers that take the see-through shader and flash during rebirth protection.
    std::vector<engine::Handle<engine::Renderer>> avatar_render_set;
    // The enemy held by the chainsaw's grab; left set after the release. A handle: the enemy
    // may be gone by the time the finishing move releases it.
    engine::Handle<EnemyActor> chaisaw_target_enemy;
    // Avatar nodes of the chainsaw's finishing move: the camera's seat (carrying the camera
    // clip "OT_Saw_Camera00") and where the held enemy stands; found by name when unset.
    engine::Handle<engine::Transform> chaisaw_view, chaisaw_pos;
    // Set by the release; the finishing move's state releases on leaving when it was not.
    bool chaisaw_target_released = true;

    // Combo meter.
    ComboBuffType cur_combo_type = ComboBuffType::None;
    float cur_combo_val = 0;
    float last_combo_val = 1;
    float combo_fire_damage_ratio = 1;
    float combo_fire_rate_ratio = 1;
    float combo_limit_fast = 10;
    float combo_limit_strong = 20;
    float combo_limit_super = 30;
    float combo_limit_max = 40;
    float cur_combo_limit = 10;
    float cur_combo_update_time = 0;
    float combo_update_rate = 0.25f;
    bool is_limit_move = false;
    std::map<std::string, std::unique_ptr<SkillController>> skill_set;
    ZNetObjectPtr znetObj;
    // The local avatar's snapshot sender in a coop game; none otherwise.
    engine::Handle<NetworkTransformSender> net_trans_sender;
    std::map<PlayerStateType, PlayerState*> player_state_set;
    engine::Handle<engine::GameObject> cur_guardian_obj;
    bool is_coop_dead = false;
    bool is_myself = false;

    // Muzzle lights, on at their limit with each shot, fading between shots.
    engine::Handle<engine::GameObject> Fire_Light_Wall, Fire_Light_Player;
    float fire_light_wall_limit = 1.5f, fire_light_player_limit = 1.5f;
    float fire_light_wall_decay = 10, fire_light_player_decay = 10;

    // Engine hooks: the creation step, registration, the frame.
    void Awake() override;
    void Start() override;
    void Update() override;

    // Properties.
    PlayerState* MoveState() const { return move_state_; }
    PlayerState* FireState() const { return fire_state_; }
    PlayerState* LastFireState() const { return last_fire_state_; }
    WeaponController* CurWeapon() const { return cur_weapon_; }
    WeaponController* CurPrimaryWeapon() const { return cur_primary_weapon_; }
    int CurFireInput() const { return cur_fire_input; }
    int LastFireInput() const { return last_fire_input; }
    bool IsMyself() const { return is_myself; }
    bool CouldEnterAfterFire() const { return could_enter_after_fire; }
    void SetCouldEnterAfterFire(bool v) { could_enter_after_fire = v; }
    engine::GameObject* CowboyCap() const { return cowboy_cap.Get(); }
    PlayerStateType MoveStateType() const;
    PlayerStateType FireStateType() const;

    virtual void Fire(PlayerStateType state_type, float deltaTime);
    virtual void StopFire();
    virtual void SetMoveState(PlayerState* state);
    virtual void SetFireState(PlayerState* state);
    virtual void SetAvatarData(AvatarData* data);
    virtual void InitSkill();
    virtual bool CouldUseSecondaryWeapon() { return false; }
    virtual void CheckHit();
    virtual void DetermineMoveState();
    virtual void DetermineFireState();
    virtual void ResetFireInput();
    virtual void CalculateSetFireState();
    virtual void UpdateRunAni(float deltaTime);
    // The run clip and the spine's lean for a run along `dir`; the local player runs where its
    // motor goes, a teammate where its snapshots lead.
    void RunToward(const engine::Vector3& dir, float deltaTime);
    // The model's parts every player actor binds at wake: motor, clip events, spine and head,
    // the combo and baseball effects off, the two shaders.
    void BindModel();
    virtual void SetAfterFireTime();
    virtual void UpdateHpBar();
    virtual bool FinishFireAni();
    virtual void OnFireRelease();
    virtual void OnGetItem(GameItemController* item);
    // A teammate's pick-up, applied on this peer by its replica; the local player takes none.
    virtual void OnRemoteGetItem(ItemType type) {}
    virtual void PlayBaseBallEff();
    virtual void StopBaseBallEff();
    virtual void PlayPlayerAudio(const std::string& name);
    virtual void StopPlayerAudio(const std::string& name);
    virtual void ResetRenderSet() {}
    virtual void ConjureSkill(int index);
    virtual void ConjureSkill(const std::string& skill_name);
    virtual void SetMoveStateType(PlayerStateType type);
    virtual void SetFireStateType(PlayerStateType type);
    virtual void SetIdleLockState(bool status);

    std::string GetFireStateAnimation(PlayerState* run_state, PlayerState* fire_state) const;
    void GetMoveIdleAnimation(PlayerState* fire_state);
    void ResetFireIdle(bool reset_weapon);
    void EnterAfterFire();
    void CheckFireEndState();
    void ResetSpineRot(float deltaTime);
    void ResetSpineRotFire();
    void ResetAnimationLayer();

    // The weapon in hand. A teammate's replica takes it in hand without the HUD's part.
    virtual void ChangeCurWeapon(WeaponController* weapon);
    bool ChangePrimaryWeapon(WeaponController* weapon);
    void ChangeNextPrimaryWeapon();
    void ResetFireWeapon();
    void ShowCurWeapon(bool show);
    void CheckFireWeapon();
    bool EnableReload() const;
    void WeaponReload();
    void ResetFireInterval();
    void ResetWeaponFireReadyState();
    void OnWeaponReload();
    void OnEnterAfterFire();
    void FinishSwitchWeaponFire();
    void UpdateWeaponUIShow();
    void FireLight(bool state, float time);
    // The bone a weapon of this type hangs on, below the player's transform.
    static const char* WeaponBonePath(WeaponType type);
    bool FireLightOn() const { return fire_light_on_; }

    // Movement lock.
    void StartLimitMove(float seconds);
    void SetLimitMove(bool limit) { is_limit_move = limit; }
    void CancelLimitMove() { is_limit_move = false; }

    bool EnableControll() const;
    // Hooks of the Swat's idle-shoot and shield break.
    void OnSwatIdleShoot() {}
    void OnSwatShieldBreak();
    // The crosshair's rest spread, standing or running, and its texture for the weapon in hand.
    void ResetSightOriPos();
    void ResetSightOriPosRun();
    void ResetSightTexture();
    // The motor's speeds less the weapon's drag.
    void ResetMotorSpeed();
    // Damage, death, rebirth and healing.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void Rebirth() override;
    void OnRebirthBuffStart();
    void OnRebirthBuffEnd();
    // Health rises by hp, up to the capacity.
    void Recover(float hp);

    // Combo meter: filled per enemy hit, decaying every frame.
    ComboBuffType ComboType() const { return cur_combo_type; }
    // The HUD combo label's text for a tier.
    static const char* ComboTierName(ComboBuffType type);
    float ComboDamageRatio() const { return combo_fire_damage_ratio; }
    float ComboRateRatio() const { return combo_fire_rate_ratio; }
    void AddComboValue(float value);
    void ComboDologic(float deltaTime);
    void OnComboBuffFast();
    void OnComboBuffStrong();
    void OnComboBuffSuperman();
    void OnComboBuffStop();
    virtual void ResetWeaponsComboRate();

    // Animation events.
    // Ends a chainsaw grab: the held enemy gets its release and the saw's blood is hidden.
    void ReleaseChaisawTarget();
    engine::Transform* ChaisawView();
    engine::Transform* ChaisawPos();
    // The Swat's grenade spawn and the Doctor's enchant shot; other players do nothing.
    virtual void OnGrenadeThrowEvent() {}
    virtual void OnEnchantTrigerEvent() {}

    // The mission's game type is coop and the connection is there.
    bool CoopSendable() const;

protected:
    engine::Task ChangMotorSpeed();
    engine::Task InitWeapon();
    // The avatar's and its weapons' levels, once per mission.
    void PlayerStatistics();
    void ShowAccessoryEffect(int index);
    void SendUserVariable(ZNetUserVarType type, NetDataObject data);
    void SetBend(float h, float v, float hv, float hh);

    std::vector<std::unique_ptr<PlayerState>> owned_states_;
    PlayerState* move_state_ = nullptr;
    PlayerState* fire_state_ = nullptr;
    PlayerState* last_fire_state_ = nullptr;
    WeaponController* cur_weapon_ = nullptr;
    WeaponController* cur_primary_weapon_ = nullptr;
    bool fire_light_on_ = false;

    // Makes, keeps and lists the state object of a type.
    PlayerState* MakeState(PlayerStateType type);

private:
    void EnterComboTier(ComboBuffType type, int level);
    void BroadcastHp(const char* key);
};
