#pragma once
// Clear the area: random waves until the mission's enemy-value budget is spent; won once the
// spawning has ended and no enemy is left. Every daily mission is one of these.
#include <memory>
#include <vector>

#include "data/OrderedMap.h"
#include "scene/missions/MissionController.h"

struct EnemyWaveInfoList;
class PlayerController;

class CleanerMissionController : public MissionController {
    ENGINE_COMPONENT(CleanerMissionController, MissionController)
public:
    float mission_life = 5;
    float mission_life_total = 5;
    float last_mission_life = 5;
    PlayerController* player = nullptr;
    // The waves of the day, chosen at the start.
    const EnemyWaveInfoList* wave_list = nullptr;

    engine::Task MissionStart() override;
    void Update() override;
    void CaculateDifficulty() override;
    std::vector<EnemyType> GetMissionEnemyTypeList() override;
    void SpendMissionLife(float exp) override { mission_life -= exp; }

    // The stop test of the wave loop: the budget is spent. A spent budget reads exactly 0 after.
    bool BudgetSpent() const { return mission_life <= 0; }
    // The share of the budget spent, 0 .. 1, as the clean panel's bar shows it.
    float SpentShare() const;

    static void Register();
};
