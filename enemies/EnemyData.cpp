/*
 * Fills an enemy's numbers once from its config row and the current scene, then tracks its hp as
 * damage arrives.
 */
#include "enemies/EnemyData.h"

#include "scene/GameSceneController.h"

EnemyData EnemyData::CreateData(std::shared_ptr<const EnemyConfig> config) {
    EnemyData data;
    data.InitData(std::move(config));
    return data;
}

void EnemyData::InitData(std::shared_ptr<const EnemyConfig> row) {
    config = std::move(row);
    // With no row, the defaults stay, including 100 hp.
    if (!config) return;
    enemy_type = config->enemy_type;
    move_speed = config->speed_val;
    attack_range = config->attack_range;
    view_range = config->view_range;
    attack_priority = config->attack_priority;

    const GameSceneController* scene = GameSceneController::Instance();
    const float standard_hp = scene ? scene->enemy_standard_hp : 0;
    const float standard_dps = scene ? scene->enemy_standard_dps : 0;
    const float standard_reward = scene ? scene->enemy_standard_reward : 0;
    if (scene && scene->mission_day_type == MissionDayType::Tutorial) hp_capacity = 15;
    else hp_capacity = standard_hp * config->hp_ratio;
    cur_hp = hp_capacity;
    damage_val = standard_dps * config->damage_ratio;
    // The cast drops the fraction: a standard reward of 10 at ratio 1.25 gives 12.5, so 12 cash
    // and 12 exp.
    loot_cash = static_cast<int>(standard_reward * config->reward_ratio);
    exp = loot_cash;
}

bool EnemyData::OnInjured(float damage) {
    if (damage <= 0) return false;
    // Hp may go negative, so a further positive hit on a dead enemy returns true again.
    cur_hp -= damage;
    return cur_hp <= 0;
}
