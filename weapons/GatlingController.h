#pragma once
// The gatling gun: the rifle's hitscan shot, behind a barrel that spins up before the first
// shot of a burst ("Attack01_a"), spins while fire is held ("Attack01_b") and spins down after
// ("Attack01_c"), with a firing sound that follows the combo's fire-rate multiplier.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "player/WeaponController.h"

class GatlingController : public WeaponController {
    ENGINE_COMPONENT(GatlingController, WeaponController)
public:
    // From this combo fire-rate multiplier on the fast firing sound plays.
    static constexpr float kFastSoundRatio = 1.1f;

    struct Ray {
        engine::Vector3 origin{0}, direction{0, 0, 1};
    } ray;
    engine::Handle<engine::Transform> fire_ori;
    engine::Handle<engine::GameObject> fire_spark, hit_spark, hit_metal, hit_wood;
    std::string ANI_SHOOT_AFTER;
    std::string ani_shoot_down_a = "Rifle_Gatlin_LowerBody_Shooting01_a";
    std::string ani_shoot_down_b = "Rifle_Gatlin_LowerBody_Shooting01_b";
    std::string ani_shoot_down_c = "Rifle_Gatlin_LowerBody_Shooting01_c";
    float last_combo_ratio = 0;

    void Awake() override;
    void Start() override;
    void Reset(engine::Transform* bone) override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    bool OnReadyFire(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void OnEnterAfterFire(PlayerController* player) override;
    // The length of the spin-down clip, whatever the row's after-fire time.
    float GetAfterFireTime() const override;
    void StopFire(PlayerController* player) override;
    void OnWeaponReload(PlayerController* player) override;

private:
    float ModelClipLength(const std::string& clip, float fallback) const;
    void SpinDownSounds(PlayerController* player);
    void Shoot(PlayerController* player);
};
