// The economy of a weapon: prices, buying, unlocking with crystals, prizes, upgrades and
// ammunition packs. Every purchase is paid from one currency total of the profile.
#include <algorithm>
#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "data/LevelCurve.h"
#include "data/ShopCurrency.h"
#include "data/WeaponData.h"
#include "engine/core/Log.h"

using level_curve::Truncate;
using shop_currency::CurrencyName;
using shop_currency::EventPrefix;
using shop_currency::IsCashOrVoucher;
using shop_currency::IsCurrency;

// One row of rules per property. The member pointers name the level field and the price factor, so
// a single pricing path and a single upgrade path serve all five properties.
struct WeaponData::PropertyRule {
    int WeaponData::*level;
    float WeaponConfig::*price_factor;
    // The row whose price of this property comes from its own Ex curve.
    WeaponType special_row;
    // When false, special_row is not looked at, so its NoGun is only a filler.
    bool has_special_row;
    // Price shown for a row with no upgrade currency.
    int no_currency_price;
    const char* event_suffix;
};

const WeaponData::PropertyRule& WeaponData::RuleOf(UpgradeProperty property) {
    // The enum value is the index, so the rows must stay in the order of UpgradeProperty: Damage,
    // Frequency, Clip, Range, Stretch.
    static const PropertyRule rules[] = {
        {&WeaponData::damage_level, &WeaponConfig::up_damage_price_ratio, WeaponType::Medicine, true, 0, "Damage"},
        {&WeaponData::frequency_level, &WeaponConfig::up_frequency_price_ratio, WeaponType::NoGun, false, 9999,
         "Frequency"},
        {&WeaponData::clip_level, &WeaponConfig::up_clip_price_ratio, WeaponType::Shield, true, 0, "Clip"},
        {&WeaponData::range_level, &WeaponConfig::up_range_price_ratio, WeaponType::NoGun, false, 0, "Range"},
        {&WeaponData::stretch_level, &WeaponConfig::up_stretch_price_ratio, WeaponType::NoGun, false, 0, "Stretch"},
    };
    return rules[static_cast<int>(property)];
}

namespace {

// Null, after logging, when there is no profile. The callers ask before they change anything, so
// they can simply return false.
GameData* Profile(const std::string& weapon_name, const char* operation) {
    GameData* profile = GameData::Instance();
    if (!profile) engine::Log::Error("WeaponData.", operation, ": no profile to pay from; ", weapon_name, " unchanged");
    return profile;
}

void WarnNoUpgradeCurrency(GameCurrencyType type) {
    engine::Log::Warning("UpgradeCurrencyType:", CurrencyName(type));
}

// Bullet counts never wrap, whatever a table says.
int AddCapped(int a, int b) {
    // Added in the wider type, because two large ints could overflow before the clamp.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

} // namespace

// Prices ---------------------------------------------------------------------------------------

std::optional<float> WeaponData::StandardPrice(int lv) const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) {
        engine::Log::Error("WeaponData: no configuration to price ", weapon_name);
        return std::nullopt;
    }
    // The callers have checked config and, through IsCashOrVoucher, the currency, so whatever is
    // not Voucher here is priced from the other table.
    const bool voucher = config->UpgradeCurrencyType == GameCurrencyType::Voucher;
    const float* price = voucher ? cfg->Standard_Weapon_Price_Voucher_Info.Find(lv) : cfg->Standard_Weapon_Price_Info.Find(lv);
    // A missing level gives no price instead of 0, so the upgrade is refused and not given away.
    if (!price) {
        engine::Log::Error("WeaponData: no standard upgrade price for level ", lv, " of ", weapon_name);
        return std::nullopt;
    }
    return *price;
}

std::optional<int> WeaponData::SpecialRowPrice(int lv) const {
    const auto base = config->Ex_conf ? config->Ex_conf->Get("priceBase") : std::nullopt;
    const auto max = config->Ex_conf ? config->Ex_conf->Get("priceMax") : std::nullopt;
    if (!base || !max) {
        engine::Log::Error("WeaponData: ", weapon_name, " has no priceBase and priceMax for its upgrade price");
        return std::nullopt;
    }
    const float steps = static_cast<float>(config->max_level - 1);
    // With priceBase 100, priceMax 1000 and 10 levels, going from level 1 costs 100 + 1 x 900 / 9
    // = 200 and going from level 9 costs the full 1000. For a row with a single level the divisor
    // is zero; the callers return at the top level first.
    return Truncate(*base + (static_cast<float>(lv) * (*max - *base)) / steps);
}

// Three results to keep apart: nothing when no price can be told, 0 when there is nothing to sell,
// and otherwise the price of going one level up.
std::optional<int> WeaponData::WholeLevelPrice() const {
    if (!config) return std::nullopt;
    if (level >= config->max_level) return 0;
    // Tested before the currency, so these rows show a price even when Upgrade would refuse their
    // currency.
    if (config->wType == WeaponType::Medicine || config->wType == WeaponType::Shield) return SpecialRowPrice(level);
    if (!IsCashOrVoucher(config->UpgradeCurrencyType)) {
        WarnNoUpgradeCurrency(config->UpgradeCurrencyType);
        return 0;
    }
    // The standard tables are read at the level being bought: a weapon at level 3 pays the entry
    // of level 4.
    auto standard = StandardPrice(level + 1);
    if (!standard) return std::nullopt;
    return Truncate(*standard * config->up_price_ratio);
}

std::optional<int> WeaponData::PropertyPrice(UpgradeProperty property) const {
    if (!config) return std::nullopt;
    const PropertyRule& rule = RuleOf(property);
    // The member pointer picks this record's own level of the property, not the whole weapon
    // level.
    const int lv = this->*rule.level;
    if (lv >= config->max_level) return 0;
    // The special rows are priced by their own curve whatever their currency.
    if (rule.has_special_row && config->wType == rule.special_row) return SpecialRowPrice(lv);
    if (!IsCashOrVoucher(config->UpgradeCurrencyType)) {
        WarnNoUpgradeCurrency(config->UpgradeCurrencyType);
        // Only for display: UpgradeOneProperty refuses such a currency before it asks for the
        // price.
        return rule.no_currency_price;
    }
    auto standard = StandardPrice(lv + 1);
    if (!standard) return std::nullopt;
    // A standard price of 1000, a row ratio of 2 and a property factor of 0.25 give 500.
    // Truncation comes once, after both factors, so no fraction is lost in between.
    return Truncate((*standard * config->up_price_ratio) * (*config).*rule.price_factor);
}

// For display these turn an unknown price into 0. A purchase has to use the optional itself, or it
// would take that 0 for a real price.
int WeaponData::UpgradePrice() const { return WholeLevelPrice().value_or(0); }
int WeaponData::UpgradeDamagePrice() const { return PropertyPrice(UpgradeProperty::Damage).value_or(0); }
int WeaponData::UpgradeFrequencyPrice() const { return PropertyPrice(UpgradeProperty::Frequency).value_or(0); }
int WeaponData::UpgradeClipPrice() const { return PropertyPrice(UpgradeProperty::Clip).value_or(0); }
int WeaponData::UpgradeRangePrice() const { return PropertyPrice(UpgradeProperty::Range).value_or(0); }
int WeaponData::UpgradeStretchPrice() const { return PropertyPrice(UpgradeProperty::Stretch).value_or(0); }

// Each part held takes one n-th off; holding them all leaves the full price.
int WeaponData::CrystalUnlockPrice() const {
    if (!config || exist_state != WeaponExistState::Locked) return 0;
    if (config->BuyCurrencyType == GameCurrencyType::Crystal) return 0;
    const GameData* profile = GameData::Instance();
    // Without a profile no part counts as held, so nothing is taken off.
    const int held = profile ? static_cast<int>(profile->GetWeaponFragmentProbs(weapon_name).size()) : 0;
    const int parts = config->combination_count;
    const int price = config->crystal_unlock_price.GetIntVal();
    // With 4 parts, 1 held and a price of 200, this is 3 / 4 x 200 = 150. The parts divide as
    // floats, since integers would give 0. A row without parts skips the branch and with it a
    // division by zero.
    if (held < parts)
        return Truncate((static_cast<float>(parts - held) / static_cast<float>(parts)) * static_cast<float>(price));
    return price;
}

// Ownership ------------------------------------------------------------------------------------

bool WeaponData::Buy() {
    if (!config || exist_state != WeaponExistState::Unlocked) return false;
    const GameCurrencyType type = config->BuyCurrencyType;
    if (!IsCurrency(type)) return false;
    GameData* profile = Profile(weapon_name, "Buy");
    if (!profile) return false;
    // A reference into the profile, so the subtraction below changes the profile's own total.
    // IsCurrency comes first because the returned pointer is followed without a null test.
    GameDataInt& total = *profile->GetCurrencyTotal(type);
    const GameDataInt& price = config->price;
    if (!(total >= price)) return false;

    profile->UploadStatistics(std::string(EventPrefix(type)) + "_Use_Buy_Weapon",
                              {{"WeaponName", config->weapon_name}, {"WeaponPrice", price.GetIntVal()}});
    total = total - price;
    exist_state = WeaponExistState::Owned;
    // Saved last, so that the charge and the ownership are written together.
    profile->SaveData();
    return true;
}

bool WeaponData::CrystalUnlock() {
    if (!config || exist_state != WeaponExistState::Locked) return false;
    if (config->BuyCurrencyType == GameCurrencyType::Crystal) return false;
    // Worked out first, while the weapon is still Locked and its parts are still held: after the
    // changes below it would come out as 0.
    const int price = CrystalUnlockPrice();
    // A price of 0 means there is no offer, not a free weapon.
    if (price <= 0) return false;
    GameData* profile = Profile(weapon_name, "CrystalUnlock");
    if (!profile) return false;
    if (!(profile->total_crystal >= price)) return false;

    profile->total_crystal = profile->total_crystal - price;
    profile->RemoveWeaponFragmentProbs(weapon_name);
    exist_state = WeaponExistState::Owned;
    profile->UploadStatistics("zCrystal_Use_Buy_Weapon", {{"WeaponName", config->weapon_name}, {"WeaponPrice", price}});
    profile->SaveData();
    return true;
}

bool WeaponData::LotteryReward(int is_lottery) {
    if (!config || exist_state == WeaponExistState::Owned) return false;
    GameData* profile = Profile(weapon_name, "LotteryReward");
    if (!profile) return false;
    exist_state = WeaponExistState::Owned;
    profile->UploadStatistics(is_lottery == 1 ? "Lottery_Weapon" : "Coop_Reward_Weapon",
                              {{"WeaponName", config->weapon_name}});
    return true;
}

// Upgrades -------------------------------------------------------------------------------------

bool WeaponData::Upgrade() {
    if (!config || level >= config->max_level) return false;
    const GameCurrencyType type = config->UpgradeCurrencyType;
    if (!IsCashOrVoucher(type)) return false;
    const auto price = WholeLevelPrice();
    if (!price) return false;
    GameData* profile = Profile(weapon_name, "Upgrade");
    if (!profile) return false;
    GameDataInt& total = *profile->GetCurrencyTotal(type);
    if (!(total >= *price)) return false;

    // Every refusal lies above this line. The event reports the level being reached, so it adds
    // one while the level is still the old one.
    profile->UploadStatistics(std::string(EventPrefix(type)) + "_Use_Upgrade_Weapon",
                              {{"WeaponName", config->weapon_name}, {"WeaponLevel", level + 1}, {"WeaponPrice", *price}});
    total = total - *price;
    const int top = config->max_level;
    ++level;
    // A property bought up separately is already at the top and stays there.
    for (int* property : {&damage_level, &frequency_level, &clip_level, &range_level, &stretch_level})
        *property = std::min(*property + 1, top);
    // Has to follow the raised levels, which it reads. For a secondary weapon it also sets the
    // total ammunition to the new clip capacity.
    ResetData();
    if (type == GameCurrencyType::Voucher)
        engine::Log::Info("GameData.Instance.total_voucher:", profile->total_voucher.ToString());
    return true;
}

bool WeaponData::UpgradeOneProperty(UpgradeProperty property) {
    const PropertyRule& rule = RuleOf(property);
    if (!config || this->*rule.level >= config->max_level) return false;
    const GameCurrencyType type = config->UpgradeCurrencyType;
    if (!IsCashOrVoucher(type)) return false;
    const auto price = PropertyPrice(property);
    if (!price) return false;
    GameData* profile = Profile(weapon_name, "Upgrade");
    if (!profile) return false;
    GameDataInt& total = *profile->GetCurrencyTotal(type);
    if (!(total >= *price)) return false;

    int& lv = this->*rule.level;
    profile->UploadStatistics(
        std::string(EventPrefix(type)) + "_Use_Upgrade_Weapon_" + rule.event_suffix,
        {{"WeaponName", config->weapon_name}, {"WeaponLevel", lv + 1}, {"WeaponPrice", *price}});
    total = total - *price;
    ++lv;
    // The derived values are renewed before the save, so the record is consistent when the profile
    // is written.
    ResetData();
    profile->SaveData();
    return true;
}

bool WeaponData::UpgradeDamage() { return UpgradeOneProperty(UpgradeProperty::Damage); }
bool WeaponData::UpgradeFrequency() { return UpgradeOneProperty(UpgradeProperty::Frequency); }
bool WeaponData::UpgradeClip() { return UpgradeOneProperty(UpgradeProperty::Clip); }
bool WeaponData::UpgradeRange() { return UpgradeOneProperty(UpgradeProperty::Range); }
bool WeaponData::UpgradeStretch() { return UpgradeOneProperty(UpgradeProperty::Stretch); }

// Ammunition -----------------------------------------------------------------------------------

bool WeaponData::BuyBulletShop() {
    if (!config || exist_state != WeaponExistState::Owned) return false;
    // A pack that does not fit is refused whole, not cut down: with a limit of 1000, 950 held and
    // a pack of 60, nothing is sold, while a pack of 50 just fits.
    if (static_cast<long long>(total_bullet_count) + config->buy_bullet_count > GameDefine::WEAPON_BULLET_COUNT_LIMIT)
        return false;
    const GameCurrencyType type = config->BulletShopCurrencyType;
    if (!IsCurrency(type)) return false;
    GameData* profile = Profile(weapon_name, "BuyBulletShop");
    if (!profile) return false;
    GameDataInt& total = *profile->GetCurrencyTotal(type);
    const GameDataInt& price = config->bulletShopPrice;
    if (!(total >= price)) return false;

    total = total - price;
    // Only the total grows; the new bullets reach the clip through Reload.
    total_bullet_count = AddCapped(total_bullet_count, config->buy_bullet_count);
    profile->UploadStatistics(std::string(EventPrefix(type)) + "_Use_Buy_Ammo",
                              {{"WeaponName", config->weapon_name},
                               {"AmmoPrice", price.GetIntVal()},
                               {"AmmoNumber", config->buy_bullet_count}});
    profile->SaveData();
    return true;
}

bool WeaponData::EnableBuyButtletInBattlet() const {
    if (!config || exist_state != WeaponExistState::Owned) return false;
    const GameCurrencyType type = config->BulletBattleCurrencyType;
    if (!IsCurrency(type)) return false;
    const GameData* profile = GameData::Instance();
    if (!profile) return false;
    // The same conditions as BuyBulletBattle, tested without paying; a missing profile is not
    // logged here.
    return *profile->GetCurrencyTotal(type) >= config->bulletBattletPrice;
}

bool WeaponData::BuyBulletBattle() {
    if (!config || exist_state != WeaponExistState::Owned) return false;
    const GameCurrencyType type = config->BulletBattleCurrencyType;
    if (!IsCurrency(type)) return false;
    GameData* profile = Profile(weapon_name, "BuyBulletBattle");
    if (!profile) return false;
    GameDataInt& total = *profile->GetCurrencyTotal(type);
    const GameDataInt& price = config->bulletBattletPrice;
    if (!(total >= price)) return false;

    total = total - price;
    // A pack of 30 with a ratio of 1.5 gives 45, and the event below reports this count and not
    // the row's.
    const int count = Truncate(static_cast<float>(config->buy_bullet_count) * config->battle_buttle_count_ratio);
    // No bullet limit here: a pack bought in a mission may take the total past it.
    total_bullet_count = AddCapped(total_bullet_count, count);
    profile->UploadStatistics(
        std::string(EventPrefix(type)) + "_Use_Buy_Ammo",
        {{"WeaponName", config->weapon_name}, {"AmmoPrice", price.GetIntVal()}, {"AmmoNumber", count}});
    return true;
}
