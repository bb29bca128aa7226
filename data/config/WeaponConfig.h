/*
 * Holds weapon rows and the reference rows for damage and upgrade price as plain data, without any
 * checks or calculation. A field left unset keeps its default, and optional fields keep "absent"
 * apart from zero.
 */
#pragma once
// Rows of WeaponCfg and StandardWeaponCfg.
#include <optional>
#include <string>

#include "data/GameDataInt.h"
#include "data/GameEnums.h"
#include "data/config/ConfigText.h"
#include "data/config/UpgradeConfig.h"

struct WeaponConfig {
    std::string      weapon_name;
    WeaponType       wType = WeaponType::NoGun;
    std::string      show_name;
    float            moveSpeedDrag = 0;
    GameDataInt      price{0};
    GameDataInt      bulletShopPrice{0};
    GameDataInt      bulletBattletPrice{0};
    GameDataInt      crystal_unlock_price{0};
    float            battle_buttle_count_ratio = 1;
    int              initBullet = 0;
    int              buy_bullet_count = 0;
    float            afterFireTime = 0;
    float            stretchRangeOffset = 0;
    float            stretchRangeRunOffset = 0;
    bool             is_auto_lock = false;
    float            recoil = 0;
    bool             is_infinity_ammo = false;
    float            combo_base = 0;
    float            damage_ratio = 0;
    // Starts at 0, unlike the per-stat ratios below, which start at 1.
    float            up_price_ratio = 0;
    float            up_damage_price_ratio = 1;
    float            up_frequency_price_ratio = 1;
    float            up_clip_price_ratio = 1;
    float            up_stretch_price_ratio = 1;
    float            up_range_price_ratio = 1;
    int              max_level = 0;
    WeaponExistState exist_state = WeaponExistState::Locked;
    bool             is_secondary = false;
    AvatarType       owner = AvatarType::None;
    // Each of these stats has its first-level value in base_data and its last-level value in
    // max_data; left unset, both ends are 0.
    UpgradeConfig    frequency_conf;
    UpgradeConfig    stretch_max;
    UpgradeConfig    clip_conf;
    UpgradeConfig    range_conf;
    ConfigText       comment;
    int              combination_count = 0;
    int              unlock_day = 0;
    // Empty means no sell price was set, which differs from a price of 0; test it before reading
    // the value.
    std::optional<GameDataInt> sell_price;
    // Two absences are possible: the whole optional may be empty, or Get may return nullopt for a
    // name it lacks.
    ExConfig         Ex_conf;
    // The prices above carry no currency themselves; these four start at None until set.
    GameCurrencyType BuyCurrencyType = GameCurrencyType::None;
    GameCurrencyType UpgradeCurrencyType = GameCurrencyType::None;
    GameCurrencyType BulletShopCurrencyType = GameCurrencyType::None;
    GameCurrencyType BulletBattleCurrencyType = GameCurrencyType::None;
};

// A level-range row of the reference weapon's damage per second.
struct StandardWeaponDpsInfo {
    // The levels a row covers are not stored in it, so keep its range key alongside when passing
    // it on.
    float base_val = 0;
    float para_val = 0;
};

// A level-range row of the reference upgrade price (cash or vouchers).
struct StandardWeaponPriceInfo {
    float base_val = 0;
    float para_val = 0;
};
