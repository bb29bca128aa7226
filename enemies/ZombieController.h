#pragma once
// The walking zombie of the four zombie kinds: a random run, attack, hurt, death and fence clip
// each, two fast run styles, rail triggers that hold it, a bite that hurts everything its head
// touches, and a death that may knock the head off or burst the body.
#include <string>

#include "enemies/EnemyController.h"

namespace engine {
class Collider;
}

class ZombieController : public EnemyController {
    ENGINE_COMPONENT(ZombieController, EnemyController)
public:
    std::string ani_run01 = "Forward01";
    std::string ani_run02 = "Forward02";
    std::string ani_run03 = "Forward03";
    std::string ani_run04 = "Forward_speedup01";
    std::string ani_run05 = "Forward_speedup02";
    std::string ani_injure01 = "Damage01";
    std::string ani_injure02 = "Damage02";
    std::string ani_injure03 = "Damage03";
    std::string ani_dead01 = "Death01";
    std::string ani_dead02 = "Death02";
    std::string ani_dead03 = "Death03";
    std::string ani_dead04 = "Death04";
    std::string ani_attack01 = "Attack01";
    std::string ani_attack02 = "Attack02";
    std::string ani_attack03 = "Attack03";
    std::string ani_rail01 = "weilan01";
    std::string ani_rail02 = "weilan02";
    engine::Handle<engine::Collider> attackCollider;  // on the head bone
    float speed_up_ratio = 1;

    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void Init() override;
    void Fire() override;
    // The bite: every candidate whose collider touches the head's is hurt, not only the target.
    void CheckHit() override;

    // Fixed for the zombie's life; the speed-up runs move at move speed x speed_up_ratio.
    void RandomRunAnimation();
    void RandomRailAnimation();
    void RandomAttackAnimation();
    void ResetInjureAni();

    static constexpr float kRemoveDelay = 3;

protected:
    // 0..99, one per clip choice.
    virtual int ClipDraw() const;
};
