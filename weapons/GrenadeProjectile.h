#pragma once
// The hand grenade of the grenade skill: it flies a ballistic arc, tumbling, and explodes on its
// first contact by the launchers' rule (large blast, no weapon, so no combo). One that touches
// nothing ends without a blast after its life or once it has fallen below the kill height, so a
// throw out of the level does not fall for ever.
#include "weapons/RPGController.h"

class GrenadeProjectile : public RPGProjectile {
    ENGINE_COMPONENT(GrenadeProjectile, RPGProjectile)
public:
    static constexpr float kLife = 10;
    static constexpr float kKillHeight = -50;
    static constexpr float kTumbleDegrees = -1000; // per second, about its own x axis

    GrenadeProjectile() { life = kLife; }

    void Update() override;
    void UpdateTransform(float dt) override;
};
