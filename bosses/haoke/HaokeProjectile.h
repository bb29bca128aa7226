#pragma once
// The Haoke's rock: it rides in his hand until thrown, then flies in an arc under the scene's
// gravity, spinning, and bursts at its first contact, hurting players and friendly characters
// within its radius and in plain sight of it. It never reacts to its thrower or to another
// enemy projectile; a thrown rock that meets nothing goes without a burst once it has flown well
// past its flight time or fallen far below where it was let go.
#include "weapons/ProjectileController.h"

class HaokeProjectile : public ProjectileController {
    ENGINE_COMPONENT(HaokeProjectile, ProjectileController)
public:
    bool is_ready = false;
    float flight_time = 0;     // seconds the throw meant it to fly
    float release_height = 0;  // height it was let go at
    float thrown_at = 0;       // game time of the throw

    // Lets the rock go: velocity, damage and thrower, and the clocks of its lost-rock limit.
    void Launch(const engine::Vector3& velocity, float flight, float damage, ObjectController* thrower);

    void Update() override;
    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void OnProjectileCollideStay(engine::GameObject*) override {}
    void UpdateTransform(float dt) override;

    // A thrown rock past this much beyond twice its flight time is lost.
    static constexpr float kLostAfter = 3;
    // Or this far below its release height.
    static constexpr float kLostBelow = 50;
    static constexpr float kSpin = -1000;  // degrees per second about its own right axis
};
