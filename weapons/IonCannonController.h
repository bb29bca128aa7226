#pragma once
// The ion cannon: a shoulder launcher built like the rocket launcher, with a body of three parts
// shown and hidden together, its launch smoke at the start of the shot and its own ion blast.
#include "coop/ZNetConnection.h"
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "player/WeaponController.h"
#include "weapons/RPGController.h"

class ZNetObject;

class IonCannonController : public WeaponController {
    ENGINE_COMPONENT(IonCannonController, WeaponController)
public:
    static constexpr float kShellSpeed = 30;
    static constexpr float kShellLife = 3;
    static constexpr const char* kParts[] = {"Weapon_IonCannon_01", "Weapon_IonCannon_02", "Weapon_IonCannon_03"};
    // The cannon's clips on the player, mixed on the spine; a teammate's replica sets the same.
    static void SetClips(WeaponController& gun, engine::GameObject* player, engine::Transform* spine);

    engine::Handle<engine::Transform> fire_ori;        // the muzzle
    bool fireable = false;                             // a shot waits for its attack frame
    engine::Handle<engine::GameObject> fire_smoke_obj; // under the muzzle
    float explode_radius = 0;
    ZNetObjectPtr znetObj;
    // The visible parts; each part once, however often the clips are set.
    std::vector<engine::Handle<engine::GameObject>> rend_obj_list;

    void Awake() override;
    void Start() override;
    // As the base, but mounted turned 90 degrees about its own x axis.
    void Reset(engine::Transform* bone) override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void GunOn() override;
    void GunOff() override;
    void CheckHit(PlayerController* player) override;

    // The shell released last; none before the first.
    ProjectileController* LastShell() const { return last_shell_.Get(); }

private:
    void AddParts();
    void ShowParts(bool shown);
    engine::Handle<ProjectileController> last_shell_;
};

// Flies as the rocket and explodes by the same rule, with the ion blast.
class IonProjectile : public RPGProjectile {
    ENGINE_COMPONENT(IonProjectile, RPGProjectile)
public:
    engine::GameObject* BlastPool(const GameSceneController& scene) const override;
};
