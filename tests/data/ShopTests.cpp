// Purchases, unlocks, upgrades and ammunition packs: each operation charges its own currency,
// sends its event with the exact fields, and saves or not. Every row runs three ways: an exact
// balance (succeeds, leaves 0), a balance one short (refused, nothing changes, no event) and an
// unmet precondition with money to spare (refused the same way).
#include <functional>

#include "data/ShopCurrency.h"
#include "engine/core/Log.h"
#include "tests/data/ShopTestsFixture.h"
#include "tests/support/TestSupport.h"

namespace shop_tests {
namespace {

using Step = std::function<void(ShopFixture&)>;

// One row drives the three tests below. Its steps are stored as functions because they run later,
// on the fixture of the test in progress. Rows are filled by position, so moving or inserting a
// field here shifts the values after it in the row builders.
struct PurchaseCase {
    std::string name;
    Step arrange;            // meets the precondition
    Step break_precondition; // applied after arrange
    std::function<bool(ShopFixture&)> act;
    std::function<int(ShopFixture&)> quote; // the price the record shows beforehand; may be empty
    GameCurrencyType currency;
    int price;
    std::string event; // empty: no event
    // Compared as a whole with the event's data, so an extra or missing field fails just as a
    // wrong value does.
    nlohmann::json fields;
    // Whether the operation saves by itself; rows with false leave that to the code around the
    // purchase.
    bool saves;
    Step check_changed; // after a success
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PurchaseCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

// The names double as keys: SavedEntry looks up the balance in the written save with them, and
// failure messages show them.
const char* SaveKey(GameCurrencyType type) {
    switch (type) {
    case GameCurrencyType::Cash: return "Cash";
    case GameCurrencyType::Voucher: return "Voucher";
    case GameCurrencyType::Crystal: return "Crystal";
    default: return "";
    }
}

// Joins the fixture and the row. A test hands itself to the row's steps as a ShopFixture, and
// through that reference a step reaches the weapons, avatars and skills it works on.
class PurchaseTest : public ShopFixture, public ::testing::WithParamInterface<PurchaseCase> {};

// The order matters: the quote is read while the record is still at its old level, because after
// an upgrade it would already be the price of the next one.
TEST_P(PurchaseTest, ExactBalanceSucceedsAndLeavesZero) {
    const PurchaseCase& c = GetParam();
    c.arrange(*this);
    if (c.quote) {
        EXPECT_EQ(c.quote(*this), c.price);
    }
    // The other two totals are set to 1000 by default, which the loop below relies on to show that
    // no other currency was charged.
    SetTotals(c.currency, c.price);

    ASSERT_TRUE(c.act(*this));
    EXPECT_EQ(Total(c.currency), 0);
    for (auto other : {GameCurrencyType::Cash, GameCurrencyType::Voucher, GameCurrencyType::Crystal}) {
        if (other != c.currency) {
            EXPECT_EQ(Total(other), 1000) << "charged " << SaveKey(other);
        }
    }

    if (c.event.empty()) {
        EXPECT_TRUE(events.empty());
    } else {
        // Stops the test when the count is wrong, since indexing an empty list below would be
        // undefined behaviour.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].action, c.event);
        EXPECT_EQ(events[0].data, c.fields);
    }
    EXPECT_EQ(Saved(), c.saves);
    if (c.saves) {
        EXPECT_EQ(SavedEntry(SaveKey(c.currency)), "0"); // written after the charge
    }
    c.check_changed(*this);
}

TEST_P(PurchaseTest, ShortByOneIsRefused) {
    const PurchaseCase& c = GetParam();
    c.arrange(*this);
    SetTotals(c.currency, c.price - 1);
    // Taken after the balance is set, so the comparison shows the effect of the purchase attempt
    // alone.
    const std::string before = Snapshot();

    EXPECT_FALSE(c.act(*this));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Saved());
}

// The surplus of 1000 rules out the balance as the reason for the refusal. The break step runs
// after arrange because it overwrites state set there, such as Unlocked with Locked.
TEST_P(PurchaseTest, UnmetPreconditionIsRefused) {
    const PurchaseCase& c = GetParam();
    c.arrange(*this);
    c.break_precondition(*this);
    SetTotals(c.currency, c.price + 1000);
    const std::string before = Snapshot();

    EXPECT_FALSE(c.act(*this));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Saved());
}

// GoogleTest accepts letters, digits and underscores in these names and wants them unique within
// one instantiation, so a new row needs a name of its own.
std::string CaseName(const ::testing::TestParamInfo<PurchaseCase>& info) { return info.param.name; }

// Rows ------------------------------------------------------------------------------------------

Step SetWeaponState(const char* weapon, WeaponExistState state) {
    // The lambda copies the pointer, not the text, and runs after this function has returned. The
    // name must therefore be a string literal or something else that lives as long as the rows.
    return [=](ShopFixture& f) { f.Weapon(weapon).exist_state = state; };
}

// For rows whose fixture state already fits. An empty Step would not do: arrange is called without
// a check, unlike quote, and calling an empty std::function throws.
Step Nothing() {
    return [](ShopFixture&) {};
}

// A weapon is bought from Unlocked. The quote is left empty, so the price is checked through the
// exact balance and through WeaponPrice in the event.
PurchaseCase WeaponBuy(const char* weapon, GameCurrencyType currency, int price) {
    return {std::string("Buy_") + weapon,
            SetWeaponState(weapon, WeaponExistState::Unlocked),
            SetWeaponState(weapon, WeaponExistState::Locked),
            [=](ShopFixture& f) { return f.Weapon(weapon).Buy(); },
            nullptr,
            currency,
            price,
            std::string(shop_currency::EventPrefix(currency)) + "_Use_Buy_Weapon",
            {{"WeaponName", weapon}, {"WeaponPrice", price}},
            true,
            [=](ShopFixture& f) { EXPECT_EQ(f.Weapon(weapon).exist_state, WeaponExistState::Owned); }};
}

// One property of a weapon: the level it raises, the upgrade and the price shown.
struct PropertyOp {
    const char* suffix;
    // Pointers to members let one row builder set the level, run the upgrade and ask the price
    // without a switch over the property. All three must belong to the same property.
    int WeaponData::*level;
    bool (WeaponData::*upgrade)();
    int (WeaponData::*price)() const;
};

// Takes one property from level 1 to 2. The break step puts just this property at the top, so the
// refusal depends on its own level and not on the weapon's. The event carries the level after the
// upgrade.
PurchaseCase PropertyUpgrade(const char* weapon, PropertyOp op, int price) {
    return {std::string("Upgrade") + op.suffix + "_" + weapon,
            Nothing(),
            [=](ShopFixture& f) { f.Weapon(weapon).*op.level = kTop; },
            [=](ShopFixture& f) { return (f.Weapon(weapon).*op.upgrade)(); },
            [=](ShopFixture& f) { return (f.Weapon(weapon).*op.price)(); },
            GameCurrencyType::Cash,
            price,
            std::string("Gold_Use_Upgrade_Weapon_") + op.suffix,
            {{"WeaponName", weapon}, {"WeaponLevel", 2}, {"WeaponPrice", price}},
            true,
            [=](ShopFixture& f) {
                WeaponData& w = f.Weapon(weapon);
                EXPECT_EQ(w.*op.level, 2);
                EXPECT_EQ(w.level, 1); // the whole level stays
                int raised = w.damage_level + w.frequency_level + w.clip_level + w.range_level + w.stretch_level;
                // Five properties start at 1, so the sum goes from 5 to 6 when a single one rises;
                // 10 would mean that the upgrade moved them all.
                EXPECT_EQ(raised, 6) << "only one property moves";
            }};
}

// Raises the level and the five properties for one payment, and does not save. The last step
// expects a clip of 40 whatever weapon is passed in, so a new row needs a weapon with the same
// clip curve.
PurchaseCase WholeLevelUpgrade(const char* weapon, GameCurrencyType currency, int price) {
    return {std::string("Upgrade_") + weapon,
            Nothing(),
            [=](ShopFixture& f) { f.Weapon(weapon).level = kTop; },
            [=](ShopFixture& f) { return f.Weapon(weapon).Upgrade(); },
            [=](ShopFixture& f) { return f.Weapon(weapon).UpgradePrice(); },
            currency,
            price,
            std::string(shop_currency::EventPrefix(currency)) + "_Use_Upgrade_Weapon",
            {{"WeaponName", weapon}, {"WeaponLevel", 2}, {"WeaponPrice", price}},
            false,
            [=](ShopFixture& f) {
                WeaponData& w = f.Weapon(weapon);
                for (int lv : {w.level, w.damage_level, w.frequency_level, w.clip_level, w.range_level, w.stretch_level})
                    EXPECT_EQ(lv, 2);
                EXPECT_EQ(w.clip_capacity, 40); // recomputed: 30 + 1 x 40 / 4
            }};
}

// The AK47 rows price these five differently, at 150, 120, 75, 300 and 180, so an upgrade that
// charged another property's price would be noticed.
const PropertyOp kDamage{"Damage", &WeaponData::damage_level, &WeaponData::UpgradeDamage,
                         &WeaponData::UpgradeDamagePrice};
const PropertyOp kFrequency{"Frequency", &WeaponData::frequency_level, &WeaponData::UpgradeFrequency,
                            &WeaponData::UpgradeFrequencyPrice};
const PropertyOp kClip{"Clip", &WeaponData::clip_level, &WeaponData::UpgradeClip, &WeaponData::UpgradeClipPrice};
const PropertyOp kRange{"Range", &WeaponData::range_level, &WeaponData::UpgradeRange, &WeaponData::UpgradeRangePrice};
const PropertyOp kStretch{"Stretch", &WeaponData::stretch_level, &WeaponData::UpgradeStretch,
                          &WeaponData::UpgradeStretchPrice};

std::vector<PurchaseCase> WeaponCases() {
    std::vector<PurchaseCase> cases = {
        WeaponBuy("AK47", GameCurrencyType::Cash, 500),
        WeaponBuy("Laser", GameCurrencyType::Voucher, 40),
        WeaponBuy("Gatling", GameCurrencyType::Crystal, 12),
        // Two of four parts held (three of one, one of another): half the crystal price.
        {"CrystalUnlock_AK47",
         [](ShopFixture& f) {
             // A crystal unlock needs a Locked weapon. A part counts once however many are held,
             // so these make two of four: 150 x 2 / 4 = 75. The Laser part must neither lower the
             // price nor be used up.
             f.Weapon("AK47").exist_state = WeaponExistState::Locked;
             f.Hold("AK47_part1", 3);
             f.Hold("AK47_part3", 1);
             f.Hold("Laser_part1", 1);
         },
         SetWeaponState("AK47", WeaponExistState::Unlocked),
         [](ShopFixture& f) { return f.Weapon("AK47").CrystalUnlock(); },
         [](ShopFixture& f) { return f.Weapon("AK47").CrystalUnlockPrice(); },
         GameCurrencyType::Crystal,
         75,
         "zCrystal_Use_Buy_Weapon",
         {{"WeaponName", "AK47"}, {"WeaponPrice", 75}},
         true,
         [](ShopFixture& f) {
             EXPECT_EQ(f.Weapon("AK47").exist_state, WeaponExistState::Owned);
             // The unlock uses up the weapon's own parts, spare copies included.
             EXPECT_TRUE(f.profile->GetWeaponFragmentProbs("AK47").empty());
             EXPECT_EQ(f.profile->GetWeaponFragmentProbs("Laser").size(), 1u); // another weapon's part stays
         }},
        WholeLevelUpgrade("AK47", GameCurrencyType::Cash, 150),      // 100 x 1.5
        WholeLevelUpgrade("Baseball", GameCurrencyType::Voucher, 15), // 10 x 1.5
        PropertyUpgrade("AK47", kDamage, 150),                        // 100 x 1.5 x 1.0
        PropertyUpgrade("AK47", kFrequency, 120),                     // x 0.8
        PropertyUpgrade("AK47", kClip, 75),                           // x 0.5
        PropertyUpgrade("AK47", kRange, 300),                         // x 2
        PropertyUpgrade("AK47", kStretch, 180),                       // x 1.2
        PropertyUpgrade("Medicine", kDamage, 200),                    // 100 + 1 x 400 / 4
        PropertyUpgrade("Shield", kClip, 50),                         // 40 + 1 x 40 / 4
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Weapons, PurchaseTest, ::testing::ValuesIn(WeaponCases()), CaseName);

// Both kinds of pack need an Owned weapon; in_mission picks the method. The bullets argument is
// what arrives, not the pack size in the row. The weapons used here start with 120 bullets, so 60
// more make 180.
PurchaseCase AmmoPack(const char* name, const char* weapon, bool in_mission, GameCurrencyType currency, int price,
                      int bullets, bool saves) {
    return {name,
            SetWeaponState(weapon, WeaponExistState::Owned),
            SetWeaponState(weapon, WeaponExistState::Unlocked),
            [=](ShopFixture& f) { return in_mission ? f.Weapon(weapon).BuyBulletBattle() : f.Weapon(weapon).BuyBulletShop(); },
            nullptr,
            currency,
            price,
            std::string(shop_currency::EventPrefix(currency)) + "_Use_Buy_Ammo",
            {{"WeaponName", weapon}, {"AmmoPrice", price}, {"AmmoNumber", bullets}},
            saves,
            [=](ShopFixture& f) { EXPECT_EQ(f.Weapon(weapon).total_bullet_count, 120 + bullets); }};
}

// The names say Shop or Mission because AK47 occurs in both, and two rows of one instantiation may
// not share a name.
INSTANTIATE_TEST_SUITE_P(
    Ammunition, PurchaseTest,
    ::testing::Values(AmmoPack("Shop_AK47", "AK47", false, GameCurrencyType::Voucher, 30, 60, true),
                      AmmoPack("Shop_Laser", "Laser", false, GameCurrencyType::Cash, 25, 30, true),
                      // 60 x 0.5; the mission's end saves, not the pack.
                      AmmoPack("Mission_AK47", "AK47", true, GameCurrencyType::Crystal, 3, 30, false)),
    CaseName);

// Avatars ---------------------------------------------------------------------------------------

struct AvatarPropertyOp {
    const char* suffix;
    // As in PropertyOp, the three pointers have to name the same property; a mixed set would raise
    // one level and check another.
    int AvatarData::*level;
    bool (AvatarData::*upgrade)();
    int (AvatarData::*price)() const;
};

// Event and field names are compared exactly, so their spelling has to stay as the shop sends it.
// The fields differ from those of the weapon events: Level and Price, without a prefix.
PurchaseCase AvatarProperty(AvatarPropertyOp op, int price) {
    return {std::string("Upgrade") + op.suffix + "_Doctor",
            Nothing(),
            [=](ShopFixture& f) { f.Avatar(AvatarType::Doctor).*op.level = kTop; },
            [=](ShopFixture& f) { return (f.Avatar(AvatarType::Doctor).*op.upgrade)(); },
            [=](ShopFixture& f) { return (f.Avatar(AvatarType::Doctor).*op.price)(); },
            GameCurrencyType::Voucher,
            price,
            std::string("Vouchers_Use_Upgrade_Avartar_") + op.suffix,
            {{"AvartarName", "Doctor"}, {"Level", 2}, {"Price", price}},
            true,
            [=](ShopFixture& f) {
                AvatarData& a = f.Avatar(AvatarType::Doctor);
                EXPECT_EQ(a.*op.level, 2);
                EXPECT_EQ(a.level, 1);
                EXPECT_EQ(a.cur_hp, a.hp_capacity); // recomputed at full hp
                // Worth adds up the prices of bought levels and is 0 with the properties at level
                // 1, so after one upgrade it equals the price just paid, 50 for hp.
                EXPECT_EQ(a.avatar_worth, price);
            }};
}

Step SetAvatarState(AvatarType type, AvatarExistState state) {
    return [=](ShopFixture& f) { f.Avatar(type).exist_state = state; };
}

// At level 1 the power term is 0, so ParaA drops out and a property costs ParaB x factor. The
// state rows break their precondition in different ways: a voucher avatar still Locked, a cash
// avatar already Owned, and a crystal unlock of an avatar that is no longer Locked.
INSTANTIATE_TEST_SUITE_P(
    Avatars, PurchaseTest,
    ::testing::Values(
        // Property prices: (ParaB + ParaA x 0^2) x factor at level 1.
        AvatarProperty({"Hp", &AvatarData::hp_level, &AvatarData::UpgradeHp, &AvatarData::UpgradeHpPrice}, 50),
        AvatarProperty({"Damage", &AvatarData::damage_level, &AvatarData::UpgradeDamage,
                        &AvatarData::UpgradeDamagePrice},
                       60),
        AvatarProperty({"Armor", &AvatarData::armor_level, &AvatarData::UpgradeArmor, &AvatarData::UpgradeArmorPrice},
                       30),
        PurchaseCase{"Buy_VoucherAvatar",
                     Nothing(),
                     SetAvatarState(AvatarType::Doctor, AvatarExistState::Locked),
                     [](ShopFixture& f) { return f.Avatar(AvatarType::Doctor).Buy(); },
                     nullptr,
                     GameCurrencyType::Voucher,
                     300,
                     "Vouchers_Use_Buy_Avartar",
                     {{"AvartarName", "Doctor"}, {"AvartarPrice", 300}},
                     true,
                     [](ShopFixture& f) { EXPECT_EQ(f.Avatar(AvatarType::Doctor).exist_state, AvatarExistState::Owned); }},
        // A cash avatar is bought without a statistics event.
        PurchaseCase{"Buy_CashAvatar",
                     Nothing(),
                     SetAvatarState(AvatarType::Swat, AvatarExistState::Owned),
                     [](ShopFixture& f) { return f.Avatar(AvatarType::Swat).Buy(); },
                     nullptr,
                     GameCurrencyType::Cash,
                     800,
                     "",
                     nullptr,
                     true,
                     [](ShopFixture& f) { EXPECT_EQ(f.Avatar(AvatarType::Swat).exist_state, AvatarExistState::Owned); }},
        // The event carries the ordinary price, not the crystals paid.
        PurchaseCase{"CrystalUnlock_Swat",
                     SetAvatarState(AvatarType::Swat, AvatarExistState::Locked),
                     SetAvatarState(AvatarType::Swat, AvatarExistState::Unlocked),
                     [](ShopFixture& f) { return f.Avatar(AvatarType::Swat).CrystalUnlock(); },
                     nullptr,
                     GameCurrencyType::Crystal,
                     60,
                     "zCrystal_Use_Buy_Avartar",
                     {{"AvartarName", "Swat"}, {"AvartarPrice", 800}},
                     true,
                     [](ShopFixture& f) { EXPECT_EQ(f.Avatar(AvatarType::Swat).exist_state, AvatarExistState::Owned); }},
        // The avatar level raises hp and damage with it, not armour, and leaves saving to later.
        PurchaseCase{"UpgradeLevel_Doctor",
                     Nothing(),
                     [](ShopFixture& f) { f.Avatar(AvatarType::Doctor).level = kTop; },
                     [](ShopFixture& f) { return f.Avatar(AvatarType::Doctor).Upgrade(); },
                     [](ShopFixture& f) { return f.Avatar(AvatarType::Doctor).UpgradePrice(); },
                     GameCurrencyType::Voucher,
                     140,
                     "Vouchers_Use_Upgrade_Avartar",
                     {{"AvartarName", "Doctor"}, {"AvartarLevel", 2}, {"AvartarPrice", 140}},
                     false,
                     [](ShopFixture& f) {
                         AvatarData& a = f.Avatar(AvatarType::Doctor);
                         EXPECT_EQ(a.level, 2);
                         // The single payment of 140 covers this rise and the one in damage;
                         // neither is charged separately.
                         EXPECT_EQ(a.hp_level, 2);
                         EXPECT_EQ(a.damage_level, 2);
                         EXPECT_EQ(a.armor_level, 1);
                         EXPECT_FLOAT_EQ(a.move_speed, 3.5f); // recomputed at level 2
                     }}),
    CaseName);

// Skills ----------------------------------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Skills, PurchaseTest,
    ::testing::Values(PurchaseCase{"Upgrade_Whirlwind",
                                   Nothing(),
                                   [](ShopFixture& f) { f.Skill("Whirlwind").level = kTop; },
                                   [](ShopFixture& f) { return f.Skill("Whirlwind").Upgrade(); },
                                   [](ShopFixture& f) { return f.Skill("Whirlwind").UpgradePrice(); },
                                   GameCurrencyType::Voucher,
                                   50, // (25 + 5 x 0^2) x 2
                                   "Vouchers_Use_Upgrade_Skill",
                                   {{"SkillName", "Whirlwind"}, {"Level", 2}, {"Price", 50}},
                                   true,
                                   [](ShopFixture& f) {
                                       EXPECT_EQ(f.Skill("Whirlwind").level, 2);
                                       // This interval belongs to level 2, so Upgrade has to
                                       // recompute the values after raising the level.
                                       EXPECT_FLOAT_EQ(f.Skill("Whirlwind").cd_interval, 18.0f);
                                   }}),
    CaseName);

// Weapon prices and the rules around the purchases -----------------------------------------------

using WeaponShopTest = ShopFixture;

// Zero is how a price method reports that nothing is left to buy. An upgrade must not read it as
// free: with 100000 in cash the six calls are refused and the total stays the same.
TEST_F(WeaponShopTest, AtTheTopEveryPriceIsZeroAndEveryUpgradeRefuses) {
    WeaponData& w = Weapon("AK47");
    w.level = w.damage_level = w.frequency_level = w.clip_level = w.range_level = w.stretch_level = kTop;
    SetTotals(GameCurrencyType::Cash, 100000);
    EXPECT_EQ(w.UpgradePrice(), 0);
    EXPECT_EQ(w.UpgradeDamagePrice(), 0);
    EXPECT_EQ(w.UpgradeFrequencyPrice(), 0);
    EXPECT_EQ(w.UpgradeClipPrice(), 0);
    EXPECT_EQ(w.UpgradeRangePrice(), 0);
    EXPECT_EQ(w.UpgradeStretchPrice(), 0);
    EXPECT_FALSE(w.Upgrade());
    EXPECT_FALSE(w.UpgradeDamage());
    EXPECT_FALSE(w.UpgradeFrequency());
    EXPECT_FALSE(w.UpgradeClip());
    EXPECT_FALSE(w.UpgradeRange());
    EXPECT_FALSE(w.UpgradeStretch());
    EXPECT_EQ(Total(GameCurrencyType::Cash), 100000);
}

// An upgrade is priced by the level it leads to, and by the level of the thing upgraded: weapon
// level 3 asks for P(4), while range level 4 asks for P(5) on the same weapon. Medicine follows
// its own line instead of the standard table.
TEST_F(WeaponShopTest, PricesFollowTheNextLevelOfTheStandardTable) {
    WeaponData& w = Weapon("AK47");
    w.level = 3;
    w.range_level = 4;
    EXPECT_EQ(w.UpgradePrice(), 300);      // P(4) = 200 x 1.5
    EXPECT_EQ(w.UpgradeRangePrice(), 780); // P(5) = 260 x 1.5 x 2
    Weapon("Medicine").level = 3;
    EXPECT_EQ(Weapon("Medicine").UpgradePrice(), 400); // 100 + 3 x 400 / 4
}

// Crystal is not accepted for upgrades, so the row cannot be priced. The frequency price then
// comes back as 9999 and the other three asked for here as 0; neither number is a real offer.
TEST_F(WeaponShopTest, ARowWithoutUpgradeCurrencyShowsItsWarningPriceAndRefuses) {
    Row("AK47").UpgradeCurrencyType = GameCurrencyType::Crystal;
    engine::LogCapture log;
    WeaponData& w = Weapon("AK47");
    EXPECT_EQ(w.UpgradePrice(), 0);
    EXPECT_EQ(w.UpgradeDamagePrice(), 0);
    EXPECT_EQ(w.UpgradeFrequencyPrice(), 9999);
    EXPECT_EQ(w.UpgradeClipPrice(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UpgradeCurrencyType:Crystal"));

    // All three totals hold 100000, well above 9999, so the upgrades are refused for the currency
    // and not for lack of money.
    SetTotals(GameCurrencyType::Crystal, 100000, 100000);
    const std::string before = Snapshot();
    EXPECT_FALSE(w.Upgrade());
    EXPECT_FALSE(w.UpgradeDamage());
    EXPECT_FALSE(w.UpgradeFrequency());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(events.empty());

    // The special rows are priced before the currency is looked at.
    Row("Medicine").UpgradeCurrencyType = GameCurrencyType::None;
    EXPECT_EQ(Weapon("Medicine").UpgradeDamagePrice(), 200);
}

TEST_F(WeaponShopTest, AMissingStandardPriceIsLoggedAndTheUpgradeRefused) {
    // Named, so that it stays alive for both calls that meet the missing price; an unnamed
    // temporary would end with its own statement.
    testing_support::ExpectLogError logged_error("WeaponData: no standard upgrade price for level");
    config->Standard_Weapon_Price_Info.Clear();
    SetTotals(GameCurrencyType::Cash, 100000);
    engine::LogCapture log;
    // A missing price gives the same 0 as a weapon at the top, so the log is what tells the two
    // apart. Its message names level 2, the one being bought, not the current level 1.
    EXPECT_EQ(Weapon("AK47").UpgradeDamagePrice(), 0);
    EXPECT_FALSE(Weapon("AK47").UpgradeDamage()); // not free
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no standard upgrade price for level 2 of AK47"));
    EXPECT_EQ(Total(GameCurrencyType::Cash), 100000);
}

// Properties go up by one from where they stand and are not set to the weapon's new level:
// frequency goes from 1 to 2 while the level goes to 3. A property at the top is skipped without
// blocking the upgrade.
TEST_F(WeaponShopTest, TheWholeLevelUpgradeKeepsPropertiesAtTheTop) {
    WeaponData& w = Weapon("AK47");
    w.level = 2;
    w.damage_level = kTop;
    SetTotals(GameCurrencyType::Cash, 100000);
    ASSERT_TRUE(w.Upgrade());
    EXPECT_EQ(w.level, 3);
    EXPECT_EQ(w.damage_level, kTop);
    EXPECT_EQ(w.frequency_level, 2);
}

TEST_F(WeaponShopTest, TheVoucherWholeLevelUpgradeLogsTheNewTotal) {
    SetTotals(GameCurrencyType::Voucher, 40);
    engine::LogCapture log;
    ASSERT_TRUE(Weapon("Baseball").Upgrade());
    // 40 - 15 = 25, so the line is logged after the charge.
    EXPECT_TRUE(log.Contains("GameData.Instance.total_voucher:25"));
}

TEST_F(WeaponShopTest, AFrequencyUpgradeChangesTheIntervalButNotTheDamage) {
    WeaponData& w = Weapon("AK47");
    // Copied first, because the upgrade rewrites both values in place. Damage takes its interval
    // from the damage level, so it has to come out unchanged.
    const float damage = w.damage_val;
    const float interval = w.frequency_val;
    SetTotals(GameCurrencyType::Cash, 1000);
    ASSERT_TRUE(w.UpgradeFrequency());
    EXPECT_EQ(w.damage_val, damage);
    EXPECT_FLOAT_EQ(w.frequency_val, 0.4f);
    // Guards against an interval that was 0.4 from the start, which would let the check above pass
    // without any change.
    EXPECT_NE(w.frequency_val, interval);
}

// The price is the full price x missing parts / all parts, cut to a whole number: 150 x 3 / 4 =
// 112.5 gives 112. With no part missing the formula would reach 0, which stands for no offer, so a
// complete set goes back to 150.
TEST_F(WeaponShopTest, CrystalUnlockPriceTakesOneNthPerPartHeld) {
    WeaponData& w = Weapon("AK47");
    w.exist_state = WeaponExistState::Locked;
    EXPECT_EQ(w.CrystalUnlockPrice(), 150); // no part held
    Hold("AK47_part2", 5);                  // counts are not added
    EXPECT_EQ(w.CrystalUnlockPrice(), 112); // 3/4 x 150, truncated
    for (int part = 1; part <= 4; ++part) Hold("AK47_part" + std::to_string(part), 1);
    EXPECT_EQ(w.CrystalUnlockPrice(), 150); // a complete set leaves the full price

    // Past Locked the crystal way is closed, and the price is 0 although the parts are still held.
    w.exist_state = WeaponExistState::Unlocked;
    EXPECT_EQ(w.CrystalUnlockPrice(), 0);
    w.exist_state = WeaponExistState::Owned;
    EXPECT_EQ(w.CrystalUnlockPrice(), 0);

    Weapon("Gatling").exist_state = WeaponExistState::Locked; // bought with crystals anyway
    EXPECT_EQ(Weapon("Gatling").CrystalUnlockPrice(), 0);
    SetTotals(GameCurrencyType::Crystal, 1000);
    EXPECT_FALSE(Weapon("Gatling").CrystalUnlock());
}

// A zero price closes the crystal unlock instead of making it free, even for a Locked weapon and a
// full purse.
TEST_F(WeaponShopTest, ACrystalUnlockWithAZeroPriceRefuses) {
    Row("AK47").crystal_unlock_price = GameDataInt(0);
    Weapon("AK47").exist_state = WeaponExistState::Locked;
    SetTotals(GameCurrencyType::Crystal, 1000);
    EXPECT_FALSE(Weapon("AK47").CrystalUnlock());
    EXPECT_EQ(Weapon("AK47").exist_state, WeaponExistState::Locked);
    EXPECT_TRUE(events.empty());
}

TEST_F(WeaponShopTest, ABuyCurrencyOfNoneRefusesEveryPurchase) {
    Row("AK47").BuyCurrencyType = GameCurrencyType::None;
    Row("AK47").BulletShopCurrencyType = GameCurrencyType::None;
    Row("AK47").BulletBattleCurrencyType = GameCurrencyType::None;
    SetTotals(GameCurrencyType::Cash, 100000, 100000);
    EXPECT_FALSE(Weapon("AK47").Buy());
    // Ammunition is sold for Owned weapons, so this leaves the missing currency as the sole reason
    // for the refusals below.
    Weapon("AK47").exist_state = WeaponExistState::Owned;
    EXPECT_FALSE(Weapon("AK47").BuyBulletShop());
    EXPECT_FALSE(Weapon("AK47").EnableBuyButtletInBattlet());
    EXPECT_FALSE(Weapon("AK47").BuyBulletBattle());
    EXPECT_TRUE(events.empty());
}

// Of the flags tried, 1 is reported as a lottery prize, 0 and 2 as a coop reward. A prize can be
// given from Locked as well as from Unlocked, so the weapon need not be unlocked first.
TEST_F(WeaponShopTest, LotteryAndCoopPrizesAreFreeAndLeaveSavingToTheCaller) {
    struct Prize {
        int is_lottery;
        WeaponExistState from;
        const char* event;
    };
    for (const Prize& row : {Prize{1, WeaponExistState::Locked, "Lottery_Weapon"},
                             Prize{0, WeaponExistState::Unlocked, "Coop_Reward_Weapon"},
                             Prize{2, WeaponExistState::Locked, "Coop_Reward_Weapon"}}) {
        SCOPED_TRACE(row.is_lottery);
        events.clear();
        SetTotals(GameCurrencyType::Cash, 7, 7);
        // The round before left the Laser Owned, which LotteryReward refuses, so the state is set
        // anew.
        Weapon("Laser").exist_state = row.from;
        ASSERT_TRUE(Weapon("Laser").LotteryReward(row.is_lottery));
        EXPECT_EQ(Weapon("Laser").exist_state, WeaponExistState::Owned);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].action, row.event);
        EXPECT_EQ(events[0].data, (nlohmann::json{{"WeaponName", "Laser"}}));
        // Each of the three totals was set to 7, so a charge in one of them would lower the sum.
        EXPECT_EQ(Total(GameCurrencyType::Cash) + Total(GameCurrencyType::Voucher) + Total(GameCurrencyType::Crystal), 21);
    }
    EXPECT_FALSE(Saved());

    events.clear();
    EXPECT_FALSE(Weapon("Laser").LotteryReward(1)); // already Owned
    EXPECT_TRUE(events.empty());
}

// Ammunition limits ------------------------------------------------------------------------------

using AmmunitionTest = ShopFixture;

// The shop refuses the whole pack: 9980 + 30 = 10010 is over 9999. AddBullet clamps in that case,
// but clamping here would charge for bullets that are then cut off.
TEST_F(AmmunitionTest, AShopPackThatWouldPassTheLimitIsRefusedWithoutCharging) {
    WeaponData& w = Weapon("Laser"); // packs of 30
    w.exist_state = WeaponExistState::Owned;
    SetTotals(GameCurrencyType::Cash, 1000);
    w.total_bullet_count = 9980;
    EXPECT_FALSE(w.BuyBulletShop());
    EXPECT_EQ(w.total_bullet_count, 9980);
    EXPECT_EQ(Total(GameCurrencyType::Cash), 1000);
    EXPECT_TRUE(events.empty());

    w.total_bullet_count = 9969; // exactly to the limit is allowed
    EXPECT_TRUE(w.BuyBulletShop());
    EXPECT_EQ(w.total_bullet_count, 9999);
}

// The limit of the shop does not hold here: 9990 + 12 = 10002 is kept. AmmoNumber reports the 12
// bullets delivered, not the 12.5 of the calculation.
TEST_F(AmmunitionTest, AMissionPackIsTruncatedAndMayPassTheLimit) {
    WeaponData& w = Weapon("AK47");
    w.exist_state = WeaponExistState::Owned;
    Row("AK47").buy_bullet_count = 25; // x 0.5 = 12.5
    w.total_bullet_count = 9990;
    SetTotals(GameCurrencyType::Crystal, 10);
    ASSERT_TRUE(w.BuyBulletBattle());
    EXPECT_EQ(w.total_bullet_count, 10002);
    EXPECT_EQ(events.at(0).data.at("AmmoNumber"), 12);
}

TEST_F(AmmunitionTest, TheMissionButtonAsksForAnOwnedWeaponAndItsPrice) {
    WeaponData& w = Weapon("AK47"); // 3 crystals a pack
    // The exact price is there from the start, so the first refusal comes from the state alone,
    // and the last one, with 2 crystals, from the balance alone.
    SetTotals(GameCurrencyType::Crystal, 3);
    EXPECT_FALSE(w.EnableBuyButtletInBattlet()); // not Owned
    w.exist_state = WeaponExistState::Owned;
    EXPECT_TRUE(w.EnableBuyButtletInBattlet());
    SetTotals(GameCurrencyType::Crystal, 2);
    EXPECT_FALSE(w.EnableBuyButtletInBattlet());
}

// Avatar and skill rules ---------------------------------------------------------------------------

using AvatarShopTest = ShopFixture;

TEST_F(AvatarShopTest, ACrystalUnlockWithoutACrystalPriceRefuses) {
    Avatar(AvatarType::Doctor).exist_state = AvatarExistState::Locked; // its crystal price is 0
    SetTotals(GameCurrencyType::Crystal, 1000);
    EXPECT_FALSE(Avatar(AvatarType::Doctor).CrystalUnlock());
    EXPECT_EQ(Avatar(AvatarType::Doctor).exist_state, AvatarExistState::Locked);
    EXPECT_TRUE(events.empty());
}

TEST_F(AvatarShopTest, TheAvatarLevelKeepsHpAndDamageAtTheTop) {
    AvatarData& a = Avatar(AvatarType::Doctor);
    a.hp_level = kTop;
    SetTotals(GameCurrencyType::Voucher, 1000);
    ASSERT_TRUE(a.Upgrade());
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(a.hp_level, kTop);
    EXPECT_EQ(a.damage_level, 2);
}

// AddExp returns whether the threshold was reached, not whether the level rose. 60 + 50 = 110
// passes 100, the remaining 10 are kept and the upgrade takes the 140 vouchers. Then 10 + 90
// reaches 100 with no vouchers left: the points are spent although the level stays.
TEST_F(AvatarShopTest, ExperienceBuysTheNextLevelOnceItIsReached) {
    AvatarData& a = Avatar(AvatarType::Doctor);
    a.next_level_exp = GameDataInt(100);
    SetTotals(GameCurrencyType::Voucher, 140);
    EXPECT_FALSE(a.AddExp(60));
    EXPECT_EQ(a.cur_exp.GetIntVal(), 60);
    EXPECT_EQ(a.level, 1);

    EXPECT_TRUE(a.AddExp(50));
    EXPECT_EQ(a.cur_exp.GetIntVal(), 10);
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(Total(GameCurrencyType::Voucher), 0);

    // Reached again but unpaid: still true, the level stays.
    EXPECT_TRUE(a.AddExp(90));
    EXPECT_EQ(a.cur_exp.GetIntVal(), 0);
    EXPECT_EQ(a.level, 2);

    // At the top no experience is gathered, so the 500 points leave cur_exp at 0.
    a.level = kTop;
    EXPECT_FALSE(a.AddExp(500));
    EXPECT_EQ(a.cur_exp.GetIntVal(), 0);
}

// Hp, damage and armor are held to their own top, whatever the avatar's level. A refusal at the
// top takes no vouchers and sends no event.
TEST_F(AvatarShopTest, AtTheTopEveryAvatarPropertyAndTheSkillRefuse) {
    AvatarData& a = Avatar(AvatarType::Doctor);
    a.hp_level = a.damage_level = a.armor_level = kTop;
    Skill("Whirlwind").level = kTop;
    SetTotals(GameCurrencyType::Voucher, 100000);
    EXPECT_FALSE(a.UpgradeHp());
    EXPECT_FALSE(a.UpgradeDamage());
    EXPECT_FALSE(a.UpgradeArmor());
    EXPECT_FALSE(Skill("Whirlwind").Upgrade());
    EXPECT_EQ(Total(GameCurrencyType::Voucher), 100000);
    EXPECT_TRUE(events.empty());
}

TEST_F(AvatarShopTest, ASkillUnlockTakesOnlyALockedSkillAndSaves) {
    SkillData& s = Skill("Whirlwind"); // Owned
    EXPECT_FALSE(s.Unlock());
    // Checked before the successful unlock, so that the later Saved() can be put down to that
    // unlock and not to the refused one.
    EXPECT_FALSE(Saved());
    s.exist_state = SkillExistState::Locked;
    EXPECT_TRUE(s.Unlock());
    EXPECT_EQ(s.exist_state, SkillExistState::Unlocked);
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace shop_tests
