#pragma once
// The shotguns. Fire starts the shot clip; at its attack frame every enemy and wood box inside a
// flat wedge of 30 degrees either side of the player's forward, within the range and not behind
// a wall, takes the full damage. The aim ray only places one impact spark.
#include <string>

#include "engine/core/GameObject.h"
#include "player/WeaponController.h"

class ShotGunController : public WeaponController {
    ENGINE_COMPONENT(ShotGunController, WeaponController)
public:
    // tan(60 degrees): |z / x| above it is inside the wedge.
    static constexpr float kWedgeSlope = 1.7320509f;
    static constexpr float kSparkReach = 10;

    engine::Handle<engine::Transform> fire_ori;
    bool fireable = false; // a shot waits for its attack frame
    std::string ani_shoot01 = "W1200_UpperBody_Shooting01";
    std::string ani_shoot02 = "W1200_UpperBody_Shooting02";
    std::string ani_shoot01_down = "W1200_LowerBody_Shooting01";
    std::string ani_shoot02_down = "W1200_LowerBody_Shooting02";
    engine::Handle<engine::GameObject> fire_spark, hit_spark, fire_line;
    engine::Handle<engine::Transform> bullet_eff_ori;

    // Whether a point, seen from the player's frame, lies in the wedge (height ignored).
    static bool InWedge(const engine::Vector3& local);

    void Awake() override;
    void Start() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    bool OnReadyFire(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void CheckHit(PlayerController* player) override;
};
