#pragma once
// The enemy rows the configuration fills from EnemyCfg.
#include <string>

#include "data/GameEnums.h"
#include "data/config/ConfigText.h"
#include "data/config/UpgradeConfig.h"

// One enemy kind ("Monster"). The enemy multiplies the mission's standard hp, damage and reward by
// the three ratios.
struct EnemyConfig {
    std::string         enemy_name;
    EnemyType           enemy_type = EnemyType::E_NONE;
    float               view_range = 0;
    float               attack_range = 0;
    float               speed_val = 0;
    float               missionWeight = 0;
    float               attack_frequency = 0;
    float               hp_ratio = 0;
    float               damage_ratio = 0;
    float               reward_ratio = 0;
    EnemyAttackPriority attack_priority = EnemyAttackPriority::Player;
    ConfigText          load_content;
    ExConfig            Ex_conf;
};

// A level-range row of the standard enemy count of a day: base_val + (day - key) x para.
struct StandaryEnemyCountInfo {
    float base_val = 0;
    float para = 0;
};

// The standard cash value of one enemy on day d: ParaC + ParaA x (d - ParaB)^ParaK.
struct StandaryEnemyInfo {
    float ParaA = 0;
    float ParaB = 0;
    float ParaC = 0;
    float ParaK = 0;
};

// Factors on the standard enemy reward by day kind.
struct MissionEnemyRewardInfo {
    float main_ratio = 0;
    float side_ratio = 0;
    float daily_ratio_a = 0;
    float daily_ratio_b = 0;
};
