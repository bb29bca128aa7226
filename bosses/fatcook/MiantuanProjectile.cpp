/*
 * Handles the ball's contact: filters out what it should ignore, looks for the floor beneath,
 * leaves the effects, limits a touched player's movement and then spends the ball. The effect
 * paths and the freeze time are registered fields.
 */
#include "bosses/fatcook/MiantuanProjectile.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "player/ObjectController.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"

ENGINE_DEFINE_COMPONENT(MiantuanProjectile) {
    b.Field("freezeCD", &MiantuanProjectile::freezeCD);
    b.Field("EffectFreeze", &MiantuanProjectile::EffectFreeze);
    b.Field("EffectOnPlayer", &MiantuanProjectile::EffectOnPlayer);
    b.Field("EffectOnWall", &MiantuanProjectile::EffectOnWall);
}

namespace {

// An empty path is passed over silently, while a path that yields no object is logged; either way
// the contact carries on.
void Make(engine::World* world, const std::string& path, const engine::Vector3& at, const engine::Quaternion& turn) {
    if (path.empty() || !world) return;
    if (!world->Instantiate(path, at, turn)) engine::Log::Error("dough ball: no effect template ", path);
}

} // namespace

void MiantuanProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    if (!obj) return;
    // The thrower's own body and the other balls in the air are passed through.
    ObjectController* thrower = object_controller.Get();
    if (thrower && (obj == thrower->game_object || obj->transform->IsChildOf(*thrower->transform))) return;
    if (obj->Layer() == PhysicsLayer::ENEMY_PROJECTILE) return;

    const engine::Vector3 here = transform->Position();
    engine::World* world = game_object->GetWorld();

    constexpr int floors =
        PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);
    engine::RaycastHit hit;
    // Stays in force when the ray finds no floor, which puts the splash far above the scene
    // instead of in mid-air beside the ball.
    float height = 10000.05f;
    engine::Quaternion turn(1, 0, 0, 0);
    // The ray starts one unit above the ball, so a ball already level with the floor or slightly
    // sunk into it still finds the surface. A floor at y = 2 gives height 2.05, which keeps the
    // splash just clear of it.
    if (engine::Physics::Raycast(here + engine::Vector3(0, 1, 0), engine::Vector3(0, -1, 0), hit, 100, floors)) {
        height = hit.point.y + 0.05f;
        turn = engine::Quat::LookRotation(engine::Vector3(0, 0, 1), hit.normal);
    }

    if (obj->Layer() == PhysicsLayer::PLAYER) {
        if (auto* player = obj->GetComponent<PlayerController>()) {
            player->StartLimitMove(freezeCD);
            const engine::Vector3 at = player->transform->Position();
            Make(world, EffectFreeze, at, turn);
            Make(world, EffectOnPlayer, engine::Vector3(at.x, height, at.z), turn);
        }
    } else {
        // Whatever is not on the player layer ends up here, not walls alone. The splash still goes
        // to the floor under the ball, not onto the thing touched.
        Make(world, EffectOnWall, engine::Vector3(here.x, height, here.z), turn);
    }
    // Last: outside a frame the ball goes at once.
    Spend();
}
