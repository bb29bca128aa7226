#pragma once
// Defeat a boss: the quest's boss enters after its entrance show with four times its hp, waves of
// ordinary enemies come around the fight until it falls, and its summons (timed boomers for the
// cook, sub-bosses for the Halloween boss) rise from the grave nearest it. The boss's death show
// ends the kind.
#include <vector>

#include "engine/core/Task.h"
#include "scene/missions/MissionController.h"

class EnemyController;
class PlayerController;

class BossMissionController : public MissionController {
    ENGINE_COMPONENT(BossMissionController, MissionController)
public:
    // The boss hp factor.
    static constexpr float GLOBLE_HP_RATE = 4;

    float last_check_time = 0;
    float check_rate = 1;
    engine::Handle<EnemyController> boss;
    PlayerController* player = nullptr;
    const EnemyWaveInfoList* wave_list = nullptr;

    engine::Task MissionStart() override;
    void Update() override;
    void CaculateDifficulty() override {}
    std::vector<EnemyType> GetMissionEnemyTypeList() override;
    const EnemyData* MissionBossData() const override;
    // A half-hp show holds the next spawn; it is looked at again every second.
    bool HoldSpawning() const override;

    EnemyController* MissionBoss() const;
    // At once at the point's pose, registered and reported; none (logged) without a point.
    EnemyController* SpwanBossFromNest(EnemyType type, engine::GameObject* point);
    // Four timed boomers, one per frame, at the grave nearest the boss (the player without one).
    engine::Task FatcookSummon();
    // Two sub-bosses the same way.
    engine::Task HalloweenSummon();

    // The wave loop's stop test: the boss is gone or out of health.
    bool BossDown() const;

    static void Register();

private:
    engine::Task SummonFromNearestGrave(EnemyType type, int count);
    // Logs why the boss cannot come and returns to the shop.
    void GiveUp(const char* why);
};
