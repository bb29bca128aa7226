/*
 * Moves the ball along its launch direction and turns a touch on an enemy into one hit at that
 * enemy's centre.
 */
#include "weapons/BaseballProjectile.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "player/PhysicsLayer.h"

ENGINE_DEFINE_COMPONENT(BaseballProjectile) {}

void BaseballProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    if (obj && obj->Layer() == PhysicsLayer::ENEMY)
        if (auto* actor = obj->GetComponent<ObjectController>())
            actor->OnHit(damage, nullptr, object_controller.Get(), actor->centroid(), engine::Vector3(0, 1, 0));
    // Reached for walls and null objects too, so the flight ends whatever was touched.
    Spend();
}

void BaseballProjectile::UpdateTransform(float dt) { transform->Translate(launch_dir * fly_speed * dt, engine::Space::World); }
