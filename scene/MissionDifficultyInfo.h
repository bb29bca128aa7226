#pragma once
// The difficulty and completion-reward rows the mission scene reads.

// One main-day row (MainQuestDifficultyCfg, keyed by the day level). The standard enemy's hp is
// killTime x (playerDps + weaponDps) x comboVal, its damage per second playerHp / deathTime.
struct MainQuestDifficultyInfo {
    float playerHp = 0;
    float playerDps = 0;
    float weaponDps = 0;
    float killTime = 0;
    float deathTime = 0;
    float comboVal = 0;
    float reward = 0;
    float finish_reward = 0; // the cash a main mission pays
};

// A side or daily enemy-hp level-range row: hpParaA + hpParaB x (day - hp_n).
struct SideQuestHpDifficultyInfo {
    int   hp_n = 0;
    float hpParaA = 0;
    float hpParaB = 0;
};

// A side or daily enemy-damage level-range row: dmgParaA + dmgParaB x (day - dmg_n).
struct SideQuestDmgDifficultyInfo {
    int   dmg_n = 0;
    float dmgParaA = 0;
    float dmgParaB = 0;
};

// Factors of the mission-completion rewards (EnemyCfg "MissionFinishReward").
struct MissionFinishRewardInfo {
    float side_ratio = 0;
    float daily_ratio_a = 0;
    float daily_ratio_b = 0;
    float daily_ratio_voucher_a = 0;
    float daily_ratio_voucher_b = 0;
    float daily_ratio_voucher_base = 0;
};
