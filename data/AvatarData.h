#pragma once
// The saved progression record of one avatar: levels, experience, ownership, weapon and skills,
// the stats the player plays with, the prices of the next levels, and the worth of what was
// bought, which picks the avatar's model state.
#include <memory>
#include <string>
#include <vector>

#include "data/GameDataInt.h"
#include "data/GameEnums.h"
#include "data/config/AvatarConfig.h"

class WeaponData;

class AvatarData {
public:
    enum class AvatarState : int { Normal = 1, Strong = 2, Super = 3 };

    std::string      show_name;
    std::string      avatar_name;
    AvatarType       avatar_type = AvatarType::None;
    std::string      primary_equipment = "None";
    float            move_speed = 0;
    float            hp_capacity = 0;
    float            cur_hp = 0;
    float            damage_val = 0;
    float            armor_val = 0;          // percent of each hit taken off
    float            hp_capacity_next = 0;
    float            damage_val_next = 0;
    float            armor_val_next = 0;
    float            reload_speed_val = 0;
    int              level = 1;
    GameDataInt      cur_exp{0};
    GameDataInt      next_level_exp{0};
    AvatarExistState exist_state = AvatarExistState::Locked;
    std::shared_ptr<const AvatarConfig> config;
    int              hp_level = 1;
    int              damage_level = 1;
    int              armor_level = 1;
    std::vector<std::string> skill_list;
    int              avatar_worth = 0;
    AvatarState      avatar_state = AvatarState::Normal;

    // Recomputes the stats, the worth and the model state; back to full hp.
    void ResetData();

    // Voucher price of going from property level lv to lv + 1; 0 at the top.
    int GetUpgradeHpPrice(int lv) const;
    int GetUpgradeDamagePrice(int lv) const;
    int GetUpgradeArmorPrice(int lv) const;
    int UpgradeHpPrice() const { return GetUpgradeHpPrice(hp_level); }
    int UpgradeDamagePrice() const { return GetUpgradeDamagePrice(damage_level); }
    int UpgradeArmorPrice() const { return GetUpgradeArmorPrice(armor_level); }
    // Voucher price of the next avatar level.
    int UpgradePrice() const;

    // Locked -> Unlocked; false in any other state.
    bool Unlock();
    // One hit, lessened by the armour; hp may go below 0.
    void Injured(float damage);
    float GetVatarHpWithLv(int lv) const;
    // An Owned primary weapon becomes the avatar's; an Owned secondary only answers whether it
    // is this avatar's own.
    bool EquipWeapon(const WeaponData& weapon);

private:
    float HpAtLevel(int lv) const;

    // Purchases and upgrades -----------------------------------------------------------------
    // Each checks and charges a currency total of the profile; a refusal returns false and
    // changes nothing.
public:
    // One level of a property, always in vouchers; statistics event and save.
    bool UpgradeHp();
    bool UpgradeDamage();
    bool UpgradeArmor();
    // An Unlocked avatar at its price: vouchers with an event, or cash without one; saves.
    bool Buy();
    // A Locked avatar at once for crystals; saves.
    bool CrystalUnlock();
    // The experience-driven level: true once the experience reached the next level, even when
    // the level itself could not be paid.
    bool AddExp(int exp);
    // The next avatar level in vouchers; raises hp and damage with it, not armour. No save.
    bool Upgrade();
    // Looks at the secondary weapons the table lists per level; hands none out.
    void CheckUnlockSecondaryWeapon();

private:
    enum class UpgradeProperty { Hp, Damage, Armor };
    bool UpgradeOneProperty(UpgradeProperty property);
};
