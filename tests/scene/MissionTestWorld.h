#pragma once
// The world every mission-scene test starts from: a fresh save, the touch platform, the shipped
// tables and a profile that sends no statistics.
#include <memory>
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "scene/SceneTypes.h"
#include "scene/missions/MissionController.h"
#include "scene/QuestInfo.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"

namespace mission_test {

inline std::unique_ptr<engine::World> OpenMissionWorld(const std::string& save_name) {
    testing_support::FreshSaveDir(save_name);
    engine::BuildSettings::Override("platform", "android");
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    engine::Random::InitState(0x5eed1234u); // the draws of a fresh process, whatever ran before
    RegisterMissionSceneTypes();
    engine::Physics::ReloadLayerMatrix();
    auto world = std::make_unique<engine::World>();
    world->MakeCurrent();
    GameConfig::CheckGameConfig();
    testing_support::CheckGameDataQuietly();
    return world;
}

inline void CloseMissionWorld(std::unique_ptr<engine::World>& world) {
    world.reset();
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    engine::BuildSettings::ClearOverrides();
}

// A Cleaner side quest on the Depot arena at `day_level` made the profile's current quest; false
// without a profile.
inline bool QuestDepotSide(int day_level) {
    GameData* profile = GameData::Instance();
    if (!profile) return false;
    auto quest = std::make_shared<QuestInfo>();
    quest->scene_name = "Depot";
    quest->mission_type = MissionType::Cleaner;
    quest->mission_day_type = MissionDayType::Side;
    profile->cur_quest_info = quest;
    profile->day_level = day_level;
    return true;
}

} // namespace mission_test
