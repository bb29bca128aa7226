#pragma once
// The gatling gun: the rifle's hitscan shot, behind a barrel that spins up before the first
// shot of a burst ("Attack01_a"), spins while fire is held ("Attack01_b") and spins down after
// ("Attack01_c"), with a firing sound that follows the combo's fire-rate multiplier.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "player/WeaponController.h"

class PlayerController;

// What the local gatling and a teammate's replica of it do alike: the clips, the barrel's
// spin-up and spin-down and the firing sounds. `Gun` is either; both carry the same gatling
// fields (ANI_SHOOT_AFTER, ani_shoot_down_a/b/c, last_combo_ratio).
namespace gatling {
// From this combo fire-rate multiplier on the fast firing sound plays.
inline constexpr float kFastSoundRatio = 1.1f;
inline constexpr const char* kFire = "ShotGatlin01";
inline constexpr const char* kFireFast = "ShotGatlin02";
inline constexpr const char* kServo = "ShotGatlin01ServoLoop";
inline constexpr const char* kRelease = "ShotGatlin01Release";

// The length of a clip of the gun's own model; `fallback` when the model lacks it.
float ModelClipLength(engine::GameObject* model, const std::string& clip, float fallback);
// The firing sound follows a change of the combo's fire-rate multiplier `ratio`.
void FollowComboSound(PlayerController& player, float ratio, float& last_ratio);

// The player's clips, mixed on the spine; the lower-body shooting clips play under the rest.
template <class Gun> void SetClips(Gun& gun, engine::GameObject* player, engine::Transform* spine);
// The first step of a burst: the barrel spins up while the player's ready clip plays.
template <class Gun> void SpinUp(Gun& gun, PlayerController* player);
// A shot's clips: the player's shooting clip again, the barrel spinning.
template <class Gun> void PlayShooting(Gun& gun, PlayerController& player);
// After the burst: the barrel and the player's clips spin down, the firing sounds stop.
template <class Gun> void SpinDown(Gun& gun, PlayerController* player);
// The firing sounds stop and the release sound plays.
template <class Gun> void SpinDownSounds(Gun& gun, PlayerController* player);
} // namespace gatling

class GatlingController : public WeaponController {
    ENGINE_COMPONENT(GatlingController, WeaponController)
public:
    static constexpr float kFastSoundRatio = gatling::kFastSoundRatio;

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
    void Shoot(PlayerController* player);
};
