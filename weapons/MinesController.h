#pragma once
// The mine layer and its mines. Each shot lobs one mine a little ahead; it rolls to rest, arms
// (a visible kinematic trigger) and waits for an enemy. Every player explosion first runs the
// chain rule, which sets off the placed mines near the blast and, through them, their
// neighbours: two levels deep, in the order of the scene's mine list.
#include "player/WeaponController.h"
#include "weapons/ProjectileController.h"

class MinesController : public WeaponController {
    ENGINE_COMPONENT(MinesController, WeaponController)
public:
    // Radius every laid mine gets; the weapon row's own range is not read.
    static constexpr float kMineRadius = 5;

    bool fireable = false; // a throw started and its mine is not yet released

    void Awake() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    // The release at the throw clip's attack frame.
    void CheckHit(PlayerController* player) override;

private:
    void ShowHandMine(bool shown);
};

class MineProjectile : public ProjectileController {
    ENGINE_COMPONENT(MineProjectile, ProjectileController)
public:
    // A thrown mine arms once it has moved slower than this (units or radians per second)
    // long enough for its body to fall asleep.
    static constexpr float kRestSpeed = 0.01f;

    bool alive = true; // false once set off; the chain skips it

    // Half a unit above where it lies.
    engine::Vector3 centroid() const override;

    // No life time: a mine stays until a chain takes it or the scene ends.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void OnProjectileCollideStay(engine::GameObject* obj) override;

    bool Armed() const;

    // Sets off the placed mines the blast reaches and their neighbours, then blows them up in
    // list order. Every player explosion calls it first.
    static void ChainBoom(const engine::Vector3& point, float radius);
    // This mine's blast: every enemy in reach takes the full damage; then the blast effect, and
    // the mine is gone.
    void BoomEnemy();

private:
    void Touched(engine::GameObject* obj);
};
