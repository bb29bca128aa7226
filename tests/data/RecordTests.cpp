// The progression records: level curves, next values, ammunition, hp and worth, prices.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/SkillData.h"
#include "data/WeaponData.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace {

// A configuration object with only the shared curves the records read.
class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        cfg = world.CreateObject("GameConfig")->AddComponent<GameConfig>();
        cfg->Load_finished = true; // the rows this fixture adds are the whole configuration
        // Standard dps rises by 10 a level: 100 at level 1, 130 at level 4, 190 at level 10. The
        // keys end at Rifle's max_level, so a test that wants a missing level has to clear the
        // table.
        for (int level = 1; level <= 10; ++level)
            cfg->Standard_Weapon_Dps_Info.Set(level, 100.0f + 10.0f * static_cast<float>(level - 1));
        // Coefficients of the quadratic hp term. At level 2 it is 8 + 6 + 5 = 19, which Soldier's
        // hp_ratio doubles to 38, so a base of 100 becomes 138.
        cfg->Avatar_Hp_Up_Info = {2, 3, 5};
        // The price curves hold ParaA, ParaB and ParaK in that order. At level 3 the hp price is
        // (100 + 10 x 2^2) x 1.5 = 210. Changing a number here also moves the worth sums expected
        // further down.
        cfg->Avatar_Up_Hp_Price_Info = {10, 100, 2};
        cfg->Avatar_Up_Damage_Price_Info = {5, 50, 1};
        cfg->Avatar_Up_Armor_Price_Info = {0, 200, 1};
        cfg->Avatar_Up_Price_Info = {4, 40, 1};
        // The exponent gives a fractional price: at level 3 it is (100 + 20 x 2^1.5) x 2 = 313.14,
        // expected as 313.
        cfg->Skill_Up_Price_Info = {20, 100, 1.5f};
    }

    // Builds a new row on each call, so a test can turn its rifle into a medicine, a secondary or
    // an endless weapon without touching another record's row. The pairs are the value at level 1
    // and the value at max_level.
    static std::shared_ptr<WeaponConfig> Rifle() {
        auto row = std::make_shared<WeaponConfig>();
        row->weapon_name = "AK47";
        row->wType = WeaponType::AssaultRifle;
        row->max_level = 10;
        row->damage_ratio = 1.5f;
        row->frequency_conf = {0.5f, 0.2f};
        row->stretch_max = {10, 5};
        row->clip_conf = {30, 60};
        row->range_conf = {10, 20.5f};
        return row;
    }

    // Identity comes from the row, the five levels from the caller, the derived values from
    // ResetData. exist_state keeps its default, which is not Owned, so tests about ownership set
    // it themselves.
    static WeaponData Weapon(std::shared_ptr<WeaponConfig> row, int damage, int frequency, int clip, int range,
                             int stretch) {
        WeaponData w;
        w.weapon_name = row->weapon_name;
        w.weapon_type = row->wType;
        w.is_secondary = row->is_secondary;
        w.config = row;
        w.damage_level = damage;
        w.frequency_level = frequency;
        w.clip_level = clip;
        w.range_level = range;
        w.stretch_level = stretch;
        // Has to run last, because it reads the row and the levels set above. A level changed
        // later needs another call before the derived values follow.
        w.ResetData();
        return w;
    }

    engine::World world;
    GameConfig* cfg = nullptr;
};

// Curves: base + (L - 1) x (max - base) / (M - 1); the next value one level up, or the same at M.
struct WeaponCurveCase {
    int level;
    float frequency, frequency_next;
    float stretch, stretch_next;
    int clip, clip_next;
    float range, range_next;
    float damage, damage_next;
};

// At level 4 the damage is 130 x 0.4 x 1.5 = 78 and one level up 140 x 0.36667 x 1.5 = 77. The
// next value can be lower than the current one, because the interval may shrink faster than the
// standard dps grows.
TEST_F(RecordTest, WeaponValuesFollowTheCurvesAtTheFirstAMiddleAndTheTopLevel) {
    const WeaponCurveCase cases[] = {
        // Damage: standard dps of the level x the fire interval at that level x 1.5.
        {1, 0.5f, 0.4666667f, 10.0f, 9.444445f, 30, 33, 10.0f, 11.0f, 75.0f, 77.0f},
        // Range one level up is 14.666..., shown whole; the clip 43.33 is cut to 43.
        {4, 0.4f, 0.3666667f, 8.333333f, 7.777778f, 40, 43, 13.5f, 14.0f, 78.0f, 77.0f},
        // At the top every next value is the current one; the range stays untruncated.
        {10, 0.2f, 0.2f, 5.0f, 5.0f, 60, 60, 20.5f, 20.5f, 57.0f, 57.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        WeaponData w = Weapon(Rifle(), c.level, c.level, c.level, c.level, c.level);
        EXPECT_FLOAT_EQ(w.frequency_val, c.frequency);
        EXPECT_FLOAT_EQ(w.frequency_val_next, c.frequency_next);
        EXPECT_FLOAT_EQ(w.stretch_max, c.stretch);
        EXPECT_FLOAT_EQ(w.stretch_max_next, c.stretch_next);
        EXPECT_EQ(w.clip_capacity, c.clip);
        EXPECT_EQ(w.clip_capacity_next, c.clip_next);
        EXPECT_FLOAT_EQ(w.range_val, c.range);
        // The next range is cut to a whole number while the current one is not: at level 1 the
        // curve gives 10 + 10.5 / 9 = 11.17, and 11 is expected.
        EXPECT_FLOAT_EQ(w.range_val_next, c.range_next);
        EXPECT_FLOAT_EQ(w.damage_val, c.damage);
        EXPECT_FLOAT_EQ(w.damage_val_next, c.damage_next);
    }
}

// Both weapons hit for 130 x 0.4 x 1.5 = 78, with the interval taken at damage level 4. Were the
// real interval of frequency level 7 used, 0.3, the fast one would drop to 58.5 and a frequency
// upgrade would gain no damage per second.
TEST_F(RecordTest, DamageFollowsTheDamageLevelNotTheFrequencyLevel) {
    WeaponData slow = Weapon(Rifle(), 4, 1, 1, 1, 1);
    WeaponData fast = Weapon(Rifle(), 4, 7, 1, 1, 1);
    EXPECT_FLOAT_EQ(slow.damage_val, 78.0f);
    EXPECT_FLOAT_EQ(fast.damage_val, slow.damage_val);
    EXPECT_LT(fast.frequency_val, slow.frequency_val);
}

// A medicine's damage_val runs from base to max in Ex_conf: 20 + 3 x 45 / 9 = 35 at level 4.
// Neither the standard dps nor damage_ratio enters into it.
TEST_F(RecordTest, MedicineHealsByItsOwnCurveAndASecondaryHoldsOneClip) {
    auto medicine = Rifle();
    medicine->wType = WeaponType::Medicine;
    NamedNumbers ex;
    ex.Set("base", 20);
    ex.Set("max", 65);
    medicine->Ex_conf = ex;
    WeaponData heal = Weapon(medicine, 4, 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(heal.damage_val, 35.0f);
    EXPECT_FLOAT_EQ(heal.damage_val_next, 40.0f);

    auto pistol = Rifle();
    pistol->is_secondary = true;
    WeaponData side = Weapon(pistol, 1, 1, 4, 1, 1);
    EXPECT_EQ(side.total_bullet_count, 40);
    // The new level has no effect until ResetData recomputes the capacity, 30 + 9 x 30 / 9 = 60; a
    // secondary's total then follows it.
    side.clip_level = 10;
    side.ResetData();
    EXPECT_EQ(side.total_bullet_count, 60);
}

TEST_F(RecordTest, AMissingStandardDamageLevelGivesNoDamageInsteadOfACrash) {
    testing_support::ExpectLogError logged_error("WeaponData: no standard damage for level");
    WeaponData w = Weapon(Rifle(), 10, 1, 1, 1, 1);
    // Cleared after the weapon is built, so the first ResetData still finds level 10 and gives 57.
    // The zero checked below has to replace that earlier result.
    cfg->Standard_Weapon_Dps_Info.Clear();
    w.ResetData();
    EXPECT_EQ(w.damage_val, 0.0f);
}

struct ReloadCase {
    const char* name;
    int clip, total;
    bool reloads;
    int clip_after;
};

// The total includes the bullets in the clip, so total - clip can be loaded. With 5 in the clip
// and 20 in all, 15 are outside and the clip ends at 20, not 30. The total stays the same because
// bullets are moved, not spent.
TEST_F(RecordTest, ReloadMovesBulletsIntoTheClipOnlyWhenThereAreSomeOutsideIt) {
    const ReloadCase cases[] = {
        {"full clip", 30, 100, false, 30},
        {"no bullet outside the clip", 10, 10, false, 10},
        {"nothing at all", 0, 0, false, 0},
        {"part of a clip", 10, 100, true, 30},
        {"less than a clip left", 5, 20, true, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponData w = Weapon(Rifle(), 1, 1, 1, 1, 1); // clip of 30
        w.clip_bullet_count = c.clip;
        w.total_bullet_count = c.total;
        // Asked before Reload, which changes the answer: once 10 of 100 has become 30 of 100 the
        // clip is full and no reload is possible.
        EXPECT_EQ(w.EnableReload(), c.reloads);
        EXPECT_EQ(w.Reload(), c.reloads);
        EXPECT_EQ(w.clip_bullet_count, c.clip_after);
        EXPECT_EQ(w.total_bullet_count, c.total);
    }
}

TEST_F(RecordTest, FiringCountsShotsExceptForInfiniteAmmunition) {
    WeaponData w = Weapon(Rifle(), 1, 1, 1, 1, 1);
    w.clip_bullet_count = 1;
    w.total_bullet_count = 31;
    EXPECT_TRUE(w.OnFire());
    EXPECT_EQ(w.clip_bullet_count, 0);
    EXPECT_EQ(w.total_bullet_count, 30);
    EXPECT_TRUE(w.NeedReload());
    // Refused although 30 bullets remain, because they are outside the clip and a reload has to
    // bring them in first.
    EXPECT_FALSE(w.OnFire());
    EXPECT_EQ(w.total_bullet_count, 30);
    EXPECT_EQ(w.GetRemainCount(), 30);

    auto endless = Rifle();
    endless->is_infinity_ammo = true;
    WeaponData saw = Weapon(endless, 1, 1, 1, 1, 1);
    saw.clip_bullet_count = 0;
    saw.total_bullet_count = 0;
    EXPECT_TRUE(saw.OnFire());
    EXPECT_EQ(saw.clip_bullet_count, 0);
    EXPECT_EQ(saw.total_bullet_count, 0);
}

// AddBullet clamps: 9990 + 20 = 10010 becomes 9999, while 9979 + 20 lands exactly on the limit. An
// Unlocked weapon ignores the pickup just as a Locked one does.
TEST_F(RecordTest, PickedUpAmmunitionGoesOnlyToOwnedWeaponsAndStopsAt9999) {
    struct Case { WeaponExistState state; int held, added, after; };
    const Case cases[] = {
        {WeaponExistState::Owned, 100, 20, 120},
        {WeaponExistState::Owned, 9979, 20, 9999},
        {WeaponExistState::Owned, 9990, 20, 9999},
        {WeaponExistState::Unlocked, 100, 20, 100},
        {WeaponExistState::Locked, 100, 20, 100},
    };
    for (const auto& c : cases) {
        WeaponData w = Weapon(Rifle(), 1, 1, 1, 1, 1);
        w.exist_state = c.state;
        w.total_bullet_count = c.held;
        w.AddBullet(c.added);
        EXPECT_EQ(w.total_bullet_count, c.after) << c.held << " + " << c.added;
    }
}

TEST_F(RecordTest, OnlyALockedWeaponOrAvatarUnlocks) {
    WeaponData w;
    EXPECT_TRUE(w.Unlock());
    EXPECT_EQ(w.exist_state, WeaponExistState::Unlocked);
    EXPECT_FALSE(w.Unlock());
    // Unlocking an Owned weapon has to be refused, or its state would step back to Unlocked and
    // the purchase would be lost.
    w.exist_state = WeaponExistState::Owned;
    EXPECT_FALSE(w.Unlock());
    EXPECT_EQ(w.exist_state, WeaponExistState::Owned);

    AvatarData a;
    EXPECT_TRUE(a.Unlock());
    EXPECT_FALSE(a.Unlock());
    EXPECT_EQ(a.exist_state, AvatarExistState::Unlocked);
}

// Avatars ---------------------------------------------------------------------------------

std::shared_ptr<AvatarConfig> Soldier() {
    auto row = std::make_shared<AvatarConfig>();
    row->avatar_name = "Swat";
    row->avatar_type = AvatarType::Swat;
    row->max_level = 5;
    row->hp_ratio = 2;
    row->reload_ratio = 0.8f;
    // hp_capacity starts from the 100 and adds the quadratic term, reaching 240 at the top. The
    // 500 counts for GetVatarHpWithLv, which gives 100 + 2 x 400 / 4 = 300 at level 3.
    row->hp_conf = {100, 500};
    row->speed_conf = {3, 5};
    row->damage_conf = {10, 30};
    row->armor_conf = {0, 40};
    row->up_hp_price_ratio = 1.5f;
    row->up_damage_price_ratio = 2;
    row->up_armor_price_ratio = 0.75f;
    row->up_price_ratio = 3;
    row->avatar_worth_1 = 300;
    row->avatar_worth_2 = 1000;
    return row;
}

AvatarData Avatar(std::shared_ptr<AvatarConfig> row, int level, int hp, int damage, int armor) {
    AvatarData a;
    a.avatar_name = row->avatar_name;
    a.avatar_type = row->avatar_type;
    a.config = row;
    a.level = level;
    a.hp_level = hp;
    a.damage_level = damage;
    a.armor_level = armor;
    // Fills the stats, cur_hp, avatar_worth and avatar_state from the levels set above, so it
    // comes after them.
    a.ResetData();
    return a;
}

struct AvatarCurveCase {
    int level;
    float hp, hp_next, speed, damage, damage_next, armor, armor_next;
    int hp_price, damage_price, armor_price, level_price;
};

// Level 1 is the bare base of 100; the quadratic, which would add 20, starts at level 2. At level
// 3 it gives 18 + 9 + 5 = 32, doubled to 64, hence 164. At level 5 the next values repeat the
// current ones and the four prices are 0.
TEST_F(RecordTest, AvatarStatsAndPricesAtTheFirstAMiddleAndTheTopLevel) {
    const AvatarCurveCase cases[] = {
        // hp above level 1: base + (2 L^2 + 3 L + 5) x 2; prices (ParaB + ParaA (L-1)^ParaK) x factor.
        {1, 100, 138, 3.0f, 10, 15, 0, 10, 150, 100, 150, 120},
        {3, 164, 198, 4.0f, 20, 25, 20, 30, 210, 120, 150, 144},
        {5, 240, 240, 5.0f, 30, 30, 40, 40, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        AvatarData a = Avatar(Soldier(), c.level, c.level, c.level, c.level);
        EXPECT_FLOAT_EQ(a.hp_capacity, c.hp);
        EXPECT_FLOAT_EQ(a.cur_hp, c.hp);
        EXPECT_FLOAT_EQ(a.hp_capacity_next, c.hp_next);
        EXPECT_FLOAT_EQ(a.move_speed, c.speed);
        EXPECT_FLOAT_EQ(a.damage_val, c.damage);
        EXPECT_FLOAT_EQ(a.damage_val_next, c.damage_next);
        EXPECT_FLOAT_EQ(a.armor_val, c.armor);
        EXPECT_FLOAT_EQ(a.armor_val_next, c.armor_next);
        EXPECT_FLOAT_EQ(a.reload_speed_val, 0.8f);
        EXPECT_EQ(a.UpgradeHpPrice(), c.hp_price);
        EXPECT_EQ(a.UpgradeDamagePrice(), c.damage_price);
        EXPECT_EQ(a.UpgradeArmorPrice(), c.armor_price);
        EXPECT_EQ(a.UpgradePrice(), c.level_price);
    }
    // The mission difficulty reads the plain hp curve, not the quadratic.
    EXPECT_FLOAT_EQ(Avatar(Soldier(), 1, 1, 1, 1).GetVatarHpWithLv(3), 300.0f);
}

struct WorthCase {
    int hp, damage, armor;
    int worth;
    AvatarData::AvatarState state;
};

// Worth is the sum of the prices of the levels bought so far. The hp steps cost 150, 165, 210 and
// 285, together 810; damage comes to 460 and armor to 600. Row {3, 1, 2} is 150 + 165 + 150 = 465,
// past 300 but short of 1000, hence Strong.
TEST_F(RecordTest, TheWorthOfBoughtLevelsPicksTheModelState) {
    // Thresholds 300 (Strong) and 1000 (Super).
    const WorthCase cases[] = {
        {1, 1, 1, 0, AvatarData::AvatarState::Normal},
        {2, 1, 1, 150, AvatarData::AvatarState::Normal},
        {2, 1, 3, 450, AvatarData::AvatarState::Strong},
        {2, 2, 2, 400, AvatarData::AvatarState::Strong},
        {3, 1, 2, 465, AvatarData::AvatarState::Strong},
        {5, 5, 5, 810 + 460 + 600, AvatarData::AvatarState::Super},
        // A damaged save's level far past the top adds nothing more, and must not take ages.
        {2147483647, 1, 1, 810, AvatarData::AvatarState::Strong},
    };
    for (const auto& c : cases) {
        // The sum has to stop at max_level: an hp level of 2147483647 is worth the same 810 as
        // level 5.
        AvatarData a = Avatar(Soldier(), 1, c.hp, c.damage, c.armor);
        EXPECT_EQ(a.avatar_worth, c.worth) << c.hp << "/" << c.damage << "/" << c.armor;
        EXPECT_EQ(a.avatar_state, c.state) << c.hp << "/" << c.damage << "/" << c.armor;
    }
    // Exactly at a threshold the higher state applies.
    auto row = Soldier();
    // Hp level 2 is worth exactly 150, and two armor steps bring that to 450, so both comparisons
    // have to include the threshold itself.
    row->avatar_worth_1 = 150;
    row->avatar_worth_2 = 450;
    EXPECT_EQ(Avatar(row, 1, 2, 1, 1).avatar_state, AvatarData::AvatarState::Strong);
    EXPECT_EQ(Avatar(row, 1, 2, 1, 3).avatar_state, AvatarData::AvatarState::Super);
}

// Armor is a percentage: 40 leaves 60 percent of a hit of 50, so 100 hp falls to 70. The share is
// capped at 100; without that, armor 120 would turn a hit of 50 into 10 hp of healing.
TEST_F(RecordTest, ArmourTakesItsShareOffEveryHitAndHpMayGoBelowZero) {
    struct Case { float armor, damage, hp_before, hp_after; };
    const Case cases[] = {
        {40, 50, 100, 70},
        {25, 40, 100, 70},
        {0, 150, 100, -50},
        {100, 50, 100, 100},
        {120, 50, 100, 100},
    };
    for (const auto& c : cases) {
        AvatarData a = Avatar(Soldier(), 1, 1, 1, 1);
        a.armor_val = c.armor;
        a.cur_hp = c.hp_before;
        a.Injured(c.damage);
        EXPECT_FLOAT_EQ(a.cur_hp, c.hp_after) << "armour " << c.armor;
    }
}

TEST_F(RecordTest, EquippingTakesOnlyOwnedWeaponsAndSecondariesStayWithTheirOwner) {
    AvatarData a = Avatar(Soldier(), 1, 1, 1, 1);
    a.primary_equipment = "MP5";
    WeaponData rifle = Weapon(Rifle(), 1, 1, 1, 1, 1);
    EXPECT_FALSE(a.EquipWeapon(rifle));
    rifle.exist_state = WeaponExistState::Owned;
    EXPECT_TRUE(a.EquipWeapon(rifle));
    EXPECT_EQ(a.primary_equipment, "AK47");

    // Copied after the rifle became Owned, so the owner alone decides between the two pistol
    // checks.
    WeaponData pistol = rifle;
    pistol.weapon_name = "Glock";
    pistol.is_secondary = true;
    pistol.owner = AvatarType::Swat;
    EXPECT_TRUE(a.EquipWeapon(pistol));
    pistol.owner = AvatarType::Doctor;
    EXPECT_FALSE(a.EquipWeapon(pistol));
    EXPECT_EQ(a.primary_equipment, "AK47");
}

// Skills ----------------------------------------------------------------------------------

std::shared_ptr<SkillConfig> Grenade() {
    auto row = std::make_shared<SkillConfig>();
    row->skill_name = "Grenade";
    row->max_level = 5;
    row->up_price_ratio = 2;
    // Damage is multiplied by this factor per level instead of running along damage_cfg: 100, 120,
    // 144, 172.8, 207.36.
    row->damage_para = 1.2f;
    row->cd_time_cfg = {20, 12};
    row->life_time_cfg = {5, 9};
    row->hp_cfg = {100, 300};
    row->frequency_cfg = {1, 0.6f};
    row->damage_cfg = {100, 9999};
    row->range_cfg = {4, 8};
    return row;
}

struct SkillCase {
    int level;
    float cd, cd_next, life, life_next, hp, hp_next, damage, damage_next;
    int price;
};

TEST_F(RecordTest, SkillValuesAndPriceByLevel) {
    const SkillCase cases[] = {
        // Damage grows by 1.2 a level; its curve maximum plays no part.
        {1, 20, 18, 5, 6, 100, 150, 100, 120, 200},
        {2, 18, 16, 6, 7, 150, 200, 120, 144, 240},
        {3, 16, 14, 7, 8, 200, 250, 144, 172.8f, 313},
        {5, 12, 12, 9, 9, 300, 300, 207.36f, 207.36f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SkillData s;
        s.config = Grenade();
        s.level = c.level;
        s.ResetData();
        EXPECT_FLOAT_EQ(s.cd_interval, c.cd);
        EXPECT_FLOAT_EQ(s.cd_interval_next, c.cd_next);
        EXPECT_FLOAT_EQ(s.life_time, c.life);
        EXPECT_FLOAT_EQ(s.life_time_next, c.life_next);
        EXPECT_FLOAT_EQ(s.hp_capcity, c.hp);
        EXPECT_FLOAT_EQ(s.hp_capcity_next, c.hp_next);
        EXPECT_NEAR(s.damage_val, c.damage, 1e-3);
        EXPECT_NEAR(s.damage_val_next, c.damage_next, 1e-3);
        EXPECT_EQ(s.UpgradePrice(), c.price);
    }
}

TEST_F(RecordTest, ANewSkillShowsTenSecondsUntilItIsComputed) {
    SkillData s;
    EXPECT_EQ(s.cd_interval, 10);
    EXPECT_EQ(s.life_time, 10);
    EXPECT_EQ(s.cd_interval_next, 10);
    EXPECT_EQ(s.life_time_next, 10);
}

TEST_F(RecordTest, ATopLevelOfOneStaysAtTheBaseInsteadOfDividingByZero) {
    auto row = Grenade();
    // The curve divides by max_level - 1, which is 0 here. The first level is also the top one, so
    // the next value repeats the base and no upgrade is priced.
    row->max_level = 1;
    SkillData s;
    s.config = row;
    s.ResetData();
    EXPECT_EQ(s.cd_interval, 20);
    EXPECT_EQ(s.cd_interval_next, 20);
    EXPECT_EQ(s.UpgradePrice(), 0);
}

} // namespace
