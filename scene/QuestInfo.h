#pragma once
// The descriptor of one mission, built from the mission tables, chosen on the map and kept in the
// profile while the mission runs.
#include <string>

#include "data/GameEnums.h"
#include "data/config/ConfigText.h"

class QuestInfo {
public:
    std::string    scene_name;
    MissionType    mission_type = MissionType::None;
    MissionDayType mission_day_type = MissionDayType::None;
    ConfigText     mission_tag;
    AvatarType     avatar = AvatarType::None;   // the avatar that winning unlocks
    std::string    reward_prob;                 // reward items shown on the map, joined by "|"
    std::string    reward_weapon;               // the weapon that winning unlocks
    EnemyType      boss_type = EnemyType::E_FATCOOK;
    bool           camera_roam_enable = false;

    // Where the configured description of a mission kind comes from: none for a kind without one.
    // The configuration store installs it, so this row stays below the store.
    using CommentSource = const std::string* (*)(MissionType);
    static inline CommentSource comment_source = nullptr;

    // Takes the configured description of the mission's kind as its tag; other kinds keep theirs.
    void SetQuestComment() {
        if (!comment_source) return;
        if (const std::string* text = comment_source(mission_type)) mission_tag = *text;
    }
};

// The names of the game's scenes.
struct SceneName {
    static constexpr const char* MAIN_SHOP = "UIShop";
    static constexpr const char* MAIN_MAP = "UIMap";
    static constexpr const char* LOADING = "Loading";
    static constexpr const char* GAME_COVER = "GameCover";
    static constexpr const char* COOP_HALL = "UICoopHall";
    static constexpr const char* COOP_ROOM = "UICoopRoom";
    static constexpr const char* SHOP_LOTTERY = "UILottery";
    static constexpr const char* UPDATE_POSTER = "UpdatePoster";
    static constexpr const char* MISSION_TUTORIAL = "GameTutorial";
    static constexpr const char* MISSION_TEST = "test_new1";
    static constexpr const char* MISSION_CHURCH = "Church";
    static constexpr const char* MISSION_DEPOT = "Depot";
    static constexpr const char* MISSION_JUNKYARD = "Junkyard";
};
