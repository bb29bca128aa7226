#include "scene/missions/MissionController.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(MissionController) {
    b.Field("mission_type", &MissionController::mission_type);
    b.Method("MissionStart", &MissionController::MissionStart);
}

void MissionController::Start() { StartCoroutine(MissionStart()); }

void MissionController::Update() { mission_total_time += engine::Time::DeltaTime(); }

engine::Task MissionController::MissionStart() { co_await engine::NextFrame(); }

engine::Task MissionController::RunWaveLoop(WaveLoop loop) {
    while (loop.stop && !loop.stop()) co_await engine::NextFrame();
}

void MissionController::InitMissionController() {
    const struct {
        const char* path;
        std::vector<engine::Handle<engine::GameObject>>* list;
    } groups[] = {{"Scene_Config/Nest", &zombie_nest_array},
                  {"Scene_Config/Grave", &zombie_grave_array},
                  {"Scene_Config/Boss", &zombie_boss_array}};
    for (const auto& g : groups) {
        engine::GameObject* root = engine::GameObject::Find(g.path);
        if (!root) continue;
        for (int i = 0; i < root->transform->ChildCount(); ++i)
            g.list->push_back(root->transform->GetChild(i)->game_object);
    }
}

void MissionController::MissionFinished() {
    is_mission_finished = true;
    if (GameSceneController* scene = GameSceneController::Instance()) scene->MissionControllerFinished();
}

std::map<MissionType, MissionController::Factory>& MissionController::Kinds() {
    static std::map<MissionType, Factory> kinds;
    return kinds;
}

void MissionController::RegisterKind(MissionType type, Factory factory) { Kinds()[type] = std::move(factory); }

bool MissionController::IsSceneKind(MissionType type) {
    switch (type) {
    case MissionType::Cleaner:
    case MissionType::Time_ALive:
    case MissionType::Npc_Resources:
    case MissionType::Npc_Convoy:
    case MissionType::Boss:
    case MissionType::Tutorial:
        return true;
    default:
        return false;
    }
}

MissionController* MissionController::AddKind(engine::GameObject* owner, MissionType type) {
    if (!owner || !IsSceneKind(type)) return nullptr;
    auto it = Kinds().find(type);
    MissionController* kind = it != Kinds().end() ? it->second(owner) : owner->AddComponent<MissionController>();
    if (kind) kind->mission_type = type;
    return kind;
}
