#pragma once
// The hand grenade of the grenade skill: it flies a ballistic arc, tumbling, and explodes on its
// first contact by the launchers' rule (large blast, no weapon, so no combo). One that touches
// nothing ends without a blast after its life or once it has fallen below the kill height, so a
// throw out of the level does not fall for ever.
#include <string>

#include "weapons/RPGController.h"

class GrenadeProjectile : public RPGProjectile {
    ENGINE_COMPONENT(GrenadeProjectile, RPGProjectile)
public:
    static constexpr float kLife = 10;
    static constexpr float kKillHeight = -50;
    static constexpr float kTumbleDegrees = -1000; // per second, about its own x axis

    static constexpr float kThrowSpeed = 12;

    GrenadeProjectile() { life = kLife; }

    // The skill's throw, at the throw frame of its clip: a copy of the template at the hand,
    // lobbed along `aim_forward` (the camera's forward) with an upward share that gravity takes
    // back; blast radius and damage from the skill record. None (logged) when the template
    // carries no grenade.
    static GrenadeProjectile* Throw(const std::string& grenade_template, const engine::Vector3& hand,
                                    const engine::Vector3& aim_forward, float radius, float damage,
                                    ObjectController* thrower);

    void Update() override;
    void UpdateTransform(float dt) override;
};
