#pragma once
// The laser: a beam from the muzzle to whatever lies under the crosshair, re-aimed every frame
// of shooting; each shot hurts everything the beam crosses up to half a unit past its end.
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "player/WeaponController.h"

namespace engine {
class Collider;
}

// What the local laser and a teammate's replica of it do alike.
namespace lasergun {
// The laser's clips on the player, mixed on the spine; the whole weapon shows.
void SetClips(WeaponController& gun, engine::GameObject* player, engine::Transform* spine);
// The beam stretched from the muzzle to `target`, short of it by `offset`, and turned towards it.
void StretchBeam(engine::GameObject* beam, engine::GameObject* root, const engine::Vector3& muzzle,
                 const engine::Vector3& target, float offset);
} // namespace lasergun

class LasergunController : public WeaponController {
    ENGINE_COMPONENT(LasergunController, WeaponController)
public:
    static constexpr const char* kShotSound = "ShotLaserGun01";

    engine::Ray ray;                              // the last aim ray, then the last beam ray
    engine::Handle<engine::Transform> fire_ori;
    engine::Handle<engine::GameObject> laser_eff_root; // free in the scene, not under the weapon
    engine::Handle<engine::GameObject> laser_eff;      // stretched along its local y
    engine::Handle<engine::Collider> laser_eff_collider;
    engine::Vector3 laser_target_pos{0};
    float laser_eff_offset = 0.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void StopFire(PlayerController* player) override;
    void OnEnterAfterFire(PlayerController* player) override;
    void OnWeaponReload(PlayerController*) override {}

    // Moves the beam to the muzzle and points it at the crosshair's target when that lies in
    // front of the player; otherwise the beam keeps its last target.
    void ResetLaserTransform(PlayerController* player);
};
