#pragma once
// The flamethrower: spends ammunition at the fire interval and loops the throwing clip; it
// resolves no hit of its own, so it hurts nothing.
#include "player/WeaponController.h"

class FlameController : public WeaponController {
    ENGINE_COMPONENT(FlameController, WeaponController)
public:
    engine::Handle<engine::Transform> fire_ori;

    void Awake() override;
    void Start() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
};
