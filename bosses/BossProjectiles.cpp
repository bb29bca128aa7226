/*
 * Decides what a boss projectile ignores and deals its contact damage. HitActorOnContact uses obj
 * unchecked, so PassesThrough, which answers true for null, belongs before it.
 */
#include "bosses/BossProjectiles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "player/ObjectController.h"
#include "player/PhysicsLayer.h"
#include "weapons/ProjectileController.h"

namespace boss_projectiles {

bool PassesThrough(const ProjectileController& projectile, engine::GameObject* obj) {
    if (!obj) return true;
    // Without a thrower only the layer test below applies.
    ObjectController* thrower = projectile.object_controller.Get();
    if (thrower && (obj == thrower->game_object || obj->transform->IsChildOf(*thrower->transform))) return true;
    return obj->Layer() == PhysicsLayer::ENEMY_PROJECTILE;
}

void HitActorOnContact(ProjectileController& projectile, engine::GameObject* obj) {
    const int layer = obj->Layer();
    if (layer != PhysicsLayer::PLAYER && layer != PhysicsLayer::NPC && layer != PhysicsLayer::ENEMY) return;
    // The hit is placed at the actor's centroid with a zero normal.
    if (auto* actor = obj->GetComponent<ObjectController>())
        actor->OnHit(projectile.damage, nullptr, projectile.object_controller.Get(), actor->centroid(), engine::Vector3(0));
}

} // namespace boss_projectiles
