#pragma once
// What the two friendly-character kinds share: the waves of the friendly-character table, which
// start once the kind lets them, the key man looked at every check_info_rate seconds, and a kind
// that cannot run given up back to the shop.
#include <string>
#include <vector>

#include "scene/missions/MissionController.h"

class NPCController;

class NpcMissionController : public MissionController {
    ENGINE_COMPONENT(NpcMissionController, MissionController)
public:
    float last_check_info_time = 0;
    float check_info_rate = 0.5f;
    bool is_spawn_enemy = false;

    std::vector<EnemyType> GetMissionEnemyTypeList() override;

protected:
    // How the kind names itself in the log.
    virtual const char* KindName() const { return "Friendly-character mission"; }

    enum class KeyMan { NotLooked, Dead, Alive };
    // Once every check_info_rate seconds while the mission runs: a dead key man is the scene's
    // key-man death. Not looked at without one, between looks, or once finished or paused.
    KeyMan LookAtKeyMan(NPCController* key_man);
    // Logged; the kind is over and the scene goes back to the shop.
    void GiveUp(const std::string& why);
    // Today's waves, logged when there are none.
    const EnemyWaveInfoList* TodaysNpcWaves() const;
    // The waves until the mission is finished.
    engine::Task RunNpcWaves(const EnemyWaveInfoList* waves, const GameConfig* cfg);
};
