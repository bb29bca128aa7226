#pragma once
// The clown of the two clown kinds: a head-butt at close range and, once it has been in
// head-butt range of its target, a lobbed tumbling throw while the target stays within the
// throw range. Its death may knock the head off or burst the body, as the zombie's does.
#include <string>

#include "enemies/EnemyController.h"
#include "weapons/ProjectileController.h"

namespace engine {
class Collider;
}

class ClownController : public EnemyController {
    ENGINE_COMPONENT(ClownController, EnemyController)
public:
    static constexpr float kThrowSpeed = 12;      // units per second along the aim
    static constexpr float kTurnSpeed = 360;      // degrees per second while the throw winds up
    static constexpr float kRemoveDelay = 3;

    // The head-butt clip is "Attack02" and the throw clip "Attack01".
    std::string ani_attack01 = "Attack02";
    std::string ani_attack02 = "Attack01";
    std::string ani_injure01 = "damage01";
    std::string ani_injure02 = "damage02";
    std::string ani_injure03 = "damage03";
    std::string ani_dead01 = "Death01";
    std::string ani_dead02 = "Death02";
    std::string ani_dead03 = "Death03";
    std::string ani_dead04 = "Death04";
    engine::Handle<engine::Collider> attackCollider;  // the head's
    engine::Handle<engine::Transform> mouth_trans;    // the right forearm: where throws start
    float special_attack_range = 5;                    // "specailAttackRange"
    float damageRatio = 1;                             // "damageRatio": the throw's damage factor
    bool is_enter_special_attack = false;
    engine::Vector3 fire_target{0};
    bool is_firing = false;

    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void Init() override;
    void DetermineNormalState() override;
    void FireUpdate(float deltaTime) override;
    void Fire() override;
    // The attack clip's hit event: the head-butt or the throw, by the clip playing.
    void CheckHit() override;
    void CheckHitAfter() override { is_firing = false; }

    void ResetInjureAni();
    bool CouldEnterSpecialAttackState() const;
    // The launch velocity that lands on `to` from `from` after |to - from| / kThrowSpeed seconds
    // under `gravity_y`; zero when the two points coincide.
    static engine::Vector3 ThrowVelocity(const engine::Vector3& from, const engine::Vector3& to, float gravity_y);

protected:
    // 0..99, one per clip choice.
    virtual int ClipDraw() const;

private:
    void HeadButt();
    void Throw();
};

// The clown's thrown object: falls under the scene's gravity, tumbles, and hurts the first
// player, friendly character or enemy it touches; it ends at the first contact of anything but
// its thrower and other enemy projectiles.
class ClownProjectile : public ProjectileController {
    ENGINE_COMPONENT(ClownProjectile, ProjectileController)
public:
    static constexpr float kTumble = 1000;  // degrees per second about its own right axis
    void UpdateTransform(float dt) override;
    void OnProjectileCollideEnter(engine::GameObject* obj) override;
};
