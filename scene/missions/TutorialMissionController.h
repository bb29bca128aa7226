#pragma once
// The tutorial: guide pages teach moving and looking, one zombie from the first nest is pointed
// out once it comes near (then the fire stick and the skill button), an empty arena sends the
// player after the boxes' treasure, and the first pick-up's closing page ends the mission.
#include <vector>

#include "engine/core/Task.h"
#include "scene/missions/MissionController.h"

class GuideController;

class TutorialMissionController : public MissionController {
    ENGINE_COMPONENT(TutorialMissionController, MissionController)
public:
    // Enemies nearer the player than this (squared distance, about 17.3 units) are pointed out.
    static constexpr float kNearSqrDistance = 300;

    GuideController* guideController = nullptr;

    engine::Task MissionStart() override;
    std::vector<EnemyType> GetMissionEnemyTypeList() override { return {EnemyType::E_ZOMBIE}; }

    // The first registered enemy near its target, and where the arrow goes above it on the HUD.
    bool EnemyNearPlayer(engine::Vector3& arrow_position) const;
    bool CouldHuntBox() const;

    static void Register();
};
