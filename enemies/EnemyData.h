#pragma once
// One enemy's numbers, made at spawn from its kind's row and the day's standard values.
#include <memory>

#include "data/GameEnums.h"
#include "enemies/EnemyConfig.h"

class EnemyData {
public:
    EnemyType enemy_type = EnemyType::E_NONE;
    float move_speed = 0;
    float hp_capacity = 100;
    float cur_hp = 100;
    float damage_val = 0;
    float attack_range = 0;
    float view_range = 0;
    EnemyAttackPriority attack_priority = EnemyAttackPriority::Player;
    int loot_cash = 0;
    int exp = 0;
    std::shared_ptr<const EnemyConfig> config;

    static EnemyData CreateData(std::shared_ptr<const EnemyConfig> config);
    // hp, damage and reward from the scene's standard values; 15 hp in the tutorial.
    void InitData(std::shared_ptr<const EnemyConfig> config);
    // True when this damage leaves the enemy at 0 hp or below; 0 or less changes nothing.
    bool OnInjured(float damage);
};
