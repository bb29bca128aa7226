#pragma once
// The weapon base as the player's machines see it: the fire cycle's hooks, the clip names it
// gives the states, and its ammunition record. The weapon kinds override what they need.
#include <string>

#include "data/GameEnums.h"
#include "data/WeaponData.h"
#include "engine/core/Component.h"
#include "player/PlayerState.h"

class PlayerController;

class WeaponController : public engine::Component {
    ENGINE_COMPONENT(WeaponController, engine::Component)
public:
    WeaponData* weapon_data = nullptr;

    WeaponType GetWeaponType() const { return weapon_data ? weapon_data->weapon_type : WeaponType::NoGun; }

    // Shots, at the weapon's own pace, while fire is held in Shoot.
    virtual void FireUpdate(PlayerController* player, float deltaTime) {}
    virtual bool HaveBullets() const { return weapon_data && weapon_data->EnableFire(); }
    // The shoot clip is done.
    virtual bool FinishFireAni(PlayerController* player) { return true; }
    virtual void OnFireRelease(PlayerController* player) {}
    virtual void StopFire(PlayerController* player) {}
    virtual void CheckHit(PlayerController* player) {}
    virtual void OnEnterAfterFire(PlayerController* player) {}
    virtual void ResetFireInterval() {}
    virtual void ResetFireReadyState() {}
    // The reload began: clip speed and sounds.
    virtual void OnWeaponReload(PlayerController* player) {}

    virtual std::string GetFireStateAnimation(PlayerStateType move_state, PlayerStateType fire_state) const { return {}; }
    virtual std::string GetMoveIdleAnimation(PlayerStateType fire_state) const { return "LowerBody_Idle01"; }
    // Seconds in AfterShoot; the row's after-fire time.
    virtual float GetAfterFireTime() const { return weapon_data && weapon_data->config ? weapon_data->config->afterFireTime : 0.8f; }
};
