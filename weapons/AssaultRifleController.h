#pragma once
// Rifles and submachine guns: each shot is a ray from the camera through the aimed screen point;
// the nearest thing it meets in front of the player takes the hit and the surface decides the
// effect. The shotgun and the pistol reuse the set-up, the aim ray and the surface rule.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "player/WeaponController.h"

class ObjectPool;
class PlayerController;

namespace engine {
class Transform;
}

class AssaultRifleController : public WeaponController {
    ENGINE_COMPONENT(AssaultRifleController, WeaponController)
public:
    // The layers the aim ray meets and how far.
    static int AimMask();
    static constexpr float kAimRange = 1000;
    // The aim point lies this far in front of the camera.
    static constexpr float kAimDepth = 100;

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

    // Of the cast's hits, the one in front of the player nearest to it; none when there is none.
    static const engine::RaycastHit* ChooseHit(const std::vector<engine::RaycastHit>& hits,
                                               const engine::Transform& player);
    // The effect and damage of a chosen hit by its collider's layer. `end` is the aim point.
    void ApplySurfaceRule(PlayerController* player, const engine::RaycastHit& hit, const engine::Vector3& end);

protected:
    // The muzzle and ejection points, or the weapon itself on a model without them.
    engine::Transform* Muzzle() const;
    engine::Transform* Ejector() const;
    // A copy from one of the weapon's pools at a world point, no rotation; none without the pool.
    static engine::GameObject* TakeAt(const engine::Handle<engine::GameObject>& pool, const engine::Vector3& point);
    // The aim point in the world for this shot and the camera it is seen from; false without a camera.
    bool AimPoint(engine::Vector3& camera_pos, engine::Vector3& end) const;
};

// A remote teammate's rifle: the type and the clips its avatar plays; the teammate's own device
// resolves the shots.
class AssaultRifleCoopController : public WeaponController {
    ENGINE_COMPONENT(AssaultRifleCoopController, WeaponController)
public:
    void Awake() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
};
