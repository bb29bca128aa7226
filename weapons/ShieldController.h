#pragma once
// The shield, held in the left hand: "firing" only switches the upper body between the
// standing stance and the run clip. It spends nothing, hurts nothing and absorbs nothing.
#include "player/WeaponController.h"

class ShieldController : public WeaponController {
    ENGINE_COMPONENT(ShieldController, WeaponController)
public:
    std::string ani_shield_run = "Shield_UpperBody_Run01";
    std::string ani_shield_stay = "Shidle_Idle01";

    void Awake() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    std::string GetFireStateAnimation(PlayerStateType move_state, PlayerStateType fire_state) const override;
    void OnWeaponReload(PlayerController*) override {}

    // The defence the shield carries: damage comes out of the clip and the total, and an empty
    // clip breaks the shield. Nothing routes a hit here, so the shield absorbs nothing.
    bool EnableDefense() const;
    void OnDefense(PlayerController* player, float damage);
};
