/*
 * Derives a skill's playing values and its upgrade price from its level and its configuration row.
 * ResetData overwrites the stored values, so it has to run again after `level` or `config`
 * changes; UpgradePrice computes afresh on each call.
 */
#include "data/SkillData.h"

#include <cmath>

#include "data/GameConfig.h"
#include "data/LevelCurve.h"
#include "engine/core/Log.h"

using level_curve::Curve;

// Without a row the previous values stay.
void SkillData::ResetData() {
    if (!config) {
        engine::Log::Error("SkillData: ", skill_name, " has no configuration row");
        return;
    }
    const SkillConfig& row = *config;
    const int top = row.max_level;
    // With base 10, maximum 4 and top level 4, level 2 gives 10 + 1 x (-6) / 3 = 8.
    cd_interval = Curve(row.cd_time_cfg, level - 1, top);
    life_time = Curve(row.life_time_cfg, level - 1, top);
    hp_capcity = Curve(row.hp_cfg, level - 1, top);
    frequency_val = Curve(row.frequency_cfg, level - 1, top);
    range_val = Curve(row.range_cfg, level - 1, top);
    // Damage grows by a factor per level; the row's damage maximum plays no part.
    damage_val = row.damage_cfg.base_data * std::pow(row.damage_para, static_cast<float>(level - 1));

    // At the top the next values repeat the current ones.
    const int next = level < top ? level : level - 1;
    // Curve takes the level minus one, so passing `level` itself yields the following level: 6 in
    // the example above.
    cd_interval_next = Curve(row.cd_time_cfg, next, top);
    life_time_next = Curve(row.life_time_cfg, next, top);
    hp_capcity_next = Curve(row.hp_cfg, next, top);
    frequency_val_next = Curve(row.frequency_cfg, next, top);
    range_val_next = Curve(row.range_cfg, next, top);
    damage_val_next = row.damage_cfg.base_data * std::pow(row.damage_para, static_cast<float>(next));
}

// A result of 0 means the top level, a missing row or no configuration, as well as a price that
// truncates to 0. With ParaA 10, ParaB 50, ParaK 2 and ratio 1.5, level 3 costs (50 + 10 x 4) x
// 1.5 = 135.
int SkillData::UpgradePrice() const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!config || !cfg) return 0;
    const AvatarUpPriceInfo& curve = cfg->Skill_Up_Price_Info;
    return level_curve::Price(curve.ParaA, curve.ParaB, curve.ParaK, config->up_price_ratio, level, config->max_level);
}
