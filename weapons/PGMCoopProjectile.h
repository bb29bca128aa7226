#pragma once
// A teammate's guided missile as this device shows it: it climbs out of the launcher, levels off
// onto the fixed point the member's launcher had locked while rolling, explodes on its first
// contact and reaches everything in its blast with damage 0. It never follows a moving target.
// It goes without a blast when its life runs out or when it is stuck.
#include "engine/math/Math.h"
#include "weapons/ProjectileController.h"

class PGMCoopProjectile : public ProjectileController {
    ENGINE_COMPONENT(PGMCoopProjectile, ProjectileController)
public:
    static constexpr float kInitialAngle = 40; // degrees above the line to the point
    static constexpr float kAngleDrop = 80;    // degrees per second
    static constexpr float kRollDegrees = 10;  // per second of game time
    static constexpr float kStuckCheck = 0.3f; // seconds between two stuck checks
    static constexpr float kStuckSqrDistance = 2;

    engine::Vector3 targetPos{0};
    float initAngel = kInitialAngle;
    float lastCheckPosTime = 0;
    engine::Vector3 lastPos{0};
    // How the missile ended; for the tests and the log.
    enum class End { Flying, Exploded, Stuck } end = End::Flying;

    void Start() override;
    // Made at the launcher inside the shooter's own body: that contact is no hit.
    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void OnProjectileCollideStay(engine::GameObject*) override {}
    void UpdateTransform(float dt) override;
};
