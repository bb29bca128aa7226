#pragma once
// The saved progression record of one avatar skill: its level and ownership, and the values the
// skill plays with at that level and one level higher.
#include <memory>
#include <string>

#include "data/GameEnums.h"
#include "data/config/SkillConfig.h"

class SkillData {
public:
    std::string     skill_name;
    int             level = 1;
    SkillExistState exist_state = SkillExistState::Locked;
    float           cd_interval = 10;
    float           life_time = 10;
    float           hp_capcity = 0;
    float           damage_val = 0;
    float           frequency_val = 0;
    float           range_val = 0;
    float           cd_interval_next = 10;
    float           life_time_next = 10;
    float           hp_capcity_next = 0;
    float           damage_val_next = 0;
    float           frequency_val_next = 0;
    float           range_val_next = 0;
    std::shared_ptr<const SkillConfig> config;

    // Recomputes the twelve values from the level and the row.
    void ResetData();
    // Voucher price of the next level; 0 at the top.
    int UpgradePrice() const;

    // Purchases and upgrades -----------------------------------------------------------------
    // The next level in vouchers, whatever the skill's state; statistics event and save.
    bool Upgrade();
    // Locked -> Unlocked and save; false in any other state.
    bool Unlock();
};
