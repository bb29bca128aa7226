#pragma once
// The boomers: zombies that walk up to their target and blow themselves up. The burst hurts every
// actor of the other side whose middle lies within explodeRange of the boomer's and in plain
// line, all with the same damage; a boomer shot dead first never bursts. The timed boomer shares
// the burst (BoomerTimerController.h).
#include <string>

#include "enemies/EnemyController.h"

// The boomer kinds' shared work.
namespace boomer {

// The row's extra value `key`; without one the error is logged and `fallback` stays.
float ExValue(const EnemyController& enemy, const char* kind, const char* key, float fallback);
// A model part by path below the enemy; a missing one logs `missing`.
engine::GameObject* Part(const EnemyController& enemy, const char* path, const char* missing);
// Hurts each candidate of the other side within `range` (strictly) of the boomer's middle and in
// plain line from it: the boomer's damage, no weapon, at the victim's middle, no normal.
// Returns how many were hurt.
int HurtAround(EnemyController& boomer, float range);
// The blast effect from the scene's pool at the boomer's middle.
void ShowBlast(const EnemyController& boomer);

} // namespace boomer

class BoomerController : public EnemyController {
    ENGINE_COMPONENT(BoomerController, EnemyController)
public:
    std::string ani_run01 = "Forward01";
    std::string ani_run02 = "Forward_SpeedUP01";
    float speed_up_ratio = 1;
    float explodeRange = 0;

    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void Init() override;
    // Faces the target and bursts once the explosion clip has played 95 %.
    void FireUpdate(float deltaTime) override;
    void Fire() override;
    // The burst: hurts what is in range, then the boomer is gone; no loot, no kill counted.
    void CheckHit() override;
    // A burst boomer is out of the fight as a dead one is.
    bool IsDead() const override { return EnemyController::IsDead() || exploded_; }

    // Fixed for the boomer's life: the speed-up run moves at move speed x speed_up_ratio.
    void RandomRunAnimation();
    // The body goes at once: the collider now, the object 0.1 s later.
    void OnBoom();
    bool Exploded() const { return exploded_; }

    static constexpr float kRemoveDelay = 3;
    static constexpr float kBoomRemoveDelay = 0.1f;
    static constexpr float kBurstAt = 0.95f;  // of the explosion clip

protected:
    // A hit does not stop the explosion clip once it has begun.
    bool HitInterrupts() const override { return CurrentStateType() != EnemyStateType::Shoot; }
    // 0..99, one per run choice.
    virtual int ClipDraw() const;

private:
    bool exploded_ = false;
};
