#pragma once
// The ball the baseball robot throws: straight flight, and the first enemy it touches takes its
// damage; any contact ends it.
#include "weapons/ProjectileController.h"

class BaseballProjectile : public ProjectileController {
    ENGINE_COMPONENT(BaseballProjectile, ProjectileController)
public:
    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void OnProjectileCollideStay(engine::GameObject*) override {}
    void UpdateTransform(float dt) override;
};
