#pragma once
// The Halloween bosses' flying blade: a straight flight at launch_speed, its sound when made,
// a hit on the first actor it touches and its end at the first contact of any kind. It never
// reacts to its thrower or to another enemy projectile, so the three blades of one fan fly on.
#include <string>

#include "weapons/ProjectileController.h"

class EnemyController;

class HalloweenProjectile : public ProjectileController {
    ENGINE_COMPONENT(HalloweenProjectile, ProjectileController)
public:
    void Start() override;
    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void UpdateTransform(float dt) override;
};

namespace halloween {

constexpr float kFanAngle = 25;  // degrees either side of the thrower's facing
constexpr float kBladeLife = 4;

// The fan: blades at +25, 0 and -25 degrees about the vertical from the thrower's facing,
// copied from the template at the thrower's position.
void ThrowWindSwords(EnemyController& thrower, const std::string& blade_template, float speed, float damage);
// The strike: every opponent within attack range + 0.5 of the thrower's centre, in plain line
// and in front of it, takes the attack damage.
void MeleeStrike(EnemyController& thrower);
// The wind sword's test: enabled, the target within range and in plain line.
bool CouldEnterWindSword(const EnemyController& thrower, bool enabled, float range);

} // namespace halloween
