#pragma once
// The replicas of a teammate's gatling, shotgun, laser and ice gun, and of its four launchers.
// The guns fire from the teammate's Shoot state along their own muzzle; the grenade launcher too,
// while the rocket launcher, the ion cannon and the guided launcher fire at the points the member
// sends. Every hit and projectile carries damage 0 (the member's own messages carry the damage).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "weapons/GatlingController.h"
#include "weapons/ProjectileController.h"
#include "weapons/WeaponCoopController.h"

class EffectAudioBehaviour;

namespace engine {
class Collider;
}

class GatlingCoopController : public WeaponCoopController {
    ENGINE_COMPONENT(GatlingCoopController, WeaponCoopController)
public:
    static constexpr float kFastSoundRatio = gatling::kFastSoundRatio;
    static constexpr const char* kFire = gatling::kFire;
    static constexpr const char* kFireFast = gatling::kFireFast;
    static constexpr const char* kServo = gatling::kServo;
    static constexpr const char* kRelease = gatling::kRelease;

    engine::Ray ray{};
    engine::Handle<engine::Transform> fire_ori;
    engine::Handle<engine::GameObject> fire_spark, hit_spark, hit_metal, hit_wood;
    std::string ANI_SHOOT_AFTER = "Rifle_Gatlin_UpperBody_Shooting01_c";
    std::string ani_shoot_down_a = "Rifle_Gatlin_LowerBody_Shooting01_a";
    std::string ani_shoot_down_b = "Rifle_Gatlin_LowerBody_Shooting01_b";
    std::string ani_shoot_down_c = "Rifle_Gatlin_LowerBody_Shooting01_c";
    float last_combo_ratio = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reset(engine::Transform* bone) override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void StopFire(PlayerController* player) override;
    void OnWeaponReload(PlayerController* player) override;
    // The spin-up, in place of the ready pose.
    bool OnReadyFire(PlayerController* player, float deltaTime) override;
    void OnEnterAfterFire(PlayerController* player) override;
    // The spin-down clip's length.
    float GetAfterFireTime() const override;

};

class ShotGunCoopController : public WeaponCoopController {
    ENGINE_COMPONENT(ShotGunCoopController, WeaponCoopController)
public:
    // tan(60 degrees): the cone is 30 degrees either side of the teammate's forward.
    static constexpr float kConeSlope = 1.7320509f;
    static constexpr float kSparkReach = 10;

    engine::Handle<engine::Transform> fire_ori, bullet_eff_ori;
    bool fireable = false; // a shot waits for its attack frame
    std::string ani_shoot01 = "W1200_UpperBody_Shooting01";
    std::string ani_shoot02 = "W1200_UpperBody_Shooting02";
    std::string ani_shoot01_down = "W1200_LowerBody_Shooting01";
    std::string ani_shoot02_down = "W1200_LowerBody_Shooting02";
    engine::Handle<engine::GameObject> fire_spark, hit_spark, fire_line;

    // A point in the teammate's space lies in the cone: ahead, and no more than 30 degrees off.
    static bool InCone(const engine::Vector3& local);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    bool OnReadyFire(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void CheckHit(PlayerController* player) override;
};

class LasergunCoopController : public WeaponCoopController {
    ENGINE_COMPONENT(LasergunCoopController, WeaponCoopController)
public:
    static constexpr const char* kShotSound = "ShotLaserGun01";

    engine::Ray ray{};
    engine::Handle<engine::Transform> fire_ori;
    engine::Handle<engine::GameObject> laser_eff_root; // free in the scene
    engine::Handle<engine::GameObject> laser_eff;      // the beam, stretched along its local y
    engine::Handle<engine::Collider> laser_eff_collider;
    engine::Vector3 laser_target_pos{0};
    float laser_eff_offset = 0.5f;
    // The aiming ray has met something in front of the teammate at least once.
    bool has_target = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void StopFire(PlayerController* player) override;
    void OnWeaponReload(PlayerController*) override {}
    void OnEnterAfterFire(PlayerController* player) override;

    // The beam to the muzzle, aimed at the first thing ahead of the muzzle; with nothing there
    // it keeps its last target, or before any aims kCastLength along the muzzle.
    void ResetLaserTransform(PlayerController* player);
};

class IceGunCoopController : public WeaponCoopController {
    ENGINE_COMPONENT(IceGunCoopController, WeaponCoopController)
public:
    engine::Handle<engine::Transform> fire_ori;
    bool fireable = false;
    engine::Handle<engine::GameObject> fire_line; // the spray, free in the scene
    std::vector<engine::Handle<engine::GameObject>> rend_obj_list;
    float frozenTime = 0;
    EffectAudioBehaviour* eff_audio = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Reset(engine::Transform* bone) override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void GunOn() override;
    void GunOff() override;
    // The spray only: the freezing arrives with the member's own messages.
    void CheckHit(PlayerController* player) override;
    bool OnReadyFire(PlayerController* player, float deltaTime) override;

private:
    void AddModelParts();
};

class M32CoopController : public WeaponCoopController {
    ENGINE_COMPONENT(M32CoopController, WeaponCoopController)
public:
    static constexpr float kLaunchAngle = 20;

    engine::Handle<engine::Transform> fire_ori;
    bool fireable = false;
    engine::Handle<engine::GameObject> fire_smoke_obj;
    float explode_radius = 0;

    void Awake() override;
    void Start() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void Fire(PlayerController* player, float deltaTime) override;
    bool OnReadyFire(PlayerController* player, float deltaTime) override;
    void CheckHit(PlayerController* player) override;
    // The projectile released last; none before the first.
    ProjectileController* LastProjectile() const { return last_projectile_.Get(); }

private:
    engine::Handle<ProjectileController> last_projectile_;
};

class RPGCoopController : public WeaponCoopController {
    ENGINE_COMPONENT(RPGCoopController, WeaponCoopController)
public:
    void OnDestroy() override;
    engine::Handle<engine::Transform> fire_ori;
    bool fireable = false;
    engine::Handle<engine::GameObject> fire_smoke_obj;
    float explode_radius = 0;
    engine::Handle<engine::GameObject> projectile; // the loaded rocket
    engine::Handle<engine::GameObject> fire_line_obj;
    engine::Vector3 fire_target{0};

    void Awake() override;
    void Start() override;
    void ResetFireInterval() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    // The Shoot state only paces; the member's "rpgFire" fires.
    void Fire(PlayerController*, float) override {}
    void GunOn() override;
    void GunOff() override;
    void CheckHit(PlayerController* player) override;
    // Arms the launcher towards the member's aimed point; the next attack frame launches.
    void OnRemoteFire(PlayerController* controller, const engine::Vector3& target);
    // The projectile released last; none before the first.
    ProjectileController* LastProjectile() const { return last_projectile_.Get(); }

private:
    void ShowRocketModel(bool shown);
    engine::Handle<ProjectileController> last_projectile_;
};

class IonCannonCoopController : public WeaponCoopController {
    ENGINE_COMPONENT(IonCannonCoopController, WeaponCoopController)
public:
    engine::Handle<engine::Transform> fire_ori;
    bool fireable = false;
    engine::Handle<engine::GameObject> fire_smoke_obj;
    float explode_radius = 0;

    std::vector<engine::Handle<engine::GameObject>> rend_obj_list;
    engine::Vector3 fire_target{0};

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reset(engine::Transform* bone) override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController*, float) override {}
    void GunOn() override;
    void GunOff() override;
    void CheckHit(PlayerController* player) override;
    void OnRemoteFire(PlayerController* controller, const engine::Vector3& target);
    // The projectile released last; none before the first.
    ProjectileController* LastProjectile() const { return last_projectile_.Get(); }

private:
    void AddParts();
    void ShowParts(bool shown);
    engine::Handle<ProjectileController> last_projectile_;
};

class PGMCoopController : public WeaponCoopController {
    ENGINE_COMPONENT(PGMCoopController, WeaponCoopController)
public:
    void OnDestroy() override;
    static constexpr float kMissileSpeed = 20;
    static constexpr float kMissileLife = 10;
    // A message never launches more missiles than this; the rest are dropped (logged).
    static constexpr size_t kMaxMissiles = 64;

    engine::Handle<engine::Transform> fire_ori;
    engine::Handle<engine::GameObject> fire_line_obj, fire_smoke_obj;
    float explode_radius = 0;
    std::string pgm_sight; // the lock sight's template, kept for the kind

    void Awake() override;
    void Start() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    // No lock-on on a replica: the Shoot state does nothing.
    void FireUpdate(PlayerController*, float) override {}
    void Fire(PlayerController* player, float deltaTime) override;
    void CheckHit(PlayerController*) override {}
    void OnFireRelease(PlayerController*) override {}
    // One missile per point at once, each towards its own point.
    void OnRemoteFire(PlayerController* controller, const std::vector<engine::Vector3>& fire_data);

    // The missiles of the last message, in its order.
    const std::vector<engine::Handle<ProjectileController>>& LastMissiles() const { return last_missiles_; }

private:
    std::string missile_template_;
    std::vector<engine::Handle<ProjectileController>> last_missiles_;
};
