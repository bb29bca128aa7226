/*
 * Turns a weapon's configuration row and its five property levels into the values it plays with,
 * and keeps its ammunition counts. ResetData does the deriving and has to run again after a level
 * or the row changes; until then the derived fields hold their old values, or zero in a record
 * fresh from CreateDefault. Firing, reloading and adding bullets work on one pair of counts, in
 * which the total includes the clip.
 */
#include "data/WeaponData.h"

#include "data/GameConfig.h"
#include "data/GameDefine.h"
#include "data/LevelCurve.h"
#include "engine/core/Log.h"

using level_curve::Curve;
using level_curve::Truncate;

float WeaponData::GetFrequencyWithLevel(int lv) const {
    if (!config) return 0;
    return Curve(config->frequency_conf, lv - 1, config->max_level);
}

// The standard damage per second of the level times the fire interval at that same level
// (not the frequency level) times the weapon's factor; the medicine heals by its own curve.
float WeaponData::DamageAtLevel(int lv) const {
    const WeaponConfig& row = *config;
    if (row.wType == WeaponType::Medicine) {
        float base = row.Ex_conf ? row.Ex_conf->GetOr("base", 0) : 0;
        float max = row.Ex_conf ? row.Ex_conf->GetOr("max", 0) : 0;
        return Curve(UpgradeConfig{base, max}, lv - 1, row.max_level);
    }
    const GameConfig* cfg = GameConfig::Instance();
    const float* dps = cfg ? cfg->Standard_Weapon_Dps_Info.Find(lv) : nullptr;
    if (!dps) {
        engine::Log::Error("WeaponData: no standard damage for level ", lv, " of ", weapon_name);
        return 0;
    }
    // With 100 damage per second, a 0.2 second interval and a factor of 1.5, one shot does 100 x
    // 0.2 x 1.5 = 30.
    return *dps * GetFrequencyWithLevel(lv) * row.damage_ratio;
}

void WeaponData::ResetData() {
    if (!config) {
        engine::Log::Error("WeaponData: ", weapon_name, " has no configuration row");
        return;
    }
    const WeaponConfig& row = *config;
    const int top = row.max_level;
    stretch_max = Curve(row.stretch_max, stretch_level - 1, top);
    frequency_val = Curve(row.frequency_conf, frequency_level - 1, top);
    clip_capacity = Truncate(Curve(row.clip_conf, clip_level - 1, top));
    range_val = Curve(row.range_conf, range_level - 1, top);
    damage_val = DamageAtLevel(damage_level);

    // The current values above pass their level minus one as the step, so passing the level itself
    // gives the next level. At the top the current value is repeated, and a missing next level is
    // never looked up.
    damage_val_next = damage_level < top ? DamageAtLevel(damage_level + 1) : damage_val;
    frequency_val_next = frequency_level < top ? Curve(row.frequency_conf, frequency_level, top) : frequency_val;
    stretch_max_next = stretch_level < top ? Curve(row.stretch_max, stretch_level, top) : stretch_max;
    clip_capacity_next = clip_level < top ? Truncate(Curve(row.clip_conf, clip_level, top)) : clip_capacity;
    range_val_next = range_level < top ? static_cast<float>(Truncate(Curve(row.range_conf, range_level, top))) : range_val;

    // A secondary weapon's whole ammunition is one clip.
    if (is_secondary) total_bullet_count = clip_capacity;
}

bool WeaponData::OnFire() {
    if (config && config->is_infinity_ammo) return true;
    if (clip_bullet_count <= 0) return false;
    // Both counts drop because the total includes the clip: 10 of 50 becomes 9 of 49, and the 40
    // in reserve stay.
    --clip_bullet_count;
    --total_bullet_count;
    if (after_counted_shot) after_counted_shot();
    return true;
}

bool WeaponData::EnableReload() const {
    return clip_bullet_count < clip_capacity && clip_bullet_count != total_bullet_count && total_bullet_count >= 1;
}

bool WeaponData::Reload() {
    if (!EnableReload()) return false;
    // The total is not charged, since the clip is part of it: with 4 in a clip of 10 and 25 in
    // all, the clip becomes 10 and the reserve falls from 21 to 15.
    clip_bullet_count = total_bullet_count < clip_capacity ? total_bullet_count : clip_capacity;
    return true;
}

void WeaponData::AddBullet(int count) {
    if (exist_state != WeaponExistState::Owned) return;
    long long sum = static_cast<long long>(total_bullet_count) + count;
    total_bullet_count = sum < GameDefine::WEAPON_BULLET_COUNT_LIMIT + 1 ? static_cast<int>(sum)
                                                                         : GameDefine::WEAPON_BULLET_COUNT_LIMIT;
}

bool WeaponData::Unlock() {
    if (exist_state != WeaponExistState::Locked) return false;
    exist_state = WeaponExistState::Unlocked;
    return true;
}

std::unique_ptr<WeaponData> WeaponData::CreateDefault(const std::shared_ptr<const WeaponConfig>& row) {
    auto weapon = std::make_unique<WeaponData>();
    weapon->weapon_name = row->weapon_name;
    weapon->weapon_type = row->wType;
    weapon->is_secondary = row->is_secondary;
    weapon->owner = row->owner;
    weapon->config = row;
    weapon->total_bullet_count = row->initBullet;
    weapon->level = 1;
    weapon->exist_state = row->exist_state;
    return weapon;
}
