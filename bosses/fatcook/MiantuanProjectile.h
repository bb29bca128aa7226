#pragma once
// The cook's ball of dough: it flies straight, deals no damage, and on its first contact leaves a
// splash on the floor; a player it touches cannot walk for freezeCD seconds. It never reacts to
// its thrower or to another enemy projectile.
#include <string>

#include "weapons/ProjectileController.h"

class MiantuanProjectile : public ProjectileController {
    ENGINE_COMPONENT(MiantuanProjectile, ProjectileController)
public:
    float freezeCD = 180;
    std::string EffectFreeze;
    std::string EffectOnPlayer;
    std::string EffectOnWall;

    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void UpdateTransform(float dt) override { MoveStraight(dt); }
};
