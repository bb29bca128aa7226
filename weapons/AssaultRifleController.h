#pragma once
// Rifles and submachine guns: each shot is a ray from the camera through the aimed screen point;
// the nearest thing it meets in front of the player takes the hit and the surface decides the
// effect (weapons/WeaponAim.h holds those rules for every gun).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "player/WeaponController.h"
#include "weapons/WeaponCoopController.h"

class ObjectPool;
class PlayerController;

namespace engine {
class Transform;
}

class AssaultRifleController : public WeaponController {
    ENGINE_COMPONENT(AssaultRifleController, WeaponController)
public:
    engine::Ray ray{};
    engine::Handle<engine::Transform> fire_ori;
    engine::Handle<engine::GameObject> fire_spark, hit_spark, hit_metal, hit_wood;
    engine::Handle<engine::Transform> bullet_eff_ori;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void OnWeaponReload(PlayerController* player) override;

    // Writes the family's clip names for a weapon name; other names keep what they had.
    static void ApplyClipNames(WeaponController& weapon, const std::string& weapon_name);

protected:
    // The muzzle and ejection points, or the weapon itself on a model without them.
    engine::Transform* Muzzle() const;
    engine::Transform* Ejector() const;
};

// A remote teammate's rifle: the member's clips, and shots along its own muzzle with the rifle's
// flash, tracer, surface effects and cases; what it hits only reacts.
class AssaultRifleCoopController : public WeaponCoopController {
    ENGINE_COMPONENT(AssaultRifleCoopController, WeaponCoopController)
public:
    engine::Ray ray{};
    engine::Handle<engine::Transform> fire_ori;
    engine::Handle<engine::Transform> bullet_eff_ori;
    engine::Handle<engine::GameObject> fire_spark, hit_spark, hit_metal, hit_wood;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void OnWeaponReload(PlayerController* player) override;
};

