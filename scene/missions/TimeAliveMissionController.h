#pragma once
// Survive: waves of the normal table keep coming while a 90 s clock runs down; the clock holds
// during the opening show and while a key actor lies dead, and the mission is won when it reaches
// 0. The player's death is the driver's, as in every kind.
#include <string>
#include <vector>

#include "scene/missions/MissionController.h"

class TimeAliveMissionController : public MissionController {
    ENGINE_COMPONENT(TimeAliveMissionController, MissionController)
public:
    static constexpr float kLifeTime = 90;

    float mission_life_time = 50;
    bool mission_started = false;
    float last_update_info_time = 0;
    float update_info_rate = 0.3f;

    engine::Task MissionStart() override;
    void Update() override;
    void CaculateDifficulty() override { mission_life_time = kLifeTime; }
    std::vector<EnemyType> GetMissionEnemyTypeList() override;

    // The whole seconds left as "mm:ss" (minutes within the hour).
    static std::string FormatTimeLeft(float seconds);
    // The panel's last text; empty before the first refresh.
    const std::string& ShownTime() const { return shown_; }

    static void Register();

private:
    bool refreshed_ = false;
    std::string shown_;
};
