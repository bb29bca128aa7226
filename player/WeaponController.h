#pragma once
// The base of every weapon the local player holds: the shot pacing, the fire-ready clip before
// a burst, the clip names the player's states play, the ammunition record, the direct-hit
// damage, showing and hiding the model and the HUD weapon button. The kinds override what a
// shot does; the player's fire states call in at fixed points of the cycle.
#include <memory>
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "data/WeaponData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "player/PlayerState.h"

class AvatarData;
class ObjectController;
class PlayerController;

namespace engine {
class Transform;
}

class WeaponController : public engine::Component {
    ENGINE_COMPONENT(WeaponController, engine::Component)
public:
    enum class FireReady { None = 0, Readying = 1, Finished = 2 };

    WeaponType weapon_type = WeaponType::NoGun;
    WeaponData* weapon_data = nullptr;
    // Effect templates of the stored weapon template, by position; shared by every copy.
    std::shared_ptr<std::vector<std::string>> Accessory;
    float fire_interval = 9999; // seconds since the last shot

    std::string ANI_SHIFT_WEAPON = "AK_UpperBody_Run01";
    std::string ANI_IDLE_RUN = "AK_UpperBody_Run01";
    std::string ANI_IDLE_SHOOT = "AK_UpperBody_Idle01";
    std::string ANI_SHOOT = "AK_UpperBody_Shooting01";
    std::string ANI_RELOAD = "AK_UpperBody_Reload01";
    std::string ANI_DEATH = "Death01";
    std::string ANI_INJURED = "A_UP_Idle01";
    std::string ANI_FIRE_READY = "AK_UpperBody_Shooting01";
    std::string ANI_IDLE_DOWN = "LowerBody_Idle01";
    std::string ANI_SHOOT_DOWN = "LowerBody_Idle01";
    std::string ANI_RELOAD_DOWN = "LowerBody_Idle01";
    std::string ANI_SWITCH_DOWN = "LowerBody_Idle01";

    engine::Handle<engine::GameObject> render_obj;
    engine::Vector3 ori_pos{0}; // offset from the hand bone, as copied from the template
    FireReady ready_fire = FireReady::None;
    float ready_fire_time = 0.2f;
    float cur_ready_fire_time = 0;
    float combo_fire_rate_ratio = 1;
    // Set by the player when the switch clip ends.
    bool switch_ready_fire = false;

    void Awake() override;
    void Update() override;

    WeaponType GetWeaponType() const { return weapon_data ? weapon_data->weapon_type : weapon_type; }

    float ComboRateRatio() const { return combo_fire_rate_ratio; }
    void SetComboRateRatio(float ratio) { combo_fire_rate_ratio = ratio; }
    // Seconds between two shots now.
    float FireRate() const;
    void ResetWeaponFireReadyState();
    const std::string& GetShopIdleAni() const { return ANI_IDLE_SHOOT; }

    // Attaches to the bone, offset by ori_pos in world axes, and hides the model.
    virtual void Reset(engine::Transform* bone);
    virtual void OnWeaponEquip() {}
    virtual void UpdateWeaponFrame(bool status);
    virtual void ResetFireInterval() { fire_interval = 9999; }
    virtual void SetWeaponData(WeaponData* data);
    virtual void SetWeaponAni(engine::GameObject* player, engine::Transform* spine);
    virtual void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) {}
    virtual void FireUpdate(PlayerController* player, float deltaTime);
    virtual bool CouldMakeNextShoot() const { return fire_interval >= FireRate(); }
    virtual void Fire(PlayerController* player, float deltaTime);
    virtual void StopFire(PlayerController* player) {}
    virtual void GunOn();
    virtual void GunOff();
    // The weapon's own colliders meet the world only while it is in hand.
    void TouchWithOwnColliders(bool on);
    virtual void CheckHit(PlayerController* player) {}
    virtual std::string GetFireStateAnimation(PlayerStateType move_state, PlayerStateType fire_state) const;
    virtual std::string GetMoveIdleAnimation(PlayerStateType fire_state) const;
    virtual bool HaveBullets() const { return weapon_data && weapon_data->clip_bullet_count > 0; }
    // The weapon's damage plus the avatar's per-second share over one shot interval, times the
    // combo multiplier.
    virtual float GetDamageValWithAvatar(float combo_damage_ratio, const AvatarData* avatar) const;
    virtual void OnWeaponReload(PlayerController* player) {}
    virtual void ResetFireAniSpeed(engine::GameObject* player);
    virtual void ResetReloadAniSpeed(engine::GameObject* player);
    // The upper-body clips (run, idle, shoot, reload, shift) play from the spine up only.
    void MixUpperBodyClips(engine::GameObject* player, engine::Transform* spine);
    // The player's shooting clip for its current states, restarted and held at its end.
    static void PlayFireStateClip(PlayerController& player);
    // The raise clip before the first shot of a burst; true once it has played.
    virtual bool OnReadyFire(PlayerController* player, float deltaTime);
    virtual void OnEnterAfterFire(PlayerController* player) {}
    virtual float GetAfterFireTime() const;
    virtual bool FinishFireAni(PlayerController* player);
    virtual void OnFireRelease(PlayerController* player) {}
    // The chainsaw's blood while an enemy is held; nothing for other kinds.
    virtual void EnableChaisawBlood(bool status) {}

    bool IsShown() const;

    // Makes a ready weapon by name for the local player; the weapons library installs it.
    // Answers none for a weapon that cannot be built (already logged).
    using Factory = WeaponController* (*)(const std::string& weapon_name);
    static inline Factory create_weapon = nullptr;
};
