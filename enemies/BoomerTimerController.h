#pragma once
// The timed boomer the FatCook summons: a boomer carrying a serving platter that also bursts on
// its own once its life time has run out, counting on through freezes and cut-scenes (only the
// pause stops it). It cannot be grabbed by the chainsaw.
#include "enemies/BoomerController.h"

class BoomerTimerController : public EnemyController {
    ENGINE_COMPONENT(BoomerTimerController, EnemyController)
public:
    float cur_time = 0;    // seconds counted towards life_time
    float life_time = 5;
    bool is_bombed = false;  // the count has set the burst off, or the boomer died
    float explodeRange = 0;
    engine::Handle<engine::GameObject> platter;

    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void Init() override;
    // Counts first; the frame the count runs out it only enters the attack.
    void Dologic(float deltaTime) override;
    void FireUpdate(float deltaTime) override;
    void Fire() override;
    void CheckHit() override;
    bool OnChaisawSpecialHit(float damage, WeaponController* weapon, ObjectController* player,
                             const engine::Vector3& hit_point, const engine::Vector3& hit_normal) override;
    void OnChaisawInjuredResease(ObjectController* player) override {}
    void OnChaisawSkillDead(ObjectController* player) override {}
    bool IsDead() const override { return EnemyController::IsDead() || exploded_; }

    void OnBoom();
    bool Exploded() const { return exploded_; }

protected:
    bool HitInterrupts() const override { return CurrentStateType() != EnemyStateType::Shoot; }

private:
    bool exploded_ = false;
};
