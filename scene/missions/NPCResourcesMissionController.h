#pragma once
// Protect the worker: it walks to the resource pile, picks a box up and carries it home; the
// waves of the friendly-character table start 1 s after the first pick-up, and the first box
// delivered wins. The worker's death is a key-man death. A scene without its three points, or
// tables without the worker's row, go back to the shop.
#include <vector>

#include "scene/missions/NpcMissionController.h"

class WorkerController;

class NPCResourcesMissionController : public NpcMissionController {
    ENGINE_COMPONENT(NPCResourcesMissionController, NpcMissionController)
public:
    static constexpr const char* kSpawnPoint = "Scene_Config/NPC/NpcResSpawn";
    static constexpr const char* kResourcePoint = "Scene_Config/NPC/NpcResResource";
    static constexpr const char* kHomePoint = "Scene_Config/NPC/NpcResHome";

    int cur_res_count = 0;
    int target_res_count = 1;
    engine::Handle<WorkerController> npc_worker;

    engine::Task MissionStart() override;
    void Update() override;
    void CaculateDifficulty() override {
        cur_res_count = 0;
        target_res_count = 1;
    }
    // The first call lets the waves start.
    void StartSpawnEnemy() override;

    void UpdatePanelInfo();
    // True once the count has reached the target, which finishes the kind.
    bool AddResources(int count);
    bool TargetReached() const { return cur_res_count >= target_res_count; }

    static void Register();

protected:
    const char* KindName() const override { return "Resource mission"; }
};
