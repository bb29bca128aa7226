#pragma once
// The rocket launcher and its rocket. A shot starts the clip; at its attack frame one rocket
// leaves the muzzle towards the point under the crosshair and flies straight until its first
// contact. The other launchers share its crosshair aim and release (CrosshairAim, Release), its
// clips and the explosion (RPGProjectile::OnProjectileCollideEnter), which the grenades, ion
// shells and guided missiles inherit, each with its own blast pool.
#include "coop/ZNetConnection.h"
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "player/WeaponController.h"
#include "weapons/ProjectileController.h"

class GameSceneController;
class ZNetObject;

class RPGController : public WeaponController {
    ENGINE_COMPONENT(RPGController, WeaponController)
public:
    static constexpr float kRocketSpeed = 30;
    static constexpr float kRocketLife = 3;
    // How far the crosshair ray looks for something to aim at.
    static constexpr float kAimDistance = 100;

    engine::Handle<engine::Transform> fire_ori;       // the muzzle; rockets start here
    bool fireable = false;                            // a shot waits for its attack frame
    engine::Handle<engine::GameObject> projectile;    // the rocket shown loaded in the tube
    engine::Handle<engine::GameObject> fire_line_obj; // under the muzzle, never played
    engine::Handle<engine::GameObject> fire_smoke_obj;
    float explode_radius = 0;
    ZNetObjectPtr znetObj;

    // Where a launcher shot goes: the point under the crosshair (the first thing the crosshair
    // ray meets within kAimDistance, else the point at that distance) and the launch direction
    // from the muzzle, which is the muzzle's own forward when the point lies at or behind it.
    struct Aim {
        engine::Vector3 point{0};
        engine::Vector3 dir{0, 0, 1};
    };
    static Aim CrosshairAim(const engine::Transform& muzzle);
    // The release every launcher shares: the crosshair's recoil kick, then one projectile from the
    // weapon's first accessory template at the muzzle, flying towards the crosshair and armed with
    // the weapon's damage. No projectile, after logging, when the template is missing or carries
    // none. `what` names the projectile in that line.
    struct Launch {
        ProjectileController* projectile = nullptr;
        Aim aim;
    };
    static Launch Release(WeaponController& weapon, PlayerController* player, const engine::Transform& muzzle,
                          const char* what, float speed, float life, float radius);
    // The launchers' upper- and lower-body clips.
    static void UseLauncherClips(WeaponController& weapon);
    // The cowboy's cap plays its launcher shot with the player's.
    static void PlayCapShot(PlayerController& player);
    // The aimed point sent to the other players under `key`, in a co-op game only.
    static void BroadcastAimPoint(ZNetObject* net, const char* key, const engine::Vector3& point);

    void Awake() override;
    void Start() override;
    void ResetFireInterval() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void GunOn() override;
    void GunOff() override;
    // The release at the shooting clip's attack frame.
    void CheckHit(PlayerController* player) override;

    // The rocket released last; none before the first.
    ProjectileController* LastRocket() const { return last_rocket_.Get(); }

private:
    void ShowRocketModel(bool shown);
    engine::Handle<ProjectileController> last_rocket_;
};

class RPGProjectile : public ProjectileController {
    ENGINE_COMPONENT(RPGProjectile, ProjectileController)
public:
    static constexpr float kSpinDegrees = 1000; // per second, about its own forward axis
    static constexpr float kPropImpulse = 100;

    // The explosion, on the first contact reported, whatever it touched: mines first, then the
    // touched object's reaction, then every enemy and wood box in reach at full damage, the
    // combo once, the blast effect; the projectile is gone.
    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void OnProjectileCollideStay(engine::GameObject*) override {}
    void UpdateTransform(float dt) override;

    // The pool object the blast effect comes from.
    virtual engine::GameObject* BlastPool(const GameSceneController& scene) const;

    // The touched object's reaction to a blast at `point` credited to `shooter`.
    static void ContactReaction(engine::GameObject* obj, const engine::Vector3& point, ObjectController* shooter);
};

// The enumeration name of a weapon type, as error lines print it.
const char* WeaponTypeName(WeaponType type);
