/*
 * Turns the crosshair into a world ray, picks which hit along a ray counts and applies that hit to
 * the scene. Aim builds its ray through CrosshairPoint, which takes the camera and sight position
 * from the scene controller or falls back to the engine's. Hits from a cast with RifleMask can go
 * to ChooseHit, and the chosen one to ApplySurfaceRule, which hands over to the prop, actor and
 * pool helpers. No state is kept here between calls; the scene and its crosshair are looked up
 * afresh.
 */
#include "weapons/WeaponAim.h"

#include "audio/AnimationUtil.h"
#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "ui/ZUICamera.h"
#include "weapons/FireLineScript.h"

namespace weapon_aim {


engine::Camera* ViewCamera() {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->main_camera) {
        if (engine::Camera* cam = scene->main_camera->ViewCamera()) return cam;
    }
    return engine::Camera::Main();
}

engine::Vector3 SightScreenPos() {
    if (GameSceneController* scene = GameSceneController::Instance()) return scene->GetSightScreenPos();
    return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.5f, 0};
}

bool CrosshairPoint(const engine::Vector2& offset, float depth, engine::Vector3& eye, engine::Vector3& far_point) {
    engine::Camera* cam = ViewCamera();
    if (!cam) return false;
    // The offset is in pixels and is added before the point is taken into the world: a sight at
    // (960, 540) with offset (12, -5) aims through (972, 535). eye and far_point are written only
    // when a camera exists.
    engine::Vector3 screen = SightScreenPos();
    screen.x += offset.x;
    screen.y += offset.y;
    screen.z = depth;
    far_point = cam->ScreenToWorldPoint(screen);
    eye = cam->transform->Position();
    return true;
}

void KnockProp(engine::GameObject* prop, const engine::Vector3& impulse, const engine::Vector3& at) {
    if (!prop) return;
    auto* body = prop->GetComponent<engine::Rigidbody>();
    if (!body) body = prop->AddComponent<engine::Rigidbody>();
    body->SetMass(5);
    body->SetDrag(1.5f);
    body->SetAngularDrag(1.5f);
    body->AddForceAtPosition(impulse, at, engine::ForceMode::Impulse);
    // From now on the prop counts as a wall, so a later hit in ApplySurfaceRule sparks on it
    // instead of pushing it again and adding another removal timer.
    prop->SetLayer(PhysicsLayer::WALL);
    RemoveTimerScript::AddTo(prop, 3);
}

void PlayPropClip(engine::Collider* collider) { PlayPropClip(collider ? collider->game_object : nullptr); }

void PlayPropClip(engine::GameObject* prop) {
    // The Animation sits on the parent of the object that was hit; a prop without a parent, the
    // component or the clip is left alone.
    engine::Transform* parent = prop ? prop->transform->Parent() : nullptr;
    if (!parent) return;
    auto* anim = parent->game_object->GetComponent<engine::Animation>();
    if (!anim) return;
    if (engine::AnimationState* take = anim->GetState("Take 001")) {
        take->wrap_mode = engine::WrapMode::Once;
        anim->Play("Take 001");
    }
}

EnemyActor* EnemyOf(engine::GameObject* obj) {
    return obj ? EnemyActor::Of(obj->GetComponent<ObjectController>()) : nullptr;
}

ObjectController* WoodBoxOf(engine::GameObject* obj) {
    // The box class lives above the weapons; its registered name finds it.
    return obj ? static_cast<ObjectController*>(obj->GetComponent("WoodBoxController")) : nullptr;
}

engine::Transform* FindMuzzle(engine::GameObject* model, const std::string& type_name) {
    engine::Transform* muzzle = model ? model->transform->FindDeep("fire_ori") : nullptr;
    if (!muzzle) engine::Log::Error("weapon:", type_name, " can't find fire_ori!");
    return muzzle;
}


int RifleMask() {
    // These eight layers are the ones ApplySurfaceRule has a case for. A new layer needs an entry
    // in both, as a hit outside that switch does nothing.
    return PhysicsLayer::Mask(PhysicsLayer::ENEMY, PhysicsLayer::WALL, PhysicsLayer::FLOOR, PhysicsLayer::DYNAMIC_SCENE,
                              PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD,
                              PhysicsLayer::WOOD_BOX);
}

engine::Vector2 FireOffsetAndStretch(float recoil) {
    GameSceneController* scene = GameSceneController::Instance();
    SightBeadScript* bead = scene ? scene->SightBead : nullptr;
    if (!bead) return {0, 0};
    // Read before Stretch, so a shot is spread by the crosshair as it stood before its own recoil.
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
    if (!CrosshairPoint(offset, kAimDepth, ray.origin, ray.end)) return ray;
    ray.dir = engine::Vec::Normalized(ray.end - ray.origin);
    ray.valid = true;
    return ray;
}
const engine::RaycastHit* ChooseHit(const std::vector<engine::RaycastHit>& hits, const PlayerController& player,
                                    const engine::Vector3& from) {
    const engine::RaycastHit* chosen = nullptr;
    // Distances are compared squared, so the limit is 1000 units: a hit that far or farther from
    // `from` is not chosen.
    float best = 1000000.0f;
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const bool enemy = hit.collider->game_object->Layer() == PhysicsLayer::ENEMY;
        // An enemy is judged by its own position, not by the struck point, so one standing behind
        // the player is dropped even if the ray touches a part of it that reaches ahead.
        const engine::Vector3 ref = enemy && hit.transform ? hit.transform->Position() : hit.point;
        if (player.transform->InverseTransformPoint(ref).z <= 0) continue;
        const float d = engine::Vec::SqrMagnitude(hit.point - from);
        // The strict comparison keeps the earlier of two equal hits. With hits at 3 and then 5
        // units, 9 beats the limit and 25 does not beat 9.
        if (d < best) {
            best = d;
            chosen = &hit;
        }
    }
    // Points into `hits`, so it is valid only while that vector lives unchanged.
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
        EnemyActor* enemy = EnemyOf(obj);
        if (!enemy) return false;
        enemy->OnHit(damage, weapon, player, hit.point, hit.normal);
        // The combo is paid only when the weapon's whole data chain is present; the hit itself has
        // already been delivered and still counts.
        if (player && weapon && weapon->weapon_data && weapon->weapon_data->config)
            player->AddComboValue(weapon->weapon_data->config->combo_base);
        return true;
    }
    case PhysicsLayer::WOOD_BOX: {
        if (surface_only) return false;
        TakeFrom(pools.wood, hit.point, none);
        if (ObjectController* box = WoodBoxOf(obj)) box->OnHit(damage, weapon, player, hit.point, hit.normal);
        return false;
    }
    case PhysicsLayer::FLOOR:
    case PhysicsLayer::WALL: TakeFrom(pools.spark, hit.point, none); return false;
    case PhysicsLayer::WALL_METAL: TakeFrom(pools.metal, hit.point, none); return false;
    case PhysicsLayer::WALL_WOOD: TakeFrom(pools.wood, hit.point, none); return false;
    case PhysicsLayer::DYNAMIC_SCENE:
        // The direction is rebuilt from end and origin, so dir is not read here. Normalising first
        // makes the impulse 50 whatever the ray's length.
        KnockProp(obj, engine::Vec::Normalized(ray.end - ray.origin) * 50.0f, hit.point);
        return false;
    case PhysicsLayer::ANIMATION_SCENE: PlayPropClip(obj); return false;
    default: return false;
    }
}

void Tracer(const engine::Transform& frame, const engine::Vector3& muzzle, const engine::Vector3& end) {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || !scene->main_camera || !scene->main_camera->target) return;
    // Measured in the frame's local space: a target at z 1 or nearer, or behind, gets no tracer.
    if (frame.InverseTransformPoint(scene->main_camera->target->transform->Position()).z <= 1) return;
    engine::GameObject* line = TakeFrom(scene->fire_line_pool.Get(), muzzle, engine::Quaternion{1, 0, 0, 0});
    if (auto* script = line ? line->GetComponent<FireLineScript>() : nullptr) script->Init(muzzle, end);
}

} // namespace weapon_aim
