#pragma once
// The medicine launcher: each throw lobs a canister that, a moment later, heals the local player
// wherever they stand and the friendly characters in its reach, shows a healing ring and goes.
#include "engine/math/Math.h"
#include "player/WeaponController.h"
#include "weapons/ProjectileController.h"

class MedicineController : public WeaponController {
    ENGINE_COMPONENT(MedicineController, WeaponController)
public:
    // Set by Fire, cleared at the release: one throw per Fire.
    bool fireable = false;

    static constexpr float kThrowImpulse = 7;
    static constexpr float kHeldOffsetUp = 1;

    void Awake() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void CheckHit(PlayerController* player) override;

    // The row's "healRange"; 0 and an error logged when the row lacks it.
    float HealRange() const;

private:
    void ShowHeld(bool shown);
};

// The thrown canister: no life time of its own and deaf to contacts; its timed steps heal and
// remove it.
class MedicineProjectile : public ProjectileController {
    ENGINE_COMPONENT(MedicineProjectile, ProjectileController)
public:
    static constexpr float kHealDelay = 0.55f;
    static constexpr float kRemoveDelay = 0.2f;

    engine::Vector3 centroid() const override;
    void Start() override;
    void Update() override {}

    void MedicineBoom();
    void Recover();
    void DeleteSelf();
};
