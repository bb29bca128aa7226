#pragma once
// The grenade launcher: after a short ready pose each shot lobs a grenade from the muzzle 20
// degrees above the line to the crosshair's point; it bends down in flight and explodes on its
// first contact by the launchers' rule, with the medium blast.
#include "player/WeaponController.h"
#include "weapons/RPGController.h"

class M32Controller : public WeaponController {
    ENGINE_COMPONENT(M32Controller, WeaponController)
public:
    static constexpr float kGrenadeSpeed = 30;
    static constexpr float kGrenadeLife = 3;
    static constexpr float kLaunchAngle = 20; // degrees above the aim line

    engine::Handle<engine::Transform> fire_ori;
    bool fireable = false; // a shot waits for its attack frame
    engine::Handle<engine::GameObject> fire_smoke_obj; // under the muzzle, never played
    float explode_radius = 0;

    void Awake() override;
    void Start() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    // The grenade launcher's clip names, shared with its teammate replica.
    static void UseClips(WeaponController& weapon);
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    // The release at the shooting clip's attack frame.
    void CheckHit(PlayerController* player) override;
    bool OnReadyFire(PlayerController* player, float deltaTime) override;

    // The grenade released last; none before the first.
    ProjectileController* LastGrenade() const { return last_grenade_.Get(); }

private:
    engine::Handle<ProjectileController> last_grenade_;
};

// Explodes as the rocket does; flies a downward-bending arc instead of a straight line.
class M32Projectile : public RPGProjectile {
    ENGINE_COMPONENT(M32Projectile, RPGProjectile)
public:
    static constexpr float kPitchDownDegrees = 80; // per second

    void UpdateTransform(float dt) override;
    engine::GameObject* BlastPool(const GameSceneController& scene) const override;
    // Pitches the grenade up by `angle` degrees about its own right axis.
    void InitLaunchAngel(float angle);
};
