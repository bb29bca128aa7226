#pragma once
// Rows of AvatarCfg: one per avatar, plus the level curves shared by all avatars.
#include <string>

#include "data/GameDataInt.h"
#include "data/GameEnums.h"
#include "data/OrderedMap.h"
#include "data/config/UpgradeConfig.h"

struct AvatarConfig {
    std::string      show_name;
    std::string      avatar_name;
    AvatarType       avatar_type = AvatarType::None;
    bool             is_voucher_avatar = false;
    GameDataInt      price{0};
    GameDataInt      crystal_unlock_price{0};
    int              up_price_ratio = 0;
    float            up_hp_price_ratio = 0;
    float            up_damage_price_ratio = 0;
    float            up_armor_price_ratio = 0;
    int              max_level = 0;
    float            reload_ratio = 0;
    float            fix_val = 0;
    float            hp_ratio = 0;
    AvatarExistState exist_state = AvatarExistState::Locked;
    std::string      secondary_equipment = "None";
    std::string      first_skill = "None";
    int              avatar_worth_1 = 0;
    int              avatar_worth_2 = 0;
    int              unlockDay = 0;
    UpgradeConfig    hp_conf;
    UpgradeConfig    speed_conf;
    UpgradeConfig    damage_conf;
    UpgradeConfig    armor_conf;
    UpgradeConfig    extension_conf;
    OrderedMap<int, std::string> Second_Weapon_Cfg; // avatar level -> secondary weapon name
};

// "AvatarExp": battle time per avatar level, a level-range row.
struct AvatarUpInfo {
    float ParaA = 0;
    float ParaB = 0;
};

// "AvatarHpCfg": hp growth ParaA x L^2 + ParaB x L + ParaC.
struct AvatarHpUpInfo {
    float ParaA = 0;
    float ParaB = 0;
    float ParaC = 0;
};

// The price curves of avatar levels, avatar properties and skills: (ParaB + ParaA x (L - 1)^ParaK) x factor.
struct AvatarUpPriceInfo {
    float ParaA = 0;
    float ParaB = 0;
    float ParaK = 0;
};
