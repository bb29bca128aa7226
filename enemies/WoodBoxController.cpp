#include "enemies/WoodBoxController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "player/PhysicsLayer.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(WoodBoxController) {
    b.Field("hp", &WoodBoxController::hp);
}

void WoodBoxController::Awake() { controller_type = ControllerType::None; }

void WoodBoxController::Start() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    for (auto& h : scene->wood_box_list)
        if (h.Get() == game_object) return;
    scene->wood_box_list.emplace_back(game_object);
}

void WoodBoxController::OnHit(float damage, WeaponController*, ObjectController*, const engine::Vector3&,
                              const engine::Vector3&) {
    if (broken_) return;
    hp -= damage;
    if (hp > 0) return;
    broken_ = true;
    game_object->SetActive(false);
}
