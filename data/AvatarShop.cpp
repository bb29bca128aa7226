// What avatars and skills cost the player: buying, unlocking with crystals, the property and
// avatar-level upgrades, and the skill upgrade.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "data/AvatarData.h"
#include "data/GameData.h"
#include "data/SkillData.h"
#include "engine/core/Log.h"

namespace {

// Null means there is nothing to charge, and the reason is already logged with the operation and
// the avatar or skill name. The methods that charge call this before they touch a level, state or
// currency total, so a null return leaves nothing half done.
GameData* Profile(const std::string& name, const char* operation) {
    GameData* profile = GameData::Instance();
    if (!profile) engine::Log::Error(operation, ": no profile to pay from; ", name, " unchanged");
    return profile;
}

} // namespace

// Avatars --------------------------------------------------------------------------------------

bool AvatarData::UpgradeOneProperty(UpgradeProperty property) {
    if (!config) return false;
    // The switch picks the level to raise, its price and its event; the steps after it are shared
    // by the three properties. The pointer lets them raise the chosen member itself and not a
    // copy.
    int* lv = nullptr;
    int price = 0;
    const char* event = nullptr;
    switch (property) {
    case UpgradeProperty::Hp:
        lv = &hp_level;
        price = GetUpgradeHpPrice(hp_level);
        event = "Vouchers_Use_Upgrade_Avartar_Hp";
        break;
    case UpgradeProperty::Damage:
        lv = &damage_level;
        price = GetUpgradeDamagePrice(damage_level);
        event = "Vouchers_Use_Upgrade_Avartar_Damage";
        break;
    case UpgradeProperty::Armor:
        lv = &armor_level;
        price = GetUpgradeArmorPrice(armor_level);
        event = "Vouchers_Use_Upgrade_Avartar_Armor";
        break;
    }
    // Has to come before the payment: the price is 0 at the top level, so the voucher check alone
    // would not stop the step.
    if (*lv >= config->max_level) return false;
    GameData* profile = Profile(avatar_name, "AvatarData.Upgrade");
    if (!profile) return false;
    if (!(profile->total_voucher >= price)) return false;

    // The level is still the old one here, so the event adds one: a step from 3 to 4 reports Level
    // 4.
    profile->UploadStatistics(event, {{"AvartarName", config->avatar_name}, {"Level", *lv + 1}, {"Price", price}});
    profile->total_voucher = profile->total_voucher - price;
    ++*lv;
    // The stats follow from the property levels, so they are recomputed once the level is up. The
    // save comes last, with the charge and the new level both in place.
    ResetData();
    profile->SaveData();
    return true;
}

bool AvatarData::UpgradeHp() { return UpgradeOneProperty(UpgradeProperty::Hp); }
bool AvatarData::UpgradeDamage() { return UpgradeOneProperty(UpgradeProperty::Damage); }
bool AvatarData::UpgradeArmor() { return UpgradeOneProperty(UpgradeProperty::Armor); }

// Voucher avatars are reported; cash avatars are not.
bool AvatarData::Buy() {
    // An avatar already Owned is refused along with a Locked one, so a repeated call does not
    // charge twice.
    if (!config || exist_state != AvatarExistState::Unlocked) return false;
    GameData* profile = Profile(avatar_name, "AvatarData.Buy");
    if (!profile) return false;
    const GameDataInt& price = config->price;
    if (config->is_voucher_avatar) {
        if (!(profile->total_voucher >= price)) return false;
        profile->UploadStatistics("Vouchers_Use_Buy_Avartar",
                                  {{"AvartarName", config->avatar_name}, {"AvartarPrice", price.GetIntVal()}});
        profile->total_voucher = profile->total_voucher - price;
    } else {
        if (!(profile->total_cash >= price)) return false;
        profile->total_cash = profile->total_cash - price;
    }
    exist_state = AvatarExistState::Owned;
    profile->SaveData();
    return true;
}

bool AvatarData::CrystalUnlock() {
    if (!config || exist_state != AvatarExistState::Locked) return false;
    const GameDataInt& price = config->crystal_unlock_price;
    // A crystal price of 0 or less means the avatar is not offered for crystals; without this test
    // a price of 0 would hand it out free.
    if (!(price > 0)) return false;
    GameData* profile = Profile(avatar_name, "AvatarData.CrystalUnlock");
    if (!profile) return false;
    if (!(profile->total_crystal >= price)) return false;

    profile->total_crystal = profile->total_crystal - price;
    // Goes past Unlocked straight to Owned, so Buy refuses the avatar afterwards.
    exist_state = AvatarExistState::Owned;
    // The event reports the avatar's ordinary price, not the crystals paid.
    profile->UploadStatistics("zCrystal_Use_Buy_Avartar",
                              {{"AvartarName", config->avatar_name}, {"AvartarPrice", config->price.GetIntVal()}});
    profile->SaveData();
    return true;
}

bool AvatarData::AddExp(int exp) {
    // At the top level the experience is not even added.
    if (!config || level >= config->max_level) return false;
    cur_exp = cur_exp + exp;
    if (!(cur_exp >= next_level_exp)) return false;
    // The surplus carries over: 130 points against a need of 100 leave 30. One call takes at most
    // one level, and whatever remains waits in cur_exp for the next call.
    cur_exp = cur_exp - next_level_exp;
    Upgrade();
    return true;
}

bool AvatarData::Upgrade() {
    if (!config || level >= config->max_level) return false;
    const int price = UpgradePrice();
    GameData* profile = Profile(avatar_name, "AvatarData.Upgrade");
    if (!profile) return false;
    if (!(profile->total_voucher >= price)) return false;

    profile->UploadStatistics("Vouchers_Use_Upgrade_Avartar", {{"AvartarName", config->avatar_name},
                                                               {"AvartarLevel", level + 1},
                                                               {"AvartarPrice", price}});
    profile->total_voucher = profile->total_voucher - price;
    // With a top of 10, an avatar at level 4 with hp_level 10 and damage_level 6 ends at 5, 10 and
    // 7.
    const int top = config->max_level;
    ++level;
    // Hp and damage bought up separately may already be at the top, and stay there.
    hp_level = std::min(hp_level + 1, top);
    damage_level = std::min(damage_level + 1, top);
    // Must follow all three increases, since the stats are computed from them.
    ResetData();
    CheckUnlockSecondaryWeapon();
    return true;
}

// The table names a secondary weapon per avatar level, but no rule hands those out: the
// secondary weapons are bought in the shop.
void AvatarData::CheckUnlockSecondaryWeapon() {}

// Skills ---------------------------------------------------------------------------------------

bool SkillData::Upgrade() {
    // Same order as a property upgrade: every refusal first, then event, charge, level, stats and
    // save.
    if (!config || level >= config->max_level) return false;
    const int price = UpgradePrice();
    GameData* profile = Profile(skill_name, "SkillData.Upgrade");
    if (!profile) return false;
    if (!(profile->total_voucher >= price)) return false;

    profile->UploadStatistics("Vouchers_Use_Upgrade_Skill",
                              {{"SkillName", config->skill_name}, {"Level", level + 1}, {"Price", price}});
    profile->total_voucher = profile->total_voucher - price;
    ++level;
    ResetData();
    profile->SaveData();
    return true;
}

// Charges nothing, so the profile is needed only for the save; the state changes with or without
// one.
bool SkillData::Unlock() {
    if (exist_state != SkillExistState::Locked) return false;
    exist_state = SkillExistState::Unlocked;
    if (GameData* profile = Profile(skill_name, "SkillData.Unlock")) profile->SaveData();
    return true;
}
