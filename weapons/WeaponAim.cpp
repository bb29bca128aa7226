#include "weapons/WeaponAim.h"

#include "audio/AnimationUtil.h"
#include "audio/EffectScripts.h"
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
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "scene/GameSceneController.h"
#include "ui/ZUICamera.h"

namespace weapon_aim {

engine::Camera* ViewCamera() {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->main_camera) {
        if (engine::Camera* cam = scene->main_camera->ViewCamera()) return cam;
    }
    return engine::Camera::Main();
}

engine::Vector3 SightScreenPos() {
    GameSceneController* scene = GameSceneController::Instance();
    const engine::Camera* ui = scene && scene->zui_camera ? scene->zui_camera->GetComponent<engine::Camera>() : nullptr;
    if (!scene || !scene->SightBead || !ui)
        return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.5f, 0};
    return ui->WorldToScreenPoint(scene->SightBead->transform->Position());
}

bool CrosshairPoint(const engine::Vector2& offset, float depth, engine::Vector3& eye, engine::Vector3& far_point) {
    engine::Camera* cam = ViewCamera();
    if (!cam) return false;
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
    prop->SetLayer(PhysicsLayer::WALL);
    RemoveTimerScript::AddTo(prop, 3);
}

void PlayPropClip(engine::Collider* collider) { PlayPropClip(collider ? collider->game_object : nullptr); }

void PlayPropClip(engine::GameObject* prop) {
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

} // namespace weapon_aim
