// The 21 tables the game ships with: they load without a warning and keep every rule the rest of
// the game relies on, so a bad edit of a table fails here rather than in a mission.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "data/GameDefine.h"
#include "data/config/RowSchema.h"
#include "engine/core/Log.h"
#include "tests/data/ConfigTestsSupport.h"

namespace {

// Loaded once from the real content root, the way a phone's first start reads them.
class ShippedTables : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the tests below share one
    // loaded GameConfig and must only read it. Nothing is asserted here. The outcome stays in
    // `cfg->Load_finished` and `complaints`, which LoadCompletely examines.
    static void SetUpTestSuite() {
        // The save folder and the platform are set before the component exists, so that Init runs
        // with both in place.
        testing_support::FreshSaveDir("config-shipped");
        engine::BuildSettings::Override("platform", "android");
        world = new engine::World();
        // The capture has to be open before Init runs, or the messages of the load would be
        // missed. It is a local that ends with this function, which is why the texts are copied
        // into a static list.
        engine::LogCapture log;
        cfg = world->CreateObject("GameConfig")->AddComponent<GameConfig>();
        cfg->Init();
        // Anything that is not Info is kept, so a level added later also counts as a complaint.
        for (const auto& line : log.Lines())
            if (line.level != engine::LogLevel::Info) complaints.push_back(line.text);
    }
    // The overrides are cleared because they are global settings and would otherwise carry over
    // into suites that run later in the same process. `cfg` is not deleted on its own. It is a
    // component of an object in `world` and is only set to null along with it.
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
        cfg = nullptr;
        engine::BuildSettings::ClearOverrides();
    }

    // Precondition: the table holds `name`, because the result of Find is dereferenced without a
    // null check. The first star goes through the pointer to the map's entry, the second through
    // the row handle stored there. Ask HasWeapon first when the name comes from another table.
    static const WeaponConfig& Weapon(const std::string& name) { return **cfg->WeaponConfig_Set.Find(name); }
    static bool HasWeapon(const std::string& name) { return cfg->WeaponConfig_Set.Contains(name); }

    // These are static because GoogleTest builds a new fixture object for each test, while the
    // load has to outlive them until TearDownTestSuite.
    static engine::World* world;
    static GameConfig* cfg;
    // Warnings and errors of the load.
    static std::vector<std::string> complaints;
};
engine::World* ShippedTables::world = nullptr;
GameConfig* ShippedTables::cfg = nullptr;
std::vector<std::string> ShippedTables::complaints;

// The quick reading of a row (its attributes matched in one pass, the fields filled kind by kind)
// ends as reading each field in the order of its description, on every row and every attribute
// field of every shipped table.
TEST(ShippedTableRows, ReadTheSameQuicklyAsFieldByField) {
    // This is a plain TEST with its own save folder and world, because the comparison has to be
    // switched on before the load begins, and the fixture's shared tables are loaded without it.
    // The platform is also a different one here, "editor" instead of "android".
    testing_support::FreshSaveDir("config-shipped-compare");
    engine::BuildSettings::Override("platform", "editor");
    // The switch is global, so its destructor turns it off again however the block below is left.
    // Without that, later loads in the same process would go on comparing.
    struct Comparing {
        Comparing() { RowSchemaCore::CompareWithPlainReading(true); }
        ~Comparing() { RowSchemaCore::CompareWithPlainReading(false); }
    };
    // The counter is not reset here and may already include rows of earlier loads, so only its
    // growth is judged. If it stands at 100 before and the three tables have 40, 30 and 5 rows, it
    // must reach at least 175. Rows of the other tables can only raise it further.
    const size_t before = RowSchemaCore::RowsComparedWithPlainReading();
    {
        // Declared before the world, so it is destroyed after it and the comparison stays on for
        // as long as the world exists.
        Comparing on;
        engine::World world;
        GameConfig* cfg = world.CreateObject("GameConfig")->AddComponent<GameConfig>();
        cfg->Init();
        EXPECT_TRUE(cfg->Load_finished) << cfg->load_error;
        // Rows of every kind went through both readings, not only a few.
        EXPECT_GE(RowSchemaCore::RowsComparedWithPlainReading() - before,
                  cfg->WeaponConfig_Set.size() + cfg->EnemyConfig_Set.size() + cfg->AvatarConfig_Set.size());
    }
    // Cleared after the block has closed, so the world was created, used and destroyed under a
    // single platform setting.
    engine::BuildSettings::ClearOverrides();
}

// Names that go into cells of the main save: one word without "#".
bool IsSaveCellName(const std::string& name) {
    // The test for an empty name is needed because none_of is true for an empty range. Round
    // brackets are refused as well as blanks and "#": "44Magnum" passes, while "44 Magnum" and
    // "Magnum(2)" fail.
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '#' || c == '(' || c == ')';
    });
}

// Judges what SetUpTestSuite recorded. The phrase is searched for as plain text, so it must stay
// letter for letter what the log writes. A reworded log message would make this test fail although
// the tables are unchanged.
TEST_F(ShippedTables, LoadCompletely) {
    EXPECT_TRUE(cfg->Load_finished) << cfg->load_error;
    // A first start only notes the save files that are not there yet.
    for (const std::string& line : complaints) EXPECT_NE(line.find("is not exist!"), std::string::npos) << line;
}

// Follows the references out of each avatar row, to its skill and its secondary weapon, and checks
// that both point back to the same avatar. A row copied for a new avatar without changing its
// skill fails, because a skill has a single owner.
TEST_F(ShippedTables, FiveAvatarsWithTheirSkillAndSecondaryWeapon) {
    const AvatarType avatars[] = {AvatarType::Human, AvatarType::Doctor, AvatarType::Swat, AvatarType::Mike,
                                  AvatarType::Cowboy};
    // The count and the lookups in the loop work together. The lookups prove that the five listed
    // kinds are there, the count that there is no other. A sixth avatar needs both the list and
    // the number changed.
    ASSERT_EQ(cfg->AvatarConfig_Set.size(), 5u);
    for (AvatarType type : avatars) {
        const ConfigRow<AvatarConfig>* row = cfg->AvatarConfig_Set.Find(type);
        // ASSERT rather than EXPECT, because the row is dereferenced next. A failing ASSERT ends
        // the whole test, so the avatars after the first missing one are not reported in that run.
        ASSERT_NE(row, nullptr) << ToInt(type);
        const AvatarConfig& a = **row;
        EXPECT_GT(a.max_level, 1) << a.avatar_name;
        EXPECT_TRUE(IsSaveCellName(a.avatar_name)) << a.avatar_name;
        // The comparison is strict, so equal worth values fail too.
        EXPECT_LT(a.avatar_worth_1, a.avatar_worth_2) << a.avatar_name;
        EXPECT_GT(a.hp_ratio, 0) << a.avatar_name;

        const ConfigRow<SkillConfig>* skill = cfg->Skill_Avatar_Set.Find(a.first_skill);
        ASSERT_NE(skill, nullptr) << a.avatar_name << " skill " << a.first_skill;
        EXPECT_EQ((*skill)->owner_avatar, type) << a.first_skill;

        // Has to stay an ASSERT ahead of the Weapon call, which must not be given an unknown name.
        ASSERT_TRUE(HasWeapon(a.secondary_equipment)) << a.avatar_name;
        const WeaponConfig& second = Weapon(a.secondary_equipment);
        EXPECT_TRUE(second.is_secondary) << second.weapon_name;
        EXPECT_EQ(second.owner, type) << second.weapon_name;
        // These weapons are only required to exist. Unlike the secondary weapon above, their owner
        // and their `is_secondary` flag are not compared.
        for (const auto& [level, weapon] : a.Second_Weapon_Cfg) EXPECT_TRUE(HasWeapon(weapon)) << weapon;
    }
    // The profile starts with the Human, who must be owned.
    EXPECT_EQ((*cfg->AvatarConfig_Set.Find(AvatarType::Human))->exist_state, AvatarExistState::Owned);
    for (int level : {1, 2, 3}) EXPECT_TRUE(cfg->Player_Combo_Buff_Info.Contains(level)) << level;
    EXPECT_GT(cfg->crystal_to_cash, 0);
    EXPECT_GT(cfg->crystal_to_voucher, 0);
    EXPECT_GT(cfg->init_cash, 0);
    // The same three scene names are accepted for missions in
    // TheCampaignHasAMissionAndADifficultyForEveryDay, so a new scene has to be added in both
    // places.
    for (const char* scene : {"Church", "Depot", "Junkyard"}) EXPECT_TRUE(cfg->Channel_Scene_Color_Set.Contains(scene));
}

// The skills are looked up through the constants of SkillName, so renaming a row without its
// constant fails here. The charm's limit counts one kind more than its level: for a list of
// eleven, a top level of 10 is enough because 10 + 1 = 11, while 9 fails.
TEST_F(ShippedTables, SkillsHaveTheirFixedNames) {
    for (const char* name : {SkillName::skill_whirlwind, SkillName::skill_scarecrow, SkillName::skill_grenade,
                             SkillName::skill_baseball_robot, SkillName::skill_enchant}) {
        const ConfigRow<SkillConfig>* skill = cfg->Skill_Avatar_Set.Find(name);
        ASSERT_NE(skill, nullptr) << name;
        EXPECT_GT((*skill)->max_level, 1) << name;
    }
    // The charm reaches all eleven kinds of its list at its top level.
    EXPECT_GE((*cfg->Skill_Avatar_Set.Find("Enchant"))->max_level + 1,
              static_cast<int>(cfg->Skill_Enchant_Monster_List.size()));
    // A sixth skill makes this fail, so the list of names above and this number change together.
    EXPECT_EQ(cfg->Skill_Avatar_Set.size(), 5u);
}

// MP5 is the yardstick: its top level must be above that of the other weapons, and the standard
// tables at the end must cover its levels. Raising its `max_level` therefore also means adding
// rows to the damage and both price tables.
TEST_F(ShippedTables, WeaponsCoverEveryKindUnderTheReference) {
    ASSERT_TRUE(HasWeapon("MP5"));
    const WeaponConfig& mp5 = Weapon("MP5");
    EXPECT_EQ(mp5.exist_state, WeaponExistState::Owned); // every avatar starts with it
    // Collects the kinds met in the loop, so that coverage can be judged afterwards without caring
    // which weapon supplies a kind.
    std::set<WeaponType> kinds;
    for (const auto& [name, w] : cfg->WeaponConfig_Set) {
        kinds.insert(w->wType);
        EXPECT_TRUE(IsSaveCellName(name)) << name;
        EXPECT_GT(w->max_level, 1) << name;
        // The comparison is strict, so MP5 has to be left out or it would fail against itself.
        if (name != "MP5") {
            EXPECT_LT(w->max_level, mp5.max_level) << name;
        }
        // A secondary weapon must belong to an avatar and be upgraded with vouchers. For the
        // others, any currency but None will do, and their owner is not looked at.
        if (w->is_secondary) {
            EXPECT_NE(w->owner, AvatarType::None) << name;
            EXPECT_EQ(w->UpgradeCurrencyType, GameCurrencyType::Voucher) << name;
        } else {
            EXPECT_NE(w->UpgradeCurrencyType, GameCurrencyType::None) << name;
        }
        EXPECT_NE(w->BuyCurrencyType, GameCurrencyType::None) << name;
        // The curves run the right way: faster shots, bigger clips, tighter spread.
        EXPECT_LE(w->frequency_conf.max_data, w->frequency_conf.base_data) << name;
        // Equal ends are allowed, so a weapon whose clip does not grow passes. Together with the
        // minimum of 1 for the base, this keeps the clip at one round or more at both ends of the
        // curve.
        EXPECT_GE(w->clip_conf.max_data, w->clip_conf.base_data) << name;
        EXPECT_LE(w->stretch_max.max_data, w->stretch_max.base_data) << name;
        EXPECT_GE(w->clip_conf.base_data, 1) << name;
    }
    // Every kind that has a weapon class.
    for (WeaponType kind : {WeaponType::AssaultRifle, WeaponType::ShotGun, WeaponType::RocketLauncher, WeaponType::Laser,
                            WeaponType::PGM, WeaponType::Gatling, WeaponType::Saw, WeaponType::Baseball, WeaponType::M32,
                            WeaponType::Pistol, WeaponType::Mines, WeaponType::Flame, WeaponType::Medicine,
                            WeaponType::Shield, WeaponType::IonCannon, WeaponType::IceGun})
        EXPECT_TRUE(kinds.count(kind)) << "no weapon of kind " << ToInt(kind);
    // NoGun is what the name conversion returns for a type it does not list, so finding it here
    // means that a row carries an unknown type name.
    EXPECT_FALSE(kinds.count(WeaponType::NoGun));
    for (const char* name : {"PGM", "RPG", "Chainsaw", "Laser", "Medicine", "Baseball", "Shield", "44Magnum"})
        EXPECT_TRUE(HasWeapon(name)) << name;

    // Equal size plus every level from 1 to the top found means there is no gap and no surplus
    // row. With a top level of 3, the damage table must hold exactly 1, 2 and 3. Rows 1, 2 and 4
    // have the right count but fail at level 3.
    ASSERT_EQ(cfg->Standard_Weapon_Dps_Info.size(), static_cast<size_t>(mp5.max_level));
    for (int level = 1; level <= mp5.max_level; ++level) {
        EXPECT_TRUE(cfg->Standard_Weapon_Dps_Info.Contains(level)) << level;
        // The price tables need a row only from level 2 on. Their sizes are not compared, so extra
        // rows are tolerated there.
        if (level > 1) {
            EXPECT_TRUE(cfg->Standard_Weapon_Price_Info.Contains(level)) << level;
            EXPECT_TRUE(cfg->Standard_Weapon_Price_Voucher_Info.Contains(level)) << level;
        }
    }
}

TEST_F(ShippedTables, WeaponsCarryTheExtraValuesTheirKindsRead) {
    // Lists the named numbers of the "Ex" element by weapon kind. Only their presence is checked,
    // not their values. When a kind starts to use another named number, its key belongs here too,
    // because the "Ex" element accepts any attribute in the schema further down and a wrong name
    // would go unnoticed there.
    const std::map<WeaponType, std::vector<const char*>> keys = {
        {WeaponType::PGM, {"explodeRange"}},      {WeaponType::Pistol, {"explodeRange"}},
        {WeaponType::RocketLauncher, {"explodeRange"}}, {WeaponType::IonCannon, {"explodeRange"}},
        {WeaponType::M32, {"explodeRange"}},      {WeaponType::IceGun, {"frozenTime"}},
        {WeaponType::Baseball, {"repelForce"}},   {WeaponType::Saw, {"skillPara"}},
        {WeaponType::Medicine, {"healRange", "base", "max", "priceBase", "priceMax"}},
        {WeaponType::Shield, {"priceBase", "priceMax"}},
    };
    for (const auto& [name, w] : cfg->WeaponConfig_Set) {
        auto it = keys.find(w->wType);
        // Kinds without an entry have no required values and may lack the "Ex" element altogether.
        if (it == keys.end()) continue;
        // `Ex_conf` is optional and is dereferenced in the next line, so an absent element must
        // end the test here.
        ASSERT_TRUE(w->Ex_conf.has_value()) << name;
        for (const char* key : it->second) EXPECT_TRUE(w->Ex_conf->Has(key)) << name << " lacks " << key;
    }
}

// Compares two sources: the number of parts a weapon states in `combination_count`, and the
// fragment rows that name it. Either one can be edited without the other, for instance by deleting
// a fragment row, and then the sizes no longer agree.
TEST_F(ShippedTables, FragmentWeaponsHaveOneFragmentPerPart) {
    int fragment_weapons = 0;
    for (const auto& [name, w] : cfg->WeaponConfig_Set) {
        auto fragments = cfg->GetWeaponFragmentProb(name);
        // A count of zero or less marks a weapon that is not assembled from parts, and then no
        // fragment may refer to it.
        if (w->combination_count <= 0) {
            EXPECT_TRUE(fragments.empty()) << name;
            continue;
        }
        ++fragment_weapons;
        EXPECT_EQ(w->exist_state, WeaponExistState::Locked) << name;
        EXPECT_GT(w->crystal_unlock_price.GetIntVal(), 0) << name;
        // The count is above zero at this point, so this ASSERT also guarantees that `parts` is
        // not empty when its first and last elements are read below.
        ASSERT_EQ(fragments.size(), static_cast<size_t>(w->combination_count)) << name;
        // A set drops repeated part numbers and keeps them sorted, and the three checks after the
        // loop rely on both.
        std::set<int> parts;
        for (const auto& f : fragments) {
            parts.insert(static_cast<int>(f->type));
            EXPECT_GT(f->sell_price.GetIntVal(), 0) << f->prob_name;
        }
        // No repeats, lowest part 1 and highest part equal to the count together mean exactly the
        // parts 1 to n. For a count of 3, the parts 1, 2, 2 leave two entries instead of three and
        // fail here, and 1, 2, 4 fail at the highest part.
        EXPECT_EQ(parts.size(), fragments.size()) << name;
        EXPECT_EQ(*parts.begin(), 1) << name;
        EXPECT_EQ(*parts.rbegin(), w->combination_count) << name;
    }
    // Without a lower limit, the loop would also pass if every weapon had lost its
    // `combination_count`.
    EXPECT_GE(fragment_weapons, 5);
    for (const auto& [name, prob] : cfg->ProbsConfig_Set) EXPECT_TRUE(IsSaveCellName(name)) << name;
}

TEST_F(ShippedTables, EveryEnemyKindHasARowWithTheValuesItReads) {
    // Each key is compared letter for letter with the attribute in the table, unusual spellings
    // included, so a spelling can only be changed in the table, here and in the code that reads it
    // at the same time. As with the weapons, presence is checked and not the value.
    const std::map<EnemyType, std::vector<const char*>> keys = {
        {EnemyType::E_ZOMBIE, {"speedUpRatio"}}, {EnemyType::E_ZOMBIE_E, {"speedUpRatio"}},
        {EnemyType::E_ZOMBIE_COMMIS, {"speedUpRatio"}}, {EnemyType::E_ZOMBIE_COMMIS_E, {"speedUpRatio"}},
        {EnemyType::E_BOOMER, {"speedUpRatio", "explodeRange"}}, {EnemyType::E_BOOMER_E, {"speedUpRatio", "explodeRange"}},
        {EnemyType::E_BOOMER_TIMER, {"explodeRange", "LifeTime"}}, {EnemyType::E_CROW, {"rushSpeed"}},
        {EnemyType::E_CLOWN, {"specailAttackRange", "damageRatio"}},
        {EnemyType::E_CLOWN_E, {"specailAttackRange", "damageRatio"}},
        {EnemyType::E_FATCOOK, {"comboAttackTime", "comboRestTime", "damageRatioCombo", "comboViewRange",
                                "miantuanViewRange", "miantuanSpeed", "CDAvatarFreeze", "CDNormalAttack",
                                "CDComboAttack", "CDMiantuan"}},
        {EnemyType::E_HAOKE_A, {"summonRange", "summonCDTime", "summonDmgRatio", "rushSpeedRatio", "rushRange",
                                "rushCDTime", "rushDmgRatio", "tankRange", "tankCDTime", "tankDmgRatio", "injuredPercent"}},
        {EnemyType::E_HAOKE_B, {"summonRange", "summonCDTime", "summonDmgRatio", "rushSpeedRatio", "rushRange",
                                "rushCDTime", "rushDmgRatio", "tankRange", "tankCDTime", "tankDmgRatio", "injuredPercent"}},
        {EnemyType::E_WRESTLER, {"rushSpeedRatio", "rushRange", "rushRangeMin", "rushCDTime", "rushDmgRatio",
                                 "rushTime", "rushJumpRange", "rushJumpRangeMin", "windSpeedRatio", "windRange",
                                 "windCDTime", "windDmgRatio", "windTime", "bellowCDTime", "bellowDmgRatio",
                                 "bellowDmgRange", "bellowTime", "injuredPercent"}},
        {EnemyType::E_HALLOWEEN, {"injuredPercent", "replicationCDTime", "WindSwordRange", "WindSwordCDTime",
                                  "WindSwordDmgRatio", "WindSwordSpeed"}},
        {EnemyType::E_HALLOWEEN_SUB, {"replicationHpRatio", "injuredPercent", "LifeTime", "WindSwordRange",
                                      "WindSwordCDTime", "WindSwordDmgRatio", "WindSwordSpeed"}},
        {EnemyType::E_SHARK, {"rushSpeedRatio", "rushRange", "rushRangeMin", "rushCDTime", "rushDmgRatio",
                              "rushRestTime", "missileSpeed", "missileRange", "missileCDTime", "missileDmgRatio",
                              "diveSpeedRatio", "diveRange", "diveCDTime", "diveDmgRatio", "diveTime", "injuredPercent"}},
    };
    // E_NONE is the result for an enemy name that is not listed, so a row under it would mean that
    // an unknown name was loaded.
    EXPECT_FALSE(cfg->EnemyConfig_Set.Contains(EnemyType::E_NONE));
    // Walks the enumeration by number, which requires its values to run from 0 up to E_COUNT
    // without a gap. A kind added before E_COUNT fails here until it has a row.
    for (int t = 0; t < ToInt(EnemyType::E_COUNT); ++t) {
        const ConfigRow<EnemyConfig>* row = cfg->EnemyConfig_Set.Find(static_cast<EnemyType>(t));
        ASSERT_NE(row, nullptr) << "enemy type " << t;
        EXPECT_TRUE(IsSaveCellName((*row)->enemy_name)) << t;
        auto it = keys.find(static_cast<EnemyType>(t));
        // Kinds without an entry in `keys` only need their row and a usable name.
        if (it == keys.end()) continue;
        ASSERT_TRUE((*row)->Ex_conf.has_value()) << (*row)->enemy_name;
        for (const char* key : it->second) EXPECT_TRUE((*row)->Ex_conf->Has(key)) << (*row)->enemy_name << " lacks " << key;
    }
    // The rows of this list hold enemy names as text, so each is converted to make sure that it
    // still stands for a kind.
    for (const auto& [index, name] : cfg->Enemy_Loading_Set) {
        EXPECT_TRUE(IsSaveCellName(name)) << name;
        EXPECT_NE(GameConfig::GetEnemyTypeFromCfg(name), EnemyType::E_NONE) << name;
    }
    EXPECT_TRUE(cfg->NpcConfig_Set.Contains(NpcType::N_FOLLOWER));
    EXPECT_TRUE(cfg->NpcConfig_Set.Contains(NpcType::N_WORKER));
}

TEST_F(ShippedTables, WaveTablesAscendAndCoverEveryDay) {
    // Pointers let the five tables go through one loop without being copied. The text beside each
    // only serves the failure messages.
    const std::pair<const char*, const OrderedMap<int, ConfigRow<EnemyWaveInfoList>>*> tables[] = {
        {"normal", &cfg->EnemyWaveInfo_Normal_Set}, {"boss", &cfg->EnemyWaveInfo_Boss_Set},
        {"npc", &cfg->EnemyWaveInfo_Npc_Set},       {"daily", &cfg->EnemyWaveInfo_Daily_Set},
        {"coop", &cfg->EnemyWaveInfo_Boss_Coop_Set},
    };
    for (const auto& [what, table] : tables) {
        ASSERT_FALSE(table->empty()) << what;
        // Starting at 0 demands a first key of at least 1. The keys 5, 10, 999 pass and leave
        // `last` at 999, while 10 followed by 5 fails because 5 is not above 10.
        int last = 0;
        for (const auto& [level, list] : *table) {
            EXPECT_GT(level, last) << what; // a mission takes the first key not below its day
            last = level;
            ASSERT_FALSE(list->wave_info_list.empty()) << what << " " << level;
            for (const auto& wave : list->wave_info_list) {
                EXPECT_FALSE(wave.spawn_info_list.empty()) << what << " " << level;
                for (const auto& spawn : wave.spawn_info_list) {
                    // A wave may only spawn kinds that have a row in the enemy table, and at least
                    // one of each.
                    EXPECT_TRUE(cfg->EnemyConfig_Set.Contains(spawn.EType())) << what << " " << level;
                    EXPECT_GT(spawn.Count(), 0) << what << " " << level;
                }
            }
        }
        // `last` now holds the final key. Because a day takes the first key that is not below it,
        // a final key of 999 gives every day up to 999 a row. With 500 as the last key, day 501
        // would find none.
        EXPECT_GE(last, 999) << what;
    }
    for (const auto* interval : {&cfg->EnemyWave_Interval_Normal, &cfg->EnemyWave_Interval_Boss,
                                 &cfg->EnemyWave_Interval_Npc, &cfg->EnemyWave_Interval_Daily,
                                 &cfg->EnemyWave_Interval_Boss_Coop})
        EXPECT_GT(interval->wave_interval, 0);
}

TEST_F(ShippedTables, TheCampaignHasAMissionAndADifficultyForEveryDay) {
    const std::set<std::string> scenes = {"Church", "Depot", "Junkyard"};
    // The length of the campaign is taken from the side list itself. The loop then asks for each
    // day from 1 to that number, so a missing day fails even though the count is right: 30 rows
    // with keys 1 to 29 and 31 fail at day 30.
    const int days = static_cast<int>(cfg->Side_Quest_Order.size());
    EXPECT_GE(days, 30);
    EXPECT_GE(cfg->Main_Quest_Order.size(), 30u);
    for (int day = 1; day <= days; ++day) {
        const ConfigRow<QuestInfo>* side = cfg->Side_Quest_Order.Find(day);
        ASSERT_NE(side, nullptr) << "day " << day;
        EXPECT_TRUE(cfg->Main_Quest_Difficulty_Set.Contains(day)) << "day " << day;
        const QuestInfo* quest = side->get();
        // A side row of type MainMission only says that this day is played from the main list,
        // under the same day number. `quest` is switched to that main row, so the checks of scene,
        // type, boss and reward below apply to the mission that is really played.
        if (quest->mission_type == MissionType::MainMission) {
            const ConfigRow<QuestInfo>* main = cfg->Main_Quest_Order.Find(day);
            ASSERT_NE(main, nullptr) << "main day " << day;
            quest = main->get();
            EXPECT_EQ(quest->mission_day_type, MissionDayType::Main);
            EXPECT_FALSE(quest->mission_tag.empty()) << "day " << day;
        }
        EXPECT_TRUE(scenes.count(quest->scene_name)) << "day " << day << " scene " << quest->scene_name;
        // The kinds are compared as numbers, so the playable ones have to stay between Cleaner and
        // Boss in the enumeration. Moving one outside that span breaks these two lines.
        EXPECT_GE(ToInt(quest->mission_type), ToInt(MissionType::Cleaner)) << "day " << day;
        EXPECT_LE(ToInt(quest->mission_type), ToInt(MissionType::Boss)) << "day " << day;
        if (quest->mission_type == MissionType::Boss) {
            // Relies on the order of EnemyType: the kinds accepted as a boss are E_FATCOOK and
            // those after it. An ordinary enemy appended behind them would be accepted as well.
            EXPECT_GE(ToInt(quest->boss_type), ToInt(EnemyType::E_FATCOOK)) << "day " << day;
        }
        // An empty name means that the mission gives no weapon. One that is given must still be
        // locked in the weapon table.
        if (!quest->reward_weapon.empty()) {
            EXPECT_EQ(Weapon(quest->reward_weapon).exist_state, WeaponExistState::Locked);
        }
    }
    // After the side list the map cycles over the spare missions, which are never main ones.
    ASSERT_FALSE(cfg->Side_Quest_Order_Spare.empty());
    // Asking for the keys 1 to the row count makes the list gapless, as for the side list. A cycle
    // over the list by position can then find a mission at every step.
    for (int key = 1; key <= static_cast<int>(cfg->Side_Quest_Order_Spare.size()); ++key) {
        const ConfigRow<QuestInfo>* spare = cfg->Side_Quest_Order_Spare.Find(key);
        ASSERT_NE(spare, nullptr) << "spare " << key;
        EXPECT_NE((*spare)->mission_type, MissionType::MainMission) << "spare " << key;
        EXPECT_TRUE(scenes.count((*spare)->scene_name)) << "spare " << key;
    }
    // A main mission's prize avatar is locked until then.
    for (const auto& [day, quest] : cfg->Main_Quest_Order) {
        if (quest->avatar != AvatarType::None) {
            // `unlockDay` has to lie beyond the whole side list and not just beyond the day of the
            // mission. With 30 days, 31 passes and 30 fails.
            EXPECT_GT((*cfg->AvatarConfig_Set.Find(quest->avatar))->unlockDay, days) << "day " << day;
        }
    }
    for (const std::string* comment : {&cfg->clean_mission_comment, &cfg->time_mission_comment, &cfg->res_mission_comment,
                                       &cfg->convoy_mission_comment, &cfg->boss_mission_comment})
        EXPECT_FALSE(comment->empty());
    for (const auto& [day, row] : cfg->Main_Quest_Difficulty_Set) EXPECT_GT(row->deathTime, 0) << "day " << day;
    // Every day level from 1 on finds its side and daily rows and its standard enemy count.
    EXPECT_NE(FindLevelRangeRow(cfg->Side_Quest_Hp_Difficulty_Set, 1), nullptr);
    EXPECT_NE(FindLevelRangeRow(cfg->Side_Quest_Dmg_Difficulty_Set, 1), nullptr);
    EXPECT_NE(FindLevelRangeRow(cfg->Daily_Quest_Hp_Difficulty_Set, 1), nullptr);
    EXPECT_NE(FindLevelRangeRow(cfg->Daily_Quest_Dmg_Difficulty_Set, 1), nullptr);
    // The count is optional. A missing one becomes 0 and then fails the comparison, so one line
    // covers both "no row" and "not positive".
    EXPECT_GT(cfg->GetStandaryEnemyCount(1).value_or(0), 0);
    EXPECT_GT(cfg->daily_price_hard1, cfg->daily_price_easy1);
}

TEST_F(ShippedTables, TheLotteryFillsItsWheel) {
    // Adds up the seats of all levels. The sum must match the fixed size of the wheel exactly, so
    // a seat given to one level has to be taken from another.
    int seats = 0;
    for (const auto& [level, count] : cfg->Lottery_Seat_Count_Set) {
        seats += count;
        // Each level needs at least as many different award rows as it has seats. Three seats at a
        // level with only two awards fail, while surplus awards are fine.
        EXPECT_GE(static_cast<int>(cfg->GetLotteryAwardWithLevel(level).size()), count) << "level " << level;
        EXPECT_TRUE(cfg->Lottery_Seat_Weight_Set.Contains(level));
    }
    EXPECT_EQ(seats, GameDefine::LOTTERY_SEAT_COUNT);
    for (const auto& [name, item] : cfg->Lottery_AwardItem_Set) {
        EXPECT_TRUE(IsSaveCellName(name)) << name;
        EXPECT_GE(item->award_level, 1) << name;
        EXPECT_LE(item->award_level, 7) << name;
        // The name of an award is also the key of the thing awarded, in the weapon table or in the
        // table of fragments and other items. For the remaining types the name refers to nothing
        // that is checked here, and the amount must be positive instead.
        if (item->award_type == AwardType::Weapon) {
            ASSERT_TRUE(HasWeapon(name)) << name;
            EXPECT_TRUE(Weapon(name).sell_price.has_value()) << name; // a weapon already owned converts
        } else if (item->award_type == AwardType::WeaponFragment) {
            ASSERT_TRUE(cfg->ProbsConfig_Set.Contains(name)) << name;
        } else {
            EXPECT_GT(item->award_count, 0) << name;
        }
    }
    EXPECT_GT(cfg->lottery_price.GetIntVal(), 0);
    EXPECT_GT(cfg->lottery_award_count.GetIntVal(), 0);
}

TEST_F(ShippedTables, EachCoopBossAwardsThreeFragmentsOfItsWeapon) {
    ASSERT_EQ(cfg->Coop_Boss_Cfg_Set.size(), 5u);
    // The boss kinds are walked by number from 0 to 4 and translated to enemy kinds, which are the
    // keys of the table. A new boss kind needs the number changed here and in the size check
    // above.
    for (int b = 0; b < 5; ++b) {
        EnemyType type = GameConfig::GetEnemyTypeFromBossType(static_cast<CoopBossType>(b));
        const ConfigRow<CoopBossCfg>* row = cfg->Coop_Boss_Cfg_Set.Find(type);
        ASSERT_NE(row, nullptr) << "coop boss " << b;
        const CoopBossCfg& boss = **row;
        EXPECT_FALSE(boss.scene_list.empty()) << boss.boss_name;
        EXPECT_GT(boss.hp_capacity, 0) << boss.boss_name;
        ASSERT_TRUE(HasWeapon(boss.reward_weapon)) << boss.boss_name;
        const WeaponConfig& prize = Weapon(boss.reward_weapon);
        EXPECT_TRUE(prize.sell_price.has_value()) << boss.reward_weapon;
        // The weapon's own number of parts and the number of fragments listed by the boss are both
        // held to three, so the boss's list matches the number of parts its prize is assembled
        // from.
        EXPECT_EQ(prize.combination_count, 3) << boss.reward_weapon;
        ASSERT_EQ(boss.rewards_weapon_fragments.size(), 3u) << boss.boss_name;
        for (const std::string& fragment : boss.rewards_weapon_fragments) {
            const ConfigRow<GameProbsCfg>* prob = cfg->ProbsConfig_Set.Find(fragment);
            ASSERT_NE(prob, nullptr) << fragment;
            // The pointer cast in the next line does not check the real type of the row, so its
            // kind has to be confirmed first, and with an ASSERT. Reading `weapon_name` from
            // another kind of item would be undefined behaviour.
            ASSERT_EQ((*prob)->prob_type, GameProbsCfg::ProbType::WeaponFragment) << fragment;
            EXPECT_EQ(std::static_pointer_cast<const WeaponFragmentProbsCfg>(*prob)->weapon_name, boss.reward_weapon);
        }
        EXPECT_FALSE(cfg->EnemyWaveInfo_Boss_Coop_Set.empty());
    }
}

TEST_F(ShippedTables, TableNamesAreSaveCellNames) {
    // The names of the tables themselves are held to the cell rule too, since they are the keys of
    // the version list.
    for (const auto& [name, version] : cfg->Config_Version_Set) EXPECT_TRUE(IsSaveCellName(name)) << name;
    for (const auto& [name, skill] : cfg->Skill_Avatar_Set) EXPECT_TRUE(IsSaveCellName(name)) << name;
}


// What the loaders read from each shipped file: every element, as "Tag" below the document element
// or "Parent/Tag" below a row, with the attributes read from it ("*": any, the named-number "Ex"
// tables). A misspelt attribute silently reads its default and a misspelt or misplaced element is
// never read, so both fail here. `key`: rows keyed by that attribute under the replace rule, where
// a repeated key would silently hide the earlier row; rows of one `group` share their key space.
struct ElementSchema {
    // A std::string, unlike the other texts, because the wave tables build their paths at run
    // time. The pointers in the other members refer to string literals, which live as long as the
    // program.
    std::string path;
    std::vector<const char*> attributes;
    // Null means that repeated rows are not looked for.
    const char* key = nullptr;
    // Null means that the rows share their keys only with rows of the same path.
    const char* group = nullptr;
};

const std::vector<const char*> kBaseMax = {"base", "max"};
const std::vector<const char*> kPriceCurve = {"ParaA", "ParaB", "ParaK"};

// Returns the same object on every call, so an iterator from one call may be compared with the
// end() of another, as the last test does.
const std::map<std::string, std::vector<ElementSchema>>& ShippedSchema() {
    // Built once, on the first call, by a lambda that is run on the spot. The named initialisers
    // must follow the order in which ElementSchema declares its members, or the code does not
    // compile.
    static const std::map<std::string, std::vector<ElementSchema>> schema = [] {
        std::map<std::string, std::vector<ElementSchema>> s;
        // Only rows directly below the document element carry a key. Keys are collected over a
        // whole table, so a key on a nested element such as "Avatar/SecondWeapon" would report
        // level 1 of the second avatar as a repeat of level 1 of the first.
        s["AvatarCfg"] = {
            {.path = "Avatar",
             .attributes = {"showName", "avatar_name", "type", "voucherAvatar", "price", "CrystalUnlockPrice",
                            "upPriceFactor", "upHpPriceFactor", "upDamagePriceFactor", "upArmorPriceFactor", "maxLevel",
                            "reloadRatio", "fixVal", "hpRatio", "existState", "secondaryWeapon", "firstSkill", "worth1",
                            "worth2", "unlockDay"},
             .key = "type"},
            {.path = "Avatar/HP", .attributes = kBaseMax},
            {.path = "Avatar/Speed", .attributes = kBaseMax},
            {.path = "Avatar/Damage", .attributes = kBaseMax},
            {.path = "Avatar/Armor", .attributes = kBaseMax},
            {.path = "Avatar/Ex", .attributes = kBaseMax},
            {.path = "Avatar/SecondWeapon", .attributes = {"level", "weapon"}},
            {.path = "AvatarExp", .attributes = {"levelRange", "ParaA", "ParaB"}, .key = "levelRange"},
            {.path = "AvatarCombo", .attributes = {"level", "DmgRatio", "RateRatio"}, .key = "level"},
            {.path = "GameInitMoney", .attributes = {"cash", "crystal", "voucher"}},
            {.path = "RebirthGod", .attributes = {"time"}},
            {.path = "AvatarHpCfg", .attributes = {"ParaA", "ParaB", "ParaC"}},
            {.path = "AvatarUpCfg", .attributes = kPriceCurve},
            {.path = "AvatarHpUpPriceCfg", .attributes = kPriceCurve},
            {.path = "AvatarDamagePriceCfg", .attributes = kPriceCurve},
            {.path = "AvatarArmorPriceCfg", .attributes = kPriceCurve},
            {.path = "ExchgCurrcyCfg", .attributes = {"toCash", "toVoucher"}},
            {.path = "ChannelSceneColor", .attributes = {"name", "color_r", "color_g", "color_b", "color_a"}, .key = "name"},
        };
        s["WeaponCfg"] = {
            {.path = "Weapon",
             .attributes = {"weapon_name", "type", "showName", "moveSpeedDrag", "price", "bulletShopPrice",
                            "bulletBalletPrice", "CrystalUnlockPrice", "battleButtleCountRatio", "initBullet",
                            "buyBulletCount", "AfterFireTime", "stretchRange", "stretchRangeRun", "AutoLock", "Recoil",
                            "infinityAmmo", "ComboBase", "dmgRatio", "upPriceRatio", "upDamagePriceRatio",
                            "upFrequencyPriceRatio", "upClipPriceRatio", "upStretchPriceRatio", "upRangePriceRatio",
                            "maxLevel", "existState", "secondaryWeapon", "owner", "comment", "combination", "unlockDay",
                            "sellPrice", "BuyCurrencyType", "UpgradeCurrencyType", "BulletShopCurrencyType",
                            "BulletBattleCurrencyType"},
             .key = "weapon_name"},
            {.path = "Weapon/Frequency", .attributes = kBaseMax},
            {.path = "Weapon/stretchMaxRange", .attributes = kBaseMax},
            {.path = "Weapon/Clip", .attributes = kBaseMax},
            {.path = "Weapon/Range", .attributes = kBaseMax},
            {.path = "Weapon/Ex", .attributes = {"*"}},
        };
        s["SkillCfg"] = {
            {.path = "Skill",
             .attributes = {"name", "showName", "maxLevel", "unlockLevel", "unlockPrice", "upPriceRatio", "damagePara",
                            "content", "existState", "ownerType", "owner"},
             .key = "name"},
            {.path = "Skill/CDTime", .attributes = kBaseMax},
            {.path = "Skill/LifeTime", .attributes = kBaseMax},
            {.path = "Skill/HP", .attributes = kBaseMax},
            {.path = "Skill/Frequency", .attributes = kBaseMax},
            {.path = "Skill/Damage", .attributes = kBaseMax},
            {.path = "Skill/Range", .attributes = kBaseMax},
            {.path = "Skill/Ex", .attributes = {"*"}},
            {.path = "SkillUpPriceCfg", .attributes = kPriceCurve},
        };
        // The three kinds of row use the same key attribute but no group, so the same level range
        // may appear once in each of them.
        s["StandardWeaponCfg"] = {
            {.path = "StandardWeaponDps", .attributes = {"levelRange", "base", "para"}, .key = "levelRange"},
            {.path = "StandardWeaponPrice", .attributes = {"levelRange", "base", "para"}, .key = "levelRange"},
            {.path = "StandardWeaponVoucher", .attributes = {"levelRange", "base", "para"}, .key = "levelRange"},
        };
        s["EditorModeCfg"] = {{.path = "EditorMode", .attributes = {"editorMode", "missionType", "cameraRoam"}}};
        s["EnemyCfg"] = {
            {.path = "Monster",
             .attributes = {"name", "viewRange", "attackRange", "walkSpeed", "missionWeight", "attackFrequency",
                            "hpRatio", "damRatio", "rewardRatio", "priority", "loadContent"},
             .key = "name"},
            {.path = "Monster/Ex", .attributes = {"*"}},
            {.path = "StandardMonsterCount", .attributes = {"levelRange", "base", "para"}, .key = "levelRange"},
            {.path = "StandardMonster", .attributes = {"paraA", "paraB", "paraC", "paraK"}},
            {.path = "MissionMonsterReward", .attributes = {"ratioMain", "ratioSide", "ratioDailyA", "ratioDailyB"}},
            {.path = "MissionFinishReward",
             .attributes = {"ratioSide", "ratioDailyA", "ratioDailyB", "ratioDailyVoucherA", "ratioDailyVoucherB",
                            "ratioDailyVoucherBase"}},
            {.path = "MonsterHatred", .attributes = {"ratio"}},
            {.path = "MonsterLoadShow", .attributes = {"index", "monster"}, .key = "index"},
        };
        s["NpcCfg"] = {{.path = "NPC", .attributes = {"name", "walkSpeed", "hpRatio"}, .key = "name"}};
        // The five wave tables have the same shape and differ only in the name of their rows, and
        // two of them even share "WaveBoss". The schema is looked up by table first, so that does
        // not clash.
        const std::pair<const char*, const char*> waves[] = {
            {"EnemyWaveBossCfg", "WaveBoss"},     {"EnemyWaveNpcCfg", "WaveNpc"},
            {"EnemyWaveNormalCfg", "WaveNormal"}, {"EnemyWaveDailyCfg", "DailyWave"},
            {"EnemyWaveBossCoopCfg", "WaveBoss"},
        };
        for (const auto& [table, row] : waves) {
            s[table] = {{.path = row, .attributes = {"level"}},
                        {.path = std::string(row) + "/enemy", .attributes = {"type", "count", "spawn"}},
                        {.path = "IntervalCfg", .attributes = {"wave", "line"}}};
        }
        s["MainQuestCfg"] = {{.path = "MainQuest",
                              .attributes = {"level", "scene", "mode", "boss", "comment", "avatar", "prob", "weapon"},
                              .key = "level"}};
        // Shared by the side list and the spare list. Both may start at level 1, because repeated
        // keys are looked for within one table only.
        const std::vector<const char*> side_row = {"level", "scene", "mode", "boss"};
        s["SideQuestCfg"] = {
            {.path = "SideQuestOrder", .attributes = side_row, .key = "level"},
            {.path = "CleanQuest", .attributes = {"comment"}},
            {.path = "TimeQuest", .attributes = {"comment"}},
            {.path = "NpcResQuest", .attributes = {"comment"}},
            {.path = "NpcConvoyQuest", .attributes = {"comment"}},
            {.path = "BossQuest", .attributes = {"comment"}},
        };
        s["SideQuestSpareCfg"] = {{.path = "SideQuestOrder", .attributes = side_row, .key = "level"}};
        s["MainQuestDifficultyCfg"] = {
            {.path = "MainQuestDifficulty",
             .attributes = {"level", "playerHp", "playerDps", "weaponDps", "killTime", "deathTime", "comboVal", "reward",
                            "finishReward"},
             .key = "level"}};
        // The side and daily tables differ only in the names of their two elements, so one lambda
        // describes both. Health and damage rows are keyed separately and may use the same ranges.
        auto difficulty = [](const char* hp, const char* dmg) {
            return std::vector<ElementSchema>{
                {.path = hp, .attributes = {"levelRange", "hpN", "hpParaA", "hpParaB"}, .key = "levelRange"},
                {.path = dmg, .attributes = {"levelRange", "dmgN", "dmgParaA", "dmgParaB"}, .key = "levelRange"}};
        };
        s["SideQuestDifficultyCfg"] = difficulty("SideQuestHpDifficulty", "SideQuestDmgDifficulty");
        s["DailyQuestDifficultyCfg"] = difficulty("DailyQuestHpDifficulty", "DailyQuestDmgDifficulty");
        // Only the daily table has this price element, so it is added after the common part has
        // been made.
        s["DailyQuestDifficultyCfg"].push_back(
            {.path = "DailyQuestPrice", .attributes = {"easyPrice1", "easyPrice2", "hardPrice1", "hardPrice2", "cdPrice"}});
        s["LotteryCfg"] = {
            {.path = "LotterySeat", .attributes = {"level", "seatCount", "weight"}},
            {.path = "LotterySeatFrashPercent", .attributes = {"free_val", "crystal_val"}},
            {.path = "LotteryAward", .attributes = {"count", "crystal"}},
            {.path = "AwardItem", .attributes = {"name", "level", "awardType", "count"}},
            {.path = "LotteryPrice", .attributes = {"resetPrice", "lotteryPrice"}},
        };
        s["CoopBossCfg"] = {
            {.path = "Boss",
             .attributes = {"name", "showName", "hp", "damageBase", "day", "rewardGoldFaile", "rewardGold",
                            "rewardCrystal", "rewardsWeapon", "rewardsWeaponFragments"},
             .key = "name"},
            {.path = "Boss/scene", .attributes = {"val"}},
        };
        // The three named kinds of item end up in one map, hence the common group. A GameStory and
        // a WeaponFragment with the same name are reported as a repeat, although their elements
        // differ. The three package elements are single values and have no key.
        s["GameProbsCfg"] = {
            {.path = "GameStory", .attributes = {"name", "level", "weight", "image"}, .key = "name", .group = "items"},
            {.path = "WeaponFragment", .attributes = {"name", "weapon", "image", "type", "sellPrice"}, .key = "name",
             .group = "items"},
            {.path = "WeaponIntensifier", .attributes = {"name", "weapon", "weight", "image"}, .key = "name",
             .group = "items"},
            {.path = "HpPackage", .attributes = {"ratio"}},
            {.path = "ButtletPackage", .attributes = {"ratio"}},
            {.path = "CashPackage", .attributes = {"val"}},
        };
        return s;
    }();
    return schema;
}

// Attributes that name an enumeration value: an unlisted name silently becomes the fallback.
const std::map<std::string, std::map<std::string, std::function<bool(const std::string&)>>>& NamedValues() {
    using Check = std::function<bool(const std::string&)>;
    // The converters return the fallback for a name they do not list, so "listed" is tested as
    // "does not give the fallback". A name added to a converter is thereby accepted here without a
    // change.
    static const Check avatar = [](const std::string& v) { return GameConfig::GetAvatarTypeFromCfg(v) != AvatarType::None; };
    static const Check enemy = [](const std::string& v) { return GameConfig::GetEnemyTypeFromCfg(v) != EnemyType::E_NONE; };
    static const Check weapon_kind = [](const std::string& v) { return GameConfig::GetWeaponTypeFromCfg(v) != WeaponType::NoGun; };
    static const Check npc = [](const std::string& v) { return GameConfig::GetNpcTypeFromCfg(v) != NpcType::N_NONE; };
    // Spawn places, priorities and owner types are compared with texts written here instead of a
    // converter, so a new one has to be added to these lines by hand.
    static const Check spawn = [](const std::string& v) { return v == "grave" || v == "nest"; };
    static const Check priority = [](const std::string& v) { return v == "Player" || v == "Hostage"; };
    // "0" is let through before the converter is asked, because it is a permitted entry and not a
    // misspelt currency.
    static const Check currency = [](const std::string& v) { return v == "0" || GameConfig::GetCurrencyType(v) != GameCurrencyType::None; };
    static const Check owner_type = [](const std::string& v) { return v == "Avatar" || v == "Monster"; };
    // Either kind of owner is accepted, whatever `ownerType` says in the same row. The lambda can
    // use `avatar` and `enemy` without capturing them because they are static.
    static const Check skill_owner = [](const std::string& v) { return avatar(v) || enemy(v); };
    // The outer key is the bare name of the element, not its path, so the one entry "enemy" serves
    // the rows of every wave table and "SideQuestOrder" serves both side lists. Only attributes
    // that are present get checked, and one that is not listed here passes.
    static const std::map<std::string, std::map<std::string, Check>> named = {
        {"Avatar", {{"type", avatar}}},
        {"Weapon", {{"type", weapon_kind}, {"owner", avatar}, {"BuyCurrencyType", currency},
                    {"UpgradeCurrencyType", currency}, {"BulletShopCurrencyType", currency},
                    {"BulletBattleCurrencyType", currency}}},
        {"Skill", {{"ownerType", owner_type}, {"owner", skill_owner}}},
        {"Monster", {{"name", enemy}, {"priority", priority}}},
        {"MonsterLoadShow", {{"monster", enemy}}},
        {"NPC", {{"name", npc}}},
        {"enemy", {{"type", enemy}, {"spawn", spawn}}},
        {"MainQuest", {{"boss", enemy}, {"avatar", avatar}}},
        {"SideQuestOrder", {{"boss", enemy}}},
        {"Boss", {{"name", enemy}}},
    };
    return named;
}

// Reads the XML directly and loads no GameConfig, because a finished load no longer shows which
// attributes were ignored. It needs none of the fixture's shared state.
TEST(ShippedTableNames, EveryElementAndAttributeIsOneTheLoadersRead) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(GAME_ASSETS_DIR) / "resources" / "Config";
    std::set<std::string> files;
    // Every entry of the folder is taken, whatever its ending, so a stray backup copy or a
    // subfolder also makes the comparison fail. Comparing whole sets catches both a surplus file
    // and a missing one.
    for (const auto& entry : fs::directory_iterator(folder)) files.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (const std::string& name : GameConfig::TableNames()) expected.insert(name + ".xml");
    EXPECT_EQ(files, expected) << "a shipped file that no loader asks for, or a table without its file";

    for (const std::string& table : GameConfig::TableNames()) {
        auto schema_it = ShippedSchema().find(table);
        // A table added to TableNames needs an entry in ShippedSchema, or the test stops here
        // before its file is opened.
        ASSERT_NE(schema_it, ShippedSchema().end()) << table;
        const std::vector<ElementSchema>& schema = schema_it->second;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((folder / (table + ".xml")).c_str())) << table;
        pugi::xml_node root = doc.document_element();
        EXPECT_TRUE(root.attributes().begin() == root.attributes().end()) << table << ": the document element's attributes are not read";

        // Created anew for each table and kept outside the visitor, so that one call after another
        // adds to the same sets.
        std::map<std::string, std::set<std::string>> keys_seen;
        // A std::function and not `auto`, because the lambda calls itself and needs a name with a
        // known type for that. It captures by reference, which is fine as it is only called within
        // this pass of the loop.
        std::function<void(pugi::xml_node, const std::string&)> visit = [&](pugi::xml_node node, const std::string& parent) {
            for (pugi::xml_node child : node.children()) {
                // Comments and text between the elements are nodes too and have to be passed over.
                if (child.type() != pugi::node_element) continue;
                // Below the document element the parent is empty, so a row is simply "Avatar", and
                // its child becomes "Avatar/HP". An element that is valid in one place is
                // therefore unknown in another: "HP" directly below the document element is
                // reported.
                const std::string path = parent.empty() ? child.name() : parent + "/" + child.name();
                auto element = std::find_if(schema.begin(), schema.end(),
                                            [&](const ElementSchema& e) { return path == e.path; });
                if (element == schema.end()) {
                    ADD_FAILURE() << table << ": element \"" << path << "\" is not read";
                    // The children of an unknown element are skipped, since none of their paths
                    // could be listed either. One misplaced element gives one failure instead of a
                    // whole series.
                    continue;
                }
                const auto& allowed = element->attributes;
                // Compared as a std::string because comparing the two pointers would compare
                // addresses and not texts.
                const bool any = allowed.size() == 1 && std::string(allowed[0]) == "*";
                // Looked up once per element. The values are checked even where "*" allows any
                // attribute name.
                auto named = NamedValues().find(child.name());
                for (pugi::xml_attribute a : child.attributes()) {
                    const std::string name = a.name();
                    if (!any && std::none_of(allowed.begin(), allowed.end(), [&](const char* n) { return name == n; }))
                        ADD_FAILURE() << table << ": \"" << path << "\" has attribute \"" << name << "\", which is not read";
                    if (named != NamedValues().end()) {
                        auto check = named->second.find(name);
                        if (check != named->second.end() && !check->second(a.value()))
                            ADD_FAILURE() << table << ": \"" << path << "\" " << name << "=\"" << a.value()
                                          << "\" is not a listed name";
                    }
                }
                if (element->key) {
                    const std::string group = element->group ? element->group : element->path;
                    // pugixml gives an empty text for an attribute that is absent, so two rows of
                    // a group that both lack their key are reported as a repeat.
                    const std::string key = child.attribute(element->key).value();
                    // insert() tells in `second` whether the key was new. Example: with the group
                    // "items", a second row of the name "A" finds it already in the set and fails,
                    // whichever of the grouped elements it uses.
                    EXPECT_TRUE(keys_seen[group].insert(key).second)
                        << table << ": \"" << path << "\" " << element->key << "=\"" << key << "\" is listed twice";
                }
                // Hands on the full path, so deeper elements are judged by their place as well.
                // The listed paths have two levels at most, which means that any element below
                // those is reported.
                visit(child, path);
            }
        };
        // Starts with an empty parent, so the name of the document element never becomes part of a
        // path and is not checked.
        visit(root, "");
    }
}

} // namespace
