#pragma once
// The shark's missile: it leaves 40 degrees above the line to the point its target stood on,
// straightens within half a second and flies on at that point, spinning. It ends at its first
// contact, hurting an actor it touches, and goes with its target. It never reacts to its thrower
// or to another enemy projectile.
#include "weapons/ProjectileController.h"

namespace engine {
class Transform;
}

class SharkProjectile : public ProjectileController {
    ENGINE_COMPONENT(SharkProjectile, ProjectileController)
public:
    engine::Handle<engine::Transform> target_trans;
    engine::Vector3 targetPos{0};  // the target's centre at the throw
    float initAngel = 40;          // upward tilt, degrees

    static constexpr float kTiltFallPerSecond = 80;
    static constexpr float kRollPerSecond = 10;

    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void OnProjectileCollideStay(engine::GameObject*) override {}
    void UpdateTransform(float dt) override;
};
