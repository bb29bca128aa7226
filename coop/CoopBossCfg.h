/*
 * A plain data row with no behaviour; a default-built one has hp_capacity 0, for which ShareOf
 * pays every player 0.
 */
#pragma once
// The row of one cooperative boss (CoopBossCfg "Boss").
#include <string>
#include <vector>

#include "data/GameEnums.h"

struct CoopBossCfg {
    EnemyType                boss_type = EnemyType::E_NONE;
    std::string              boss_name;
    std::string              boss_show_name;
    float                    hp_capacity = 0;
    float                    damage_base = 0;
    int                      day_level = 0;
    int                      reward_gold_failed = 0;
    int                      reward_gold = 0;
    int                      reward_crystal = 0;
    std::string              reward_weapon;
    // MissionReward expects exactly three names here; another count is logged as an error, yet the
    // payout goes on.
    std::vector<std::string> rewards_weapon_fragments;
    std::vector<std::string> scene_list;
};
