#pragma once
// The flying enemy. It flies in straight lines at a point one unit above its target while it
// can see it, and along the scene's crow waypoints when walls are in the way; at first sight,
// and again after 2 s of chasing near the waypoints' height, it rushes at the target. It bites
// at close range; shot down, it falls to the ground.
#include <string>

#include "enemies/EnemyController.h"
#include "enemies/navigation/SimplePathFinding.h"

namespace engine {
class Collider;
}

class CrowController : public EnemyController {
    ENGINE_COMPONENT(CrowController, EnemyController)
public:
    static constexpr float kAimInterval = 0.25f;    // least game time between two aim updates
    static constexpr float kRushCoolDown = 2;       // seconds of chasing near catching_height
    static constexpr float kRushHeightBand = 3;     // "near": strictly closer than this
    static constexpr float kRemoveDelay = 2;

    float rush_cd = 0;
    float lastPathFindingTime = 0;
    float lastRushPathTime = 0;
    SimplePathFinding path_find;
    engine::Vector3 move_dir{0};
    engine::Handle<engine::Transform> move_target;
    engine::Handle<engine::Collider> attackCollider;  // the beak's
    engine::Vector3 lastTarget{0};
    EnemyState* RUSH_STATE = nullptr;
    bool could_rush = true;
    std::string ANI_RUSH = "Attack01_01";
    float catching_height = 0;
    float rush_speed = 0;  // "rushSpeed"; a crow without it never rushes
    float rush_time = 0;
    float rush_cur_time = 0;
    // Seconds since the last bite; the first bite of a fight comes at once and again a frame later.
    float fire_interval = 9999;

    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void Init() override;
    // Looks for a target only while it has none: hatred never makes a crow switch.
    void CheckTargetPlayer() override;
    void SetEnemyData(const EnemyData& data) override;
    void FireUpdate(float deltaTime) override;
    void Fire() override;
    // Every player and friendly character the beak touches is hurt.
    void CheckHit() override;
    void DoSpecialCatching(float deltaTime) override;
    void OnAttackInterval() override;

    void FindPath();
    void FindRushPath();
    void DoRush(float deltaTime);

    // The point a crow flies at: one unit above its target.
    engine::Vector3 AimAbove() const;
    // True when level geometry hides `point` from the crow.
    bool SightBlocked(const engine::Vector3& point) const;

private:
    void AimAt(const engine::Vector3& point);
    // The table's least time between bites.
    float Frequency() const;
};
