/*
 * Holds a skill row as plain data whose defaults stand for whatever is left unset; nothing here
 * checks values, so level rules must be enforced while the table loads.
 */
#pragma once
// Rows of SkillCfg: the avatars' and the enemies' skills.
#include <string>

#include "data/GameEnums.h"
#include "data/config/ConfigText.h"
#include "data/config/UpgradeConfig.h"

struct SkillConfig {
    std::string     show_name;
    std::string     skill_name;
    AvatarType      owner_avatar = AvatarType::None;
    EnemyType       owner_enmey = EnemyType::E_NONE;
    // Level curves divide by max_level - 1: the default 5 gives 4, while 1 would divide by zero.
    int             max_level = 5;
    int             unlock_level = 2;
    int             unlock_price = 100;
    float           up_price_ratio = 1;
    float           damage_para = 0;
    ConfigText      skill_content;
    SkillExistState exist_state = SkillExistState::Locked;
    UpgradeConfig   cd_time_cfg;
    UpgradeConfig   life_time_cfg;
    UpgradeConfig   hp_cfg;
    UpgradeConfig   frequency_cfg;
    UpgradeConfig   damage_cfg;
    UpgradeConfig   range_cfg;
    ExConfig        Ex_conf;
};

// The fixed names of the avatar skills.
struct SkillName {
    // These are pointers, so compare them through std::string or string_view; == between two of
    // them compares addresses, not text.
    static constexpr const char* skill_whirlwind = "Whirlwind";
    static constexpr const char* skill_scarecrow = "Scarecrow";
    static constexpr const char* skill_grenade = "Grenade";
    static constexpr const char* skill_baseball_robot = "BaseballRobot";
    static constexpr const char* skill_enchant = "Enchant";
};
