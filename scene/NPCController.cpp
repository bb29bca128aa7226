#include "scene/NPCController.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(NPCController) {
    b.Field("hp_capacity", &NPCController::hp_capacity);
    b.Field("cur_hp", &NPCController::cur_hp);
}

void NPCController::Awake() { controller_type = ControllerType::Npc; }

void NPCController::Recover(float hp) {
    cur_hp = std::clamp(cur_hp + hp, 0.0f, hp_capacity);
    GameSceneController* scene = GameSceneController::Instance();
    constexpr size_t kHealEffect = 5;
    if (!scene || scene->Eff_Accessory.size() <= kHealEffect || scene->Eff_Accessory[kHealEffect].empty()) return;
    engine::World* world = game_object->GetWorld();
    engine::GameObject* eff = world->Instantiate(scene->Eff_Accessory[kHealEffect], transform->Position(),
                                                 engine::Quaternion(1, 0, 0, 0), transform);
    if (eff) world->Destroy(eff, 3.0f);
}
