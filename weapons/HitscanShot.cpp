/*
 * Supplies the steps of a hitscan shot as free functions that keep no state of their own. A gun
 * reads the spread, builds the ray with Aim, casts it itself, lets ChooseHit pick one of the
 * results and gives that to ApplySurfaceRule. Scene, crosshair and camera are fetched at each
 * call; when they are missing, the result is a zero offset, an invalid ray or no effect.
 */
#include "weapons/HitscanShot.h"

#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "engine/anim/Animation.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/WeaponAim.h"
#include "engine/render/Camera.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "weapons/FireLineScript.h"

namespace hitscan {

// These are the same eight layers ApplySurfaceRule has cases for. A layer added to only one of the
// two is either never hit or hit without any result.
int RifleMask() {
    return PhysicsLayer::Mask(PhysicsLayer::ENEMY, PhysicsLayer::WALL, PhysicsLayer::FLOOR, PhysicsLayer::DYNAMIC_SCENE,
                              PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD,
                              PhysicsLayer::WOOD_BOX);
}

engine::Vector2 FireOffsetAndStretch(float recoil) {
    GameSceneController* scene = GameSceneController::Instance();
    SightBeadScript* bead = scene ? scene->SightBead : nullptr;
    if (!bead) return {0, 0};
    // Read before Stretch, so the shot flies with the spread that stood before its own kick; the
    // other order would let a shot's recoil spoil its own aim.
    const engine::Vector2 offset = bead->GetFireOffset();
    bead->Stretch(recoil);
    return offset;
}

engine::Vector2 FireOffset() {
    GameSceneController* scene = GameSceneController::Instance();
    return scene && scene->SightBead ? scene->SightBead->GetFireOffset() : engine::Vector2(0, 0);
}

void Stretch(float recoil) {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->SightBead) scene->SightBead->Stretch(recoil);
}

AimRay Aim(const engine::Vector2& offset) {
    AimRay ray;
    const engine::Camera* cam = engine::Camera::Main();
    GameSceneController* scene = GameSceneController::Instance();
    // The untouched ray has valid false but still a unit dir, so callers must test valid and not
    // the direction.
    if (!cam || !scene) return ray;
    const engine::Vector3 screen = scene->GetSightScreenPos();
    // The third component is depth along the view axis, so a point off the screen centre ends up
    // slightly farther than kAimDepth from the camera.
    ray.end = cam->ScreenToWorldPoint({screen.x + offset.x, screen.y + offset.y, kAimDepth});
    ray.origin = cam->transform->Position();
    ray.dir = engine::Vec::Normalized(ray.end - ray.origin);
    ray.valid = true;
    return ray;
}

const engine::RaycastHit* ChooseHit(const std::vector<engine::RaycastHit>& hits, const PlayerController& player,
                                    const engine::Vector3& from) {
    const engine::RaycastHit* chosen = nullptr;
    // Distances are compared squared: this is 1000 units, the same as kCastLength, and a hit at
    // exactly that distance or beyond is not chosen.
    float best = 1000000.0f;
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const bool enemy = hit.collider->game_object->Layer() == PhysicsLayer::ENEMY;
        // Only the front test uses the enemy's own position. An enemy standing at local z 0.5
        // still counts when the ray touched it at z -0.2, while the distance below is measured to
        // the touched point.
        const engine::Vector3 ref = enemy && hit.transform ? hit.transform->Position() : hit.point;
        if (player.transform->InverseTransformPoint(ref).z <= 0) continue;
        const float d = engine::Vec::SqrMagnitude(hit.point - from);
        if (d < best) {
            best = d;
            // Points into the caller's vector, so the result holds only while that vector lives
            // unchanged.
            chosen = &hit;
        }
    }
    return chosen;
}

engine::GameObject* TakeFrom(engine::GameObject* pool_object, const engine::Vector3& position,
                             const engine::Quaternion& rotation) {
    auto* pool = pool_object ? pool_object->GetComponent<ObjectPool>() : nullptr;
    return pool ? pool->CreateObject(position, rotation) : nullptr;
}

bool ApplySurfaceRule(const engine::RaycastHit& hit, WeaponController* weapon, PlayerController* player, float damage,
                      const AimRay& ray, const SurfacePools& pools, bool surface_only) {
    if (!hit.collider) return false;
    engine::GameObject* obj = hit.collider->game_object;
    const engine::Quaternion none{1, 0, 0, 0};
    switch (obj->Layer()) {
    case PhysicsLayer::ENEMY: {
        if (surface_only) return false;
        auto* enemy = EnemyActor::Of(obj->GetComponent<ObjectController>());
        // An object on the enemy layer that yields no EnemyActor takes no damage and pays no
        // combo.
        if (!enemy) return false;
        enemy->OnHit(damage, weapon, player, hit.point, hit.normal);
        if (player && weapon && weapon->weapon_data && weapon->weapon_data->config)
            player->AddComboValue(weapon->weapon_data->config->combo_base);
        return true;
    }
    case PhysicsLayer::WOOD_BOX: {
        if (surface_only) return false;
        TakeFrom(pools.wood, hit.point, none);
        // The component is found by its name as a string, so renaming the class would end box
        // damage without a build error. The splinters above appear either way, and the result
        // stays false because only enemies count as hits.
        if (auto* box = dynamic_cast<ObjectController*>(obj->GetComponent("WoodBoxController")))
            box->OnHit(damage, weapon, player, hit.point, hit.normal);
        return false;
    }
    case PhysicsLayer::FLOOR:
    case PhysicsLayer::WALL: TakeFrom(pools.spark, hit.point, none); return false;
    case PhysicsLayer::WALL_METAL: TakeFrom(pools.metal, hit.point, none); return false;
    case PhysicsLayer::WALL_WOOD: TakeFrom(pools.wood, hit.point, none); return false;
    case PhysicsLayer::DYNAMIC_SCENE:
        // The direction is normalized before scaling, so the push is 50 long however far away the
        // aimed point lies.
        weapon_aim::KnockProp(obj, engine::Vec::Normalized(ray.end - ray.origin) * 50.0f, hit.point);
        return false;
    case PhysicsLayer::ANIMATION_SCENE: weapon_aim::PlayPropClip(obj); return false;
    default: return false;
    }
}

void Tracer(const engine::Transform& frame, const engine::Vector3& muzzle, const engine::Vector3& end) {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || !scene->main_camera || !scene->main_camera->target) return;
    // Measured along the frame's own forward axis: a target at local z 0.8 gets no tracer, one at
    // 1.5 does.
    if (frame.InverseTransformPoint(scene->main_camera->target->transform->Position()).z <= 1) return;
    // Taken unrotated, because Init receives both ends of the line.
    engine::GameObject* line = TakeFrom(scene->fire_line_pool.Get(), muzzle, engine::Quaternion{1, 0, 0, 0});
    if (auto* script = line ? line->GetComponent<FireLineScript>() : nullptr) script->Init(muzzle, end);
}

} // namespace hitscan
