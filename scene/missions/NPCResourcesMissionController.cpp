/*
 * Runs the worker mission. The start routine resets the count, makes the two markers and the
 * worker, and gives the worker its route and a pointer back to this controller. It then waits for
 * the player, for any cut-scene and for StartSpawnEnemy before the shared waves begin. Winning
 * comes through AddResources, which counts, refreshes the panel and reports the finish; Update
 * only watches for the worker's death.
 */
#include "scene/missions/NPCResourcesMissionController.h"

#include <utility>

#include "data/GameConfig.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/MissionInfoPanels.h"
#include "scene/npc/WorkerController.h"

ENGINE_DEFINE_COMPONENT(NPCResourcesMissionController) {
    b.Field("target_res_count", &NPCResourcesMissionController::target_res_count);
    b.Field("check_info_rate", &NPCResourcesMissionController::check_info_rate);
    b.Method("MissionStart", &NPCResourcesMissionController::MissionStart);
}

void NPCResourcesMissionController::Register() {
    RegisterKind(MissionType::Npc_Resources, [](engine::GameObject* owner) -> MissionController* {
        return owner->AddComponent<NPCResourcesMissionController>();
    });
}

void NPCResourcesMissionController::StartSpawnEnemy() {
    // Repeated calls are harmless: the flag is never taken back here, and the log line appears
    // once.
    if (is_spawn_enemy) return;
    is_spawn_enemy = true;
    engine::Log::Info("On start npc res! Monster come out!");
}

// Shows the count against the target, such as "0 / 1". Without a scene, a panel or the expected
// panel type nothing is shown and the count is unaffected.
void NPCResourcesMissionController::UpdatePanelInfo() {
    GameSceneController* scene = GameSceneController::Instance();
    GameMainPanelController* hud = scene ? scene->game_main_panel : nullptr;
    if (auto* panel = hud ? dynamic_cast<MissionInfoPanelController*>(hud->npc_res_panel) : nullptr)
        panel->SetContent(std::to_string(cur_res_count) + " / " + std::to_string(target_res_count));
}

bool NPCResourcesMissionController::AddResources(int count) {
    engine::Log::Info("Add resources:", count);
    cur_res_count += count;
    // Before the finish test, so the panel also shows the delivery that wins. With a target of 3,
    // going from 1 to 2 shows "2 / 3" and returns false.
    UpdatePanelInfo();
    if (cur_res_count < target_res_count) return false;
    MissionFinished();
    return true;
}

void NPCResourcesMissionController::Update() {
    MissionController::Update();
    // The result is not needed: LookAtKeyMan itself tells the scene of a death, and being alive
    // wins nothing in this kind.
    LookAtKeyMan(npc_worker.Get());
}

engine::Task NPCResourcesMissionController::MissionStart() {
    InitMissionController();
    mission_type = MissionType::Npc_Resources;
    // Sets the count to 0 and the target to 1, replacing a target set through the field. It must
    // come before the panel update, which prints both.
    CaculateDifficulty();
    UpdatePanelInfo();
    co_await engine::NextFrame();

    // The points are tested in the order resource, home, spawn, and the first one missing is the
    // one logged.
    engine::GameObject* resource_point = engine::GameObject::Find(kResourcePoint);
    engine::GameObject* home_point = engine::GameObject::Find(kHomePoint);
    engine::GameObject* spawn_point = engine::GameObject::Find(kSpawnPoint);
    // Without its points or its row the worker could never deliver: the mission is given up.
    for (auto [point, name] : {std::pair{resource_point, kResourcePoint}, std::pair{home_point, kHomePoint},
                               std::pair{spawn_point, kSpawnPoint}}) {
        if (!point) {
            GiveUp(std::string("the scene has no ") + name);
            co_return;
        }
    }
    const GameConfig* cfg = GameConfig::Instance();
    const ConfigRow<NpcConfig>* row = cfg ? cfg->NpcConfig_Set.Find(NpcType::N_WORKER) : nullptr;
    if (!row || !*row) {
        GiveUp("the NpcCfg table has no worker row");
        co_return;
    }
    engine::World* world = game_object->GetWorld();
    engine::GameObject* resource = world->Instantiate("Prefabs/NPC/Res_Resource", resource_point->transform->Position(),
                                                      resource_point->transform->Rotation());
    engine::GameObject* home = world->Instantiate("Prefabs/NPC/Res_Home", home_point->transform->Position(),
                                                  home_point->transform->Rotation());
    auto* worker = dynamic_cast<WorkerController*>(NPCFactory::CreateNPC(
        NpcType::N_WORKER, spawn_point->transform->Position(), spawn_point->transform->Rotation(), AvatarType::None));
    // All three are needed at once, since the markers' transforms are read just below.
    if (!worker || !resource || !home) {
        GiveUp("the worker or its markers could not be made");
        co_return;
    }
    // The handle lets Update start its looks at the worker.
    npc_worker = worker;
    worker->InitRescourceTrans(resource->transform, home->transform);
    // Gives the worker its way to report to this mission.
    worker->mission_controller = this;

    co_await WaitForPlayer();
    // Instance() is used untested because WaitForPlayer returns only once the scene has its
    // player.
    PlayerController* player = GameSceneController::Instance()->player_controller;
    co_await WaitOutCutScene();
    // Held back until the cut-scene is over.
    if (player) player->UpdateWeaponUIShow();

    while (!is_spawn_enemy) co_await engine::NextFrame();
    const EnemyWaveInfoList* waves = TodaysNpcWaves();
    // Counts from the release and not from the mission's start, so the first wave keeps its
    // distance from the pick-up however long the worker walked.
    co_await engine::WaitSeconds(1);
    co_await RunNpcWaves(waves, cfg);
}
