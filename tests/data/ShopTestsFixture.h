/*
 * Builds an in-memory world for each test and offers ways to shape it and to read back the result.
 * Row builders return default rows, the Add methods adjust and register them, and weapons, avatars
 * and skills also get a player record under the same key as their row. A test then edits rows
 * through Row, sets money with SetTotals and items with Hold, runs an operation on the profile,
 * and checks Total, SavedEntry, events or a Snapshot taken before and after. The world owns both
 * components, so pointers and references into them last only until TearDown.
 */
#pragma once
// A small world with a configuration and a profile built from a handful of hand-made rows, for
// the purchase, upgrade and held-item tests. Statistics events are seen through the profile's
// observer; saves are seen as the main save file appearing in a fresh save folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/Configure.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/data/StatisticsRecorder.h"
#include "tests/support/TestSupport.h"

namespace shop_tests {

// The price arrays in FillStandardTables hold four entries, for levels 2 to 5, so a higher value
// here needs more entries there.
constexpr int kTop = 5; // the top level of every row here

class ShopFixture : public ::testing::Test {
public: // the case tables reach the fixture from outside
    void SetUp() override {
        // Saved only checks that the file exists, so a save left by an earlier test would make it
        // true.
        testing_support::FreshSaveDir("shop");
        world = std::make_unique<engine::World>();
        // Both components are created directly, not through CheckGameConfig and CheckGameData,
        // which the start-up tests use.
        config = world->CreateObject("GameConfig")->AddComponent<GameConfig>();
        // The start-up tests expect SaveData to refuse the main save while the tables are
        // incomplete, so save checks here depend on this flag.
        config->Load_finished = true; // the tables this fixture fills are the whole configuration
        profile = world->CreateObject("GameData")->AddComponent<GameData>();
        profile->statistics_url.clear(); // nothing leaves the machine
        // The standard tables go in first, so they are complete before any record runs ResetData.
        FillStandardTables();
        AddWeapons();
        AddAvatars();
        AddSkills();
        AddProbs();
    }

    void TearDown() override {
        // Destroys the world while the recorder is still alive; left to member destruction, which
        // runs in reverse order, the recorder would go first. config and profile dangle from here
        // on.
        world.reset();
    }

    // Tables ---------------------------------------------------------------------------------
    void FillStandardTables() {
        for (int lv = 1; lv <= kTop; ++lv) config->Standard_Weapon_Dps_Info.Set(lv, 10.0f * lv);
        const float cash[] = {100, 150, 200, 260};
        const float voucher[] = {10, 15, 20, 26};
        // Prices start at level 2, the first level that can be bought, so level lv reads index lv
        // - 2: level 2 costs 100 cash or 10 vouchers, level 5 costs 260 or 26. Level 1 gets no
        // entry.
        for (int lv = 2; lv <= kTop; ++lv) {
            config->Standard_Weapon_Price_Info.Set(lv, cash[lv - 2]);
            config->Standard_Weapon_Price_Voucher_Info.Set(lv, voucher[lv - 2]);
        }
        config->Avatar_Up_Hp_Price_Info = {10, 50, 2};
        config->Avatar_Up_Damage_Price_Info = {10, 40, 2};
        config->Avatar_Up_Armor_Price_Info = {10, 30, 2};
        config->Avatar_Up_Price_Info = {10, 70, 2};
        config->Avatar_Hp_Up_Info = {1, 2, 3};
        config->Skill_Up_Price_Info = {5, 25, 2};
    }

    // Returns a row that is not registered yet, so a caller can override fields before AddWeapon
    // builds the record from it.
    std::shared_ptr<WeaponConfig> WeaponRow(const std::string& name, WeaponType type) {
        auto row = std::make_shared<WeaponConfig>();
        row->weapon_name = name;
        row->wType = type;
        row->max_level = kTop;
        row->damage_ratio = 1;
        row->frequency_conf = {0.5f, 0.1f};
        row->stretch_max = {8, 4};
        row->clip_conf = {30, 70};
        row->range_conf = {20, 40};
        // The six price ratios all differ, so using one part's ratio in place of another's changes
        // the computed price.
        row->up_price_ratio = 1.5f;
        row->up_damage_price_ratio = 1.0f;
        row->up_frequency_price_ratio = 0.8f;
        row->up_clip_price_ratio = 0.5f;
        row->up_range_price_ratio = 2.0f;
        row->up_stretch_price_ratio = 1.2f;
        row->BuyCurrencyType = GameCurrencyType::Cash;
        row->UpgradeCurrencyType = GameCurrencyType::Cash;
        // Shop bullets, battle bullets and the weapon itself use three different currencies, so a
        // charge to the wrong one shows up in the totals.
        row->BulletShopCurrencyType = GameCurrencyType::Voucher;
        row->BulletBattleCurrencyType = GameCurrencyType::Crystal;
        row->price = GameDataInt(500);
        row->bulletShopPrice = GameDataInt(30);
        row->bulletBattletPrice = GameDataInt(3);
        row->buy_bullet_count = 60;
        row->battle_buttle_count_ratio = 0.5f;
        row->crystal_unlock_price = GameDataInt(150);
        row->initBullet = 120;
        row->exist_state = WeaponExistState::Unlocked;
        return row;
    }

    // Builds the record as the profile does on a first start.
    void AddWeapon(const std::shared_ptr<WeaponConfig>& row) {
        // The configuration holds this same row object, not a copy, which is what lets Row edit it
        // later.
        config->WeaponConfig_Set.Set(row->weapon_name, row);
        auto weapon = WeaponData::CreateDefault(row);
        weapon->ResetData();
        profile->WeaponData_Set.Set(row->weapon_name, std::move(weapon));
    }

    void AddWeapons() {
        AddWeapon(WeaponRow("AK47", WeaponType::AssaultRifle)); // cash, four parts
        // Set after the record was built, through the registered row. The count matches the four
        // AK47 fragment rows that AddProbs creates.
        Row("AK47").combination_count = 4;

        auto laser = WeaponRow("Laser", WeaponType::Laser); // vouchers throughout
        laser->BuyCurrencyType = GameCurrencyType::Voucher;
        laser->UpgradeCurrencyType = GameCurrencyType::Voucher;
        // The reverse of the default row: the weapon and its upgrades cost vouchers, shop bullets
        // cost cash. Battle bullets still cost crystals.
        laser->BulletShopCurrencyType = GameCurrencyType::Cash;
        laser->price = GameDataInt(40);
        laser->up_price_ratio = 2.0f;
        laser->bulletShopPrice = GameDataInt(25);
        laser->buy_bullet_count = 30;
        AddWeapon(laser);

        auto gatling = WeaponRow("Gatling", WeaponType::Gatling); // bought with crystals
        gatling->BuyCurrencyType = GameCurrencyType::Crystal;
        // The purchase price is 12 crystals, while crystal_unlock_price keeps the default 150, so
        // the two crystal amounts cannot be confused.
        gatling->price = GameDataInt(12);
        AddWeapon(gatling);

        auto medicine = WeaponRow("Medicine", WeaponType::Medicine);
        // Ex_conf must be created before Set can be called on it. The other rows, apart from
        // Shield, leave it as constructed.
        medicine->Ex_conf.emplace();
        medicine->Ex_conf->Set("base", 5);
        medicine->Ex_conf->Set("max", 25);
        medicine->Ex_conf->Set("priceBase", 100);
        medicine->Ex_conf->Set("priceMax", 500);
        AddWeapon(medicine);

        auto shield = WeaponRow("Shield", WeaponType::Shield);
        shield->Ex_conf.emplace();
        // Only the two price keys are set; unlike Medicine, this row has no "base" or "max".
        shield->Ex_conf->Set("priceBase", 40);
        shield->Ex_conf->Set("priceMax", 80);
        AddWeapon(shield);

        auto bat = WeaponRow("Baseball", WeaponType::Baseball); // a secondary weapon
        bat->is_secondary = true;
        // Human has no avatar record in this fixture, whereas Doctor, the owner of Robot below,
        // has one.
        bat->owner = AvatarType::Human;
        bat->UpgradeCurrencyType = GameCurrencyType::Voucher;
        AddWeapon(bat);

        auto robot = WeaponRow("Robot", WeaponType::Baseball); // another avatar's secondary
        robot->is_secondary = true;
        robot->owner = AvatarType::Doctor;
        AddWeapon(robot);
    }

    std::shared_ptr<AvatarConfig> AvatarRow(const std::string& name, AvatarType type) {
        auto row = std::make_shared<AvatarConfig>();
        row->avatar_name = name;
        row->show_name = name;
        row->avatar_type = type;
        row->max_level = kTop;
        row->up_price_ratio = 2;
        row->up_hp_price_ratio = 1.0f;
        row->up_damage_price_ratio = 1.5f;
        row->up_armor_price_ratio = 1.0f;
        row->hp_ratio = 1;
        row->hp_conf = {100, 300};
        row->speed_conf = {3, 5};
        row->damage_conf = {1, 2};
        row->armor_conf = {0, 40};
        row->avatar_worth_1 = 1000;
        row->avatar_worth_2 = 5000;
        row->exist_state = AvatarExistState::Unlocked;
        return row;
    }

    // Fills the record by hand, field by field. The config pointer and the other fields are set
    // before ResetData runs, and the profile then takes ownership.
    void AddAvatar(const std::shared_ptr<AvatarConfig>& row) {
        config->AvatarConfig_Set.Set(row->avatar_type, row);
        auto avatar = std::make_unique<AvatarData>();
        avatar->show_name = row->show_name;
        avatar->avatar_name = row->avatar_name;
        avatar->avatar_type = row->avatar_type;
        avatar->config = row;
        avatar->exist_state = row->exist_state;
        // No weapon called MP5 is registered here, so a test that looks up this equipment has to
        // add it first.
        avatar->primary_equipment = "MP5";
        avatar->ResetData();
        profile->AvatarData_Set.Set(row->avatar_type, std::move(avatar));
    }

    void AddAvatars() {
        auto doctor = AvatarRow("Doctor", AvatarType::Doctor); // bought with vouchers
        // Avatar rows choose vouchers by this flag instead of a currency type; Swat leaves it
        // untouched.
        doctor->is_voucher_avatar = true;
        doctor->price = GameDataInt(300);
        AddAvatar(doctor);

        auto swat = AvatarRow("Swat", AvatarType::Swat); // bought with cash, or crystals at once
        swat->price = GameDataInt(800);
        swat->crystal_unlock_price = GameDataInt(60);
        AddAvatar(swat);
    }

    void AddSkills() {
        auto row = std::make_shared<SkillConfig>();
        row->skill_name = "Whirlwind";
        row->max_level = kTop;
        row->up_price_ratio = 2;
        row->damage_para = 1.2f;
        row->damage_cfg = {10, 0};
        row->cd_time_cfg = {20, 12};
        row->exist_state = SkillExistState::Owned;
        // The configuration and the profile each have a Skill_Avatar_Set: this one holds the
        // shared row, the profile's holds the player's record.
        config->Skill_Avatar_Set.Set(row->skill_name, row);
        auto skill = std::make_unique<SkillData>();
        skill->skill_name = row->skill_name;
        skill->config = row;
        skill->exist_state = row->exist_state;
        skill->ResetData();
        profile->Skill_Avatar_Set.Set(row->skill_name, std::move(skill));
    }

    // Item descriptions: AK47's four parts, one part of the Laser, and story items.
    void AddProbs() {
        // The part number doubles as the fragment type's enum value, so AK47_part3 gets the type
        // with value 3.
        for (int part = 1; part <= 4; ++part)
            AddFragmentRow("AK47_part" + std::to_string(part), "AK47", part);
        AddFragmentRow("Laser_part1", "Laser", 1);
        // Level 1 has two story rows, with weights 3 and 4, while level 2 has just one.
        AddStoryRow("Diary_a", 1, 3);
        AddStoryRow("Diary_b", 1, 4);
        AddStoryRow("Letter", 2, 20);
    }

    // Neither this nor AddStoryRow sets prob_type, so the value Hold branches on comes from
    // constructing the row type.
    void AddFragmentRow(const std::string& name, const std::string& weapon, int part) {
        auto row = std::make_shared<WeaponFragmentProbsCfg>();
        row->prob_name = name;
        row->weapon_name = weapon;
        row->image_name = name + "_img";
        row->type = static_cast<WeaponFragmentProbsCfg::WeaponFragmentType>(part);
        config->ProbsConfig_Set.Set(name, row);
    }

    void AddStoryRow(const std::string& name, int level, int weight) {
        auto row = std::make_shared<GameStoryProbsCfg>();
        row->prob_name = name;
        row->level = level;
        row->weight = weight;
        config->ProbsConfig_Set.Set(name, row);
    }

    // Gives the player `count` of a described item, as a loaded save does.
    void Hold(const std::string& name, int count) {
        // The name must already be described in ProbsConfig_Set, because the result of Find is
        // dereferenced directly.
        auto row = *config->ProbsConfig_Set.Find(name);
        auto& set = row->prob_type == GameProbsCfg::ProbType::GameStory ? profile->GameStoryProbs_Set
                                                                        : profile->WeaponFragmentProbs_Set;
        set.Set(name, GameProb{row, count});
    }

    // Access ---------------------------------------------------------------------------------
    WeaponData& Weapon(const std::string& name) { return *profile->GetWeaponData(name); }
    AvatarData& Avatar(AvatarType type) { return *profile->GetAvatarData(type); }
    SkillData& Skill(const std::string& name) { return *profile->GetSkillData(name); }
    // The shared row, writable here only: tests shape it before the operation reads it.
    WeaponConfig& Row(const std::string& name) {
        // Find yields a pointer to the stored shared pointer, hence the double dereference.
        // Casting away const is valid because the rows were created as non-const objects.
        return const_cast<WeaponConfig&>(**config->WeaponConfig_Set.Find(name));
    }
    // The avatar record points to this same row, so an edit here is visible through its config as
    // well.
    AvatarConfig& Row(AvatarType type) { return const_cast<AvatarConfig&>(**config->AvatarConfig_Set.Find(type)); }

    // Every currency at `others`, then the paying one at `paying`.
    void SetTotals(GameCurrencyType paying, int amount, int others = 1000) {
        // The order matters, since the paying total must overwrite the common value.
        // SetTotals(Cash, 499) leaves 499 cash, 1000 vouchers and 1000 crystals. A type without a
        // total of its own leaves all three at others.
        profile->total_cash = GameDataInt(others);
        profile->total_voucher = GameDataInt(others);
        profile->total_crystal = GameDataInt(others);
        if (GameDataInt* total = profile->GetCurrencyTotal(paying)) *total = GameDataInt(amount);
    }

    // Pass only a type that has a total; unlike SetTotals, this does not check for null.
    int Total(GameCurrencyType type) { return profile->GetCurrencyTotal(type)->GetIntVal(); }

    // Stays true after the first save, so it cannot show whether a later operation saved again.
    bool Saved() const { return std::filesystem::exists(GameData::MainSavePath()); }

    // A single entry of the main save as written, none when there is no save.
    std::optional<std::string> SavedEntry(const std::string& key) const {
        // Reads, decrypts and parses the file anew on each call. An unreadable file and a failed
        // decryption both give none; check Saved as well to tell a missing file apart.
        std::string stored;
        if (!Utils::FileReadString(GameData::MainSavePath(), stored)) return std::nullopt;
        auto text = GameData::DataDecrypt(stored);
        if (!text) return std::nullopt;
        Configure doc;
        doc.Load(*text);
        return doc.GetSingle("Save", key);
    }

    // Everything an operation may change, as one comparable text.
    std::string Snapshot() {
        // Equal texts mean that none of the printed fields changed. A field not listed here can
        // change unnoticed, so add any new one an operation may touch. Floating-point values print
        // with six significant digits, which hides smaller differences.
        std::ostringstream out;
        out << "cash " << profile->total_cash.GetIntVal() << " voucher " << profile->total_voucher.GetIntVal()
            << " crystal " << profile->total_crystal.GetIntVal() << '\n';
        for (const auto& [name, w] : profile->WeaponData_Set)
            out << name << ' ' << static_cast<int>(w->exist_state) << ' ' << w->level << ' ' << w->damage_level << ' '
                << w->frequency_level << ' ' << w->clip_level << ' ' << w->range_level << ' ' << w->stretch_level
                << ' ' << w->total_bullet_count << ' ' << w->damage_val << ' ' << w->frequency_val << '\n';
        for (const auto& [type, a] : profile->AvatarData_Set)
            out << a->avatar_name << ' ' << static_cast<int>(a->exist_state) << ' ' << a->level << ' ' << a->hp_level
                << ' ' << a->damage_level << ' ' << a->armor_level << ' ' << a->cur_exp.GetIntVal() << ' '
                << a->hp_capacity << '\n';
        for (const auto& [name, s] : profile->Skill_Avatar_Set)
            out << name << ' ' << static_cast<int>(s->exist_state) << ' ' << s->level << ' ' << s->cd_interval << '\n';
        // An item held with count 0 still prints a line, so it differs from an item that was
        // removed.
        for (const auto* set : {&profile->GameStoryProbs_Set, &profile->WeaponFragmentProbs_Set})
            for (const auto& [name, prob] : *set) out << name << ' ' << prob.count << '\n';
        return out.str();
    }

    // Sole owner of the world; the two raw pointers below only borrow from it.
    std::unique_ptr<engine::World> world;
    GameConfig* config = nullptr;
    GameData* profile = nullptr;
    StatisticsRecorder recorder;
    // An alias for the recorder's own list, so recorder must stay declared above it. GoogleTest
    // builds a new fixture object for each test, so recorders are not shared between tests.
    std::vector<SeenEvent>& events = recorder.events;
};

} // namespace shop_tests
