#pragma once
// Escort the survivor: the follower waits at its spawn point until the player reaches it, then
// runs home on its own while waves of the friendly-character table attack; its arrival wins. The
// follower's death is a key-man death. A scene without its two points, or tables without the
// follower's row, go back to the shop.
#include <string>
#include <vector>

#include "scene/missions/NpcMissionController.h"

class FollowerController;

class NPCConvoyMissionController : public NpcMissionController {
    ENGINE_COMPONENT(NPCConvoyMissionController, NpcMissionController)
public:
    static constexpr const char* kSpawnPoint = "Scene_Config/NPC/NpcConvoySpawn";
    static constexpr const char* kHomePoint = "Scene_Config/NPC/NpcConvoyHome";

    engine::Handle<FollowerController> npc_follower;

    engine::Task MissionStart() override;
    void Update() override;
    void StartSpawnEnemy() override { is_spawn_enemy = true; }

    bool ArrivedHome() const;
    // The follower's portrait: the quest avatar's on a Main quest that names one, else the default.
    static std::string FollowerIcon(AvatarType avatar, MissionDayType day_type);

    static void Register();

protected:
    const char* KindName() const override { return "Escort mission"; }
};
