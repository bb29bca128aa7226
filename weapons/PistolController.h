#pragma once
// The heavy revolver. Fire starts the clip and the muzzle flash; at the attack frame the aim ray
// goes out, and where the bullet lands it bursts: every enemy and wood box whose centre lies
// strictly within the blast radius takes the full damage. A friendly character stops the bullet.
#include "engine/core/GameObject.h"
#include "player/WeaponController.h"

class PistolController : public WeaponController {
    ENGINE_COMPONENT(PistolController, WeaponController)
public:
    engine::Handle<engine::Transform> fire_ori;
    bool fireable = false; // a shot waits for its attack frame
    engine::Handle<engine::GameObject> hit_spark, hit_metal, fire_spark_obj, hit_wood;
    engine::Handle<engine::GameObject> obj_tem; // the muzzle flash, moved to the muzzle each shot
    float explode_radius = 0;

    void Awake() override;
    void Start() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void CheckHit(PlayerController* player) override;
};
