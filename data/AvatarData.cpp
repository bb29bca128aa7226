/*
 * Works out an avatar's combat values, upgrade prices and visible state from its levels and its
 * configuration row. ResetData recomputes them all and must run again after a level changes; the
 * price methods feed its worth sum, and the worth picks the state.
 */
#include "data/AvatarData.h"

#include <algorithm>

#include "data/GameConfig.h"
#include "data/LevelCurve.h"
#include "data/WeaponData.h"
#include "engine/core/Log.h"

using level_curve::Curve;

namespace {

int CurvePrice(const AvatarUpPriceInfo& curve, float factor, int lv, int max_level) {
    return level_curve::Price(curve.ParaA, curve.ParaB, curve.ParaK, factor, lv, max_level);
}

} // namespace

// Level 1 is the curve's base; above it the hp grows by the shared quadratic, scaled per avatar.
float AvatarData::HpAtLevel(int lv) const {
    // Needs config to be set; ResetData checks that before calling.
    const AvatarConfig& row = *config;
    if (lv <= 1) return row.hp_conf.base_data;
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return row.hp_conf.base_data;
    const AvatarHpUpInfo& hp = cfg->Avatar_Hp_Up_Info;
    const float l = static_cast<float>(lv);
    // With base 100, ParaA 1, ParaB 2, ParaC 3 and hp_ratio 0.5, level 2 gives 100 + (4 + 4 + 3) *
    // 0.5 = 105.5.
    return row.hp_conf.base_data + (hp.ParaA * (l * l) + hp.ParaB * l + hp.ParaC) * row.hp_ratio;
}

void AvatarData::ResetData() {
    if (!config) {
        engine::Log::Error("AvatarData: ", avatar_name, " has no configuration row");
        return;
    }
    const AvatarConfig& row = *config;
    const int top = row.max_level;
    // Curve counts steps from zero, hence the minus one. The "next" values below pass the level
    // itself: damage_level 3 reads step 2 now and step 3 for next.
    move_speed = Curve(row.speed_conf, level - 1, top);
    damage_val = Curve(row.damage_conf, damage_level - 1, top);
    armor_val = Curve(row.armor_conf, armor_level - 1, top);
    hp_capacity = HpAtLevel(hp_level);
    // Every recalculation also refills the hp.
    cur_hp = hp_capacity;
    reload_speed_val = row.reload_ratio;

    // At the top level the next value equals the current one.
    hp_capacity_next = hp_level < top ? HpAtLevel(hp_level + 1) : hp_capacity;
    damage_val_next = damage_level < top ? Curve(row.damage_conf, damage_level, top) : damage_val;
    armor_val_next = armor_level < top ? Curve(row.armor_conf, armor_level, top) : armor_val;

    // What the bought levels cost at today's curves. Levels at or past the top cost nothing, so
    // the sums stop there (a damaged save may hold any level).
    long long worth = 0;
    // Price i pays for going from level i to i + 1, so hp_level 4 adds prices 1, 2 and 3.
    for (int i = 1; i < std::min(hp_level, top); ++i) worth += GetUpgradeHpPrice(i);
    for (int i = 1; i < std::min(damage_level, top); ++i) worth += GetUpgradeDamagePrice(i);
    for (int i = 1; i < std::min(armor_level, top); ++i) worth += GetUpgradeArmorPrice(i);
    // Summed in 64 bits and capped at the largest int, so a huge total cannot wrap to a negative
    // worth.
    avatar_worth = worth > 2147483647LL ? 2147483647 : static_cast<int>(worth);

    // With limits of 100 and 500, a worth of 99 is Normal, 100 is Strong and 500 is Super.
    if (avatar_worth >= row.avatar_worth_2) avatar_state = AvatarState::Super;
    else if (avatar_worth < row.avatar_worth_1) avatar_state = AvatarState::Normal;
    else avatar_state = AvatarState::Strong;
}

int AvatarData::GetUpgradeHpPrice(int lv) const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!config || !cfg) return 0;
    return CurvePrice(cfg->Avatar_Up_Hp_Price_Info, config->up_hp_price_ratio, lv, config->max_level);
}

int AvatarData::GetUpgradeDamagePrice(int lv) const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!config || !cfg) return 0;
    return CurvePrice(cfg->Avatar_Up_Damage_Price_Info, config->up_damage_price_ratio, lv, config->max_level);
}

int AvatarData::GetUpgradeArmorPrice(int lv) const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!config || !cfg) return 0;
    return CurvePrice(cfg->Avatar_Up_Armor_Price_Info, config->up_armor_price_ratio, lv, config->max_level);
}

int AvatarData::UpgradePrice() const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!config || !cfg) return 0;
    return CurvePrice(cfg->Avatar_Up_Price_Info, static_cast<float>(config->up_price_ratio), level, config->max_level);
}

// Changes a Locked avatar only; false tells the caller that nothing changed.
bool AvatarData::Unlock() {
    if (exist_state != AvatarExistState::Locked) return false;
    exist_state = AvatarExistState::Unlocked;
    return true;
}

// Armour is a percentage: 100 or more takes the whole hit off.
void AvatarData::Injured(float damage) {
    // Armour 25 turns a hit of 40 into 30. Armour 120 would give -8, which the next line stops
    // from healing.
    float taken = (1.0f - armor_val / 100.0f) * damage;
    if (taken < 0) taken = 0;
    cur_hp -= taken;
}

// Reads the hp_conf curve rather than the quadratic in HpAtLevel.
float AvatarData::GetVatarHpWithLv(int lv) const {
    if (!config) return 0;
    return Curve(config->hp_conf, lv - 1, config->max_level);
}

bool AvatarData::EquipWeapon(const WeaponData& weapon) {
    if (weapon.exist_state != WeaponExistState::Owned) return false;
    // A secondary weapon changes nothing here; the result only tells whether it belongs to this
    // avatar.
    if (weapon.is_secondary) return weapon.owner == avatar_type;
    primary_equipment = weapon.weapon_name;
    return true;
}
