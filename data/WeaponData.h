#pragma once
// The saved progression record of one weapon: its levels, ownership and ammunition, and the
// values the weapon plays with, derived again from its configuration row by ResetData.
#include <memory>
#include <optional>
#include <string>

#include "data/GameEnums.h"
#include "data/config/WeaponConfig.h"

class WeaponData {
public:
    std::string      weapon_name;
    WeaponType       weapon_type = WeaponType::NoGun;
    float            damage_val = 0;
    float            frequency_val = 0;     // seconds between two shots
    int              level = 0;             // the whole weapon level
    float            stretch_max = 0;       // aim spread
    int              clip_capacity = 0;
    float            range_val = 0;
    int              clip_bullet_count = 0;
    int              total_bullet_count = 0; // the clip included
    float            damage_val_next = 0;
    float            frequency_val_next = 0;
    float            stretch_max_next = 0;
    int              clip_capacity_next = 0;
    float            range_val_next = 0;    // shown whole below the top level
    WeaponExistState exist_state = WeaponExistState::Locked;
    bool             is_secondary = false;
    AvatarType       owner = AvatarType::None;
    std::shared_ptr<const WeaponConfig> config;
    int              intensifier_drop_weight = 0;
    int              damage_level = 1;
    int              frequency_level = 1;
    int              clip_level = 1;
    int              range_level = 1;
    int              stretch_level = 1;

    // Recomputes every derived value from the levels and the row.
    void  ResetData();
    // The record a first start gives a table row: level 1, the row's bullets and state.
    static std::unique_ptr<WeaponData> CreateDefault(const std::shared_ptr<const WeaponConfig>& row);
    float GetFrequencyWithLevel(int lv) const;

    // Ammunition. A counted shot refreshes the mission's ammunition display through the hook the
    // player's code installs (the record knows nothing of the HUD).
    bool OnFire();
    static inline void (*after_counted_shot)() = nullptr;
    bool EnableFire() const { return clip_bullet_count > 0; }
    bool Reload();
    bool EnableReload() const;
    bool NeedReload() const { return clip_bullet_count <= 0; }
    int  GetRemainCount() const { return total_bullet_count - clip_bullet_count; }
    void AddBullet(int count);

    // Locked -> Unlocked; false in any other state.
    bool Unlock();

private:
    float DamageAtLevel(int lv) const;

    // Purchases and upgrades -----------------------------------------------------------------
    // Each purchase checks and charges a currency total of the profile and sends a statistics
    // event; all but the whole-level upgrade and the in-mission ammunition save the profile.
    // A refusal returns false and changes nothing.
public:
    // An Unlocked weapon at its price, in its own currency.
    bool Buy();
    // Premium price of taking a Locked weapon at once: one n-th off per part held.
    int  CrystalUnlockPrice() const;
    // A Locked weapon at once for crystals; its held fragments are used up.
    bool CrystalUnlock();
    // A prize: is_lottery 1 for the lottery, anything else for the coop reward. The caller saves.
    bool LotteryReward(int is_lottery);

    // The whole-level upgrade raises the level and every property level together; it does not
    // save (the secondary-weapon shop leaves that to a later save).
    int  UpgradePrice() const;
    bool Upgrade();
    int  UpgradeDamagePrice() const;
    bool UpgradeDamage();
    int  UpgradeFrequencyPrice() const;
    bool UpgradeFrequency();
    int  UpgradeClipPrice() const;
    bool UpgradeClip();
    int  UpgradeRangePrice() const;
    bool UpgradeRange();
    int  UpgradeStretchPrice() const;
    bool UpgradeStretch();

    // Ammunition packs: in the shop (capped at the bullet limit, saves) and during a mission
    // (not capped, not saved; the mission's end saves).
    bool BuyBulletShop();
    bool EnableBuyButtletInBattlet() const;
    bool BuyBulletBattle();

private:
    enum class UpgradeProperty { Damage, Frequency, Clip, Range, Stretch };
    struct PropertyRule;
    static const PropertyRule& RuleOf(UpgradeProperty property);
    // None when the price cannot be told from the tables (logged).
    std::optional<int> WholeLevelPrice() const;
    std::optional<int> PropertyPrice(UpgradeProperty property) const;
    // The standard upgrade price of a level in the row's upgrade currency.
    std::optional<float> StandardPrice(int lv) const;
    // priceBase + lv x (priceMax - priceBase) / (M - 1) of the medicine and shield rows.
    std::optional<int> SpecialRowPrice(int lv) const;
    bool UpgradeOneProperty(UpgradeProperty property);
};
