/*
 * Flies a thrown rock and bursts it on contact. Launch stores the throw with its clocks and sets
 * is_ready, the flag that both Update and the contact handler wait for, so a rock still in the
 * hand neither moves nor bursts. After that Update moves and spins it until a contact hurts those
 * nearby or the rock counts as lost; both ends go through Spend.
 */
#include "bosses/haoke/HaokeProjectile.h"

#include <vector>

#include "audio/ObjectPool.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/avatars/GuardianForceController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"

ENGINE_DEFINE_COMPONENT(HaokeProjectile) { b.Field("is_ready", &HaokeProjectile::is_ready); }

void HaokeProjectile::Launch(const engine::Vector3& velocity, float flight, float hurt, ObjectController* thrower) {
    launch_dir = launch_speed = velocity;
    explode_radius = 2;
    damage = hurt;
    object_controller = thrower;
    flight_time = flight;
    release_height = transform->Position().y;
    thrown_at = static_cast<float>(engine::Time::ScaledTime());
    is_ready = true;
}

// No life limit of the base's: a rock in the hand lives as long as the hand holds it.
void HaokeProjectile::Update() {
    if (!is_ready || IsSpent()) return;
    const float now = static_cast<float>(engine::Time::ScaledTime());
    // With a flight time of 1 second the rock is lost 5 seconds after the throw (2 * 1 + 3); let
    // go at height 1, it is lost below -49.
    if (now - thrown_at > 2 * flight_time + kLostAfter || transform->Position().y < release_height - kLostBelow) {
        Spend();
        return;
    }
    UpdateTransform(engine::Time::DeltaTime());
}

void HaokeProjectile::UpdateTransform(float dt) {
    MoveBallistic(dt, engine::Vector3(0, engine::Physics::Gravity().y, 0));
    // Turning about its own right axis leaves that axis where it is, so the spin stays in one
    // plane.
    transform->Rotate(transform->Right(), kSpin * dt, engine::Space::World);
}

void HaokeProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    if (!is_ready || !obj) return;
    ObjectController* thrower = object_controller.Get();
    // The child test covers colliders on the thrower's limbs, which the rock may still touch as it
    // leaves the hand.
    if (thrower && (obj == thrower->game_object || obj->transform->IsChildOf(*thrower->transform))) return;
    if (obj->Layer() == PhysicsLayer::ENEMY_PROJECTILE) return;

    const bool on_actor = obj->Layer() == PhysicsLayer::PLAYER || obj->Layer() == PhysicsLayer::NPC;
    const engine::Vector3 here = transform->Position();
    GameSceneController* scene = GameSceneController::Instance();
    if (scene) {
        // Gathered first: a victim's death may change the tables.
        std::vector<engine::Handle<ObjectController>> victims;
        auto consider = [&](ObjectController* v) {
            if (!v || !engine::Handle<ObjectController>(v)) return;
            const engine::Vector3 d = v->centroid() - here;
            // Strict and squared, with the radius of 2 set in Launch: a centroid 1.9 away gives
            // 3.61 < 4 and is hurt, one at exactly 2 is not. The actor that was touched has to
            // pass the same test.
            if (glm::dot(d, d) < explode_radius * explode_radius &&
                !GameSceneController::CheckBlockBetween(here, v->centroid()))
                victims.emplace_back(v);
        };
        for (auto& [user, player] : scene->Player_Set) consider(player);
        for (auto& [id, npc] : scene->NPC_Set) consider(npc);
        // The handle is looked up again right before the blow, because an earlier blow may have
        // removed this victim.
        for (auto& v : victims)
            if (ObjectController* o = v.Get()) o->OnHit(damage, nullptr, thrower, o->centroid(), engine::Vector3(0, 1, 0));
        engine::GameObject* pool_obj = on_actor ? scene->stone_boom_pool.Get() : scene->stone_boom_g_pool.Get();
        if (auto* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr)
            pool->CreateObject(on_actor ? obj->transform->Position() : here, engine::Quaternion(1, 0, 0, 0));
        if (scene->main_camera) scene->main_camera->StartCommonShake();
    }
    // Last: outside a frame the rock goes at once.
    Spend();
}
