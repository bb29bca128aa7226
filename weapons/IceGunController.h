#pragma once
// The ice gun: each shot arms the weapon, and at the shooting clip's attack frame every enemy
// and box in a 60-degree cone ahead of the player, within range and in the open, is hit. Enemies
// freeze on their own when they see a hit by this weapon.
#include <vector>

#include "player/WeaponController.h"

class EffectAudioBehaviour;

// What the local ice gun and a teammate's replica of it share.
namespace icegun {
// The model's parts that hide and show with the gun.
inline constexpr const char* kModelParts[] = {"Weapon_CryoGun_01", "Weapon_CryoGun_02"};
// The ice gun's clips on the player, mixed on the spine.
void SetClips(WeaponController& gun, engine::GameObject* player, engine::Transform* spine);
} // namespace icegun

class IceGunController : public WeaponController {
    ENGINE_COMPONENT(IceGunController, WeaponController)
public:
    // tan(60 degrees): |z / x| above it is within 30 degrees of straight ahead.
    static constexpr float kConeSlope = 1.7320509f;

    engine::Handle<engine::Transform> fire_ori;
    bool fireable = false; // a shot waits for its attack frame
    engine::Handle<engine::GameObject> fire_line; // the spray, free in the scene
    std::vector<engine::Handle<engine::GameObject>> rend_obj_list;
    float frozenTime = 0;
    EffectAudioBehaviour* eff_audio = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Reset(engine::Transform* bone) override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void GunOn() override;
    void GunOff() override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    bool OnReadyFire(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void CheckHit(PlayerController* player) override;

    // Whether a point lies in the cone: in front of the player and within 30 degrees of its
    // forward axis, measured in the player's horizontal plane.
    static bool InCone(const engine::Vector3& local);

private:
    void AddModelParts();
};
