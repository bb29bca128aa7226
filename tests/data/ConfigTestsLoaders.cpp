// The table loaders on small tables: what each file's rows and single elements become, and what
// a table that breaks its rules does.
#include <cmath>

#include <gtest/gtest.h>

#include "data/config/ConfigXml.h"
#include "tests/data/ConfigTestsSupport.h"

namespace {

using config_tests::ConfigFixture;

// A weapon row with every required attribute; `extra` adds attributes, `children` the Ex child.
std::string WeaponRow(const std::string& name, const std::string& type, int max_level, const std::string& extra = "",
                      const std::string& children = "") {
    // Callers patch single attributes of this text through With(), which matches literally, so a
    // change of spelling, value or spacing here breaks their search strings. `extra` lands after
    // the last fixed attribute and `children` after the four base/max curves.
    return "<Weapon weapon_name=\"" + name + "\" type=\"" + type + "\" showName=\"" + name +
           "\" moveSpeedDrag=\"0\" price=\"100\" bulletShopPrice=\"10\" bulletBalletPrice=\"1\" CrystalUnlockPrice=\"0\""
           " battleButtleCountRatio=\"1\" initBullet=\"100\" buyBulletCount=\"30\" AfterFireTime=\"0.3\""
           " stretchRange=\"2\" stretchRangeRun=\"4\" AutoLock=\"1\" Recoil=\"1\" infinityAmmo=\"0\" ComboBase=\"1\""
           " dmgRatio=\"1\" upPriceRatio=\"1\" upDamagePriceRatio=\"1\" upFrequencyPriceRatio=\"1\" upClipPriceRatio=\"1\""
           " upStretchPriceRatio=\"1\" upRangePriceRatio=\"1\" maxLevel=\"" + std::to_string(max_level) +
           "\" existState=\"0\" secondaryWeapon=\"0\" comment=\"\" BuyCurrencyType=\"1\" UpgradeCurrencyType=\"1\""
           " BulletShopCurrencyType=\"1\" BulletBattleCurrencyType=\"3\" " + extra +
           "><Frequency base=\"0.1\" max=\"0.05\"/><stretchMaxRange base=\"10\" max=\"5\"/><Clip base=\"30\" max=\"60\"/>"
           "<Range base=\"20\" max=\"30\"/>" + children + "</Weapon>";
}

// An empty body still gives a well-formed document with a root and no rows, which is how the tests
// separate a missing element from broken XML.
std::string Table(const std::string& root, const std::string& body) { return "<" + root + ">" + body + "</" + root + ">"; }

// The text with one piece replaced; the piece must be there.
std::string With(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced. A miss is reported with EXPECT rather than ASSERT, because
    // ASSERT returns without a value and this function must return a string; the caller then goes
    // on with the unchanged text.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// GoogleTest builds a new fixture object for each TEST_F, so each test starts with its own config.
// Inside one test the same config is loaded again and again, which is what lets the tests check
// that a reload replaces earlier rows.
class ConfigLoaderTest : public ConfigFixture {
protected:
    void SetUp() override {
        // An overriding SetUp replaces the base one, so it has to be called explicitly, and before
        // the helpers below are used.
        ConfigFixture::SetUp();
        UseEditor(); // shipped resources only
        cfg = NewConfig();
    }
    // Null until SetUp has run. This class never deletes it.
    GameConfig* cfg = nullptr;
};

// A row applies from its levelRange up to the next row's, and the value is base x para^(level -
// levelRange). The exponent starts again at 0 where a new row takes over.
TEST_F(ConfigLoaderTest, StandardDpsIsAPowerCurveAndPricesStartAtLevelTwo) {
    // The MP5 row's maxLevel of 12 decides how many levels the standard tables are expanded to,
    // hence the 12 dps entries expected below.
    SetShipped("WeaponCfg", Table("WeaponCfg", WeaponRow("MP5", "Rifle", 12)));
    SetShipped("StandardWeaponCfg", Table("StandardWeaponCfg",
        "<StandardWeaponDps levelRange=\"1\" base=\"100\" para=\"1.1\"/>"
        "<StandardWeaponDps levelRange=\"10\" base=\"300\" para=\"1.05\"/>"
        "<StandardWeaponPrice levelRange=\"1\" base=\"50\" para=\"2\"/>"
        "<StandardWeaponVoucher levelRange=\"1\" base=\"3\" para=\"1\"/>"
        "<StandardWeaponVoucher levelRange=\"6\" base=\"8\" para=\"1.5\"/>"));
    // The order matters: the standard tables are filled up to the level read from the weapon
    // table.
    cfg->LoadWeaponConfig();
    cfg->LoadStandardWeaponConfig();

    const auto& dps = cfg->Standard_Weapon_Dps_Info;
    ASSERT_EQ(dps.size(), 12u);
    EXPECT_FLOAT_EQ(*dps.Find(1), 100.0f);
    EXPECT_FLOAT_EQ(*dps.Find(2), 110.0f);
    // Level 9 is the last one under the first row: 100 x 1.1^8 = 214.36. Level 10 then starts at
    // the second row's base of 300, and level 12 gives 300 x 1.05^2 = 330.75.
    EXPECT_NEAR(*dps.Find(9), 214.36f, 0.01f);
    EXPECT_FLOAT_EQ(*dps.Find(10), 300.0f);
    EXPECT_NEAR(*dps.Find(12), 330.75f, 0.01f);

    // Level 1 has no price entry, so 12 levels give 11 prices. The exponent still counts from
    // levelRange 1: level 2 costs 50 x 2^1 = 100 and level 4 costs 50 x 2^3 = 400.
    EXPECT_FALSE(cfg->Standard_Weapon_Price_Info.Contains(1));
    EXPECT_EQ(cfg->Standard_Weapon_Price_Info.size(), 11u);
    EXPECT_FLOAT_EQ(*cfg->Standard_Weapon_Price_Info.Find(2), 100.0f);
    EXPECT_FLOAT_EQ(*cfg->Standard_Weapon_Price_Info.Find(4), 400.0f);
    // Level 5 is still under the first voucher row, whose para of 1 keeps it at 3. Level 7 is one
    // step into the row from level 6: 8 x 1.5^1 = 12.
    EXPECT_FLOAT_EQ(*cfg->Standard_Weapon_Price_Voucher_Info.Find(5), 3.0f);
    EXPECT_FLOAT_EQ(*cfg->Standard_Weapon_Price_Voucher_Info.Find(7), 12.0f);
    // The raw rows stay for the scene's linear rule.
    EXPECT_EQ(cfg->Standard_Weapon_Dps_Set.size(), 2u);

    // A range key far below level 1 still covers it.
    SetShipped("StandardWeaponCfg", Table("StandardWeaponCfg",
        "<StandardWeaponDps levelRange=\"-2147483648\" base=\"100\" para=\"1\"/>"
        "<StandardWeaponPrice levelRange=\"1\" base=\"50\" para=\"2\"/>"
        "<StandardWeaponVoucher levelRange=\"1\" base=\"3\" para=\"1\"/>"));
    // For level 12 the distance to this range key is 12 + 2147483648 = 2147483660, more than a
    // 32-bit int can hold. With para 1 the power is 1 for whatever exponent, so the expected value
    // is simply the base.
    cfg->LoadStandardWeaponConfig();
    EXPECT_FLOAT_EQ(*cfg->Standard_Weapon_Dps_Info.Find(12), 100.0f);
}

// The weapon table is valid in each case, so the error has to come from the standard table. Both
// the table name and a piece of the message are checked, to make sure the load failed for the
// intended reason.
TEST_F(ConfigLoaderTest, StandardTablesMustCoverEveryLevelOfTheReference) {
    struct Case {
        const char* what;
        std::string weapons;
        std::string standard;
        // Text that must occur somewhere in the error message; the rest of the wording is free to
        // change.
        const char* fragment;
    };
    // This and the next string are the valid halves of a table. A case joins one of them to a
    // faulty other half, so that a single rule is broken at a time.
    const std::string dps = "<StandardWeaponDps levelRange=\"1\" base=\"100\" para=\"1.1\"/>";
    const std::string price = "<StandardWeaponPrice levelRange=\"1\" base=\"50\" para=\"2\"/>"
                              "<StandardWeaponVoucher levelRange=\"1\" base=\"3\" para=\"1\"/>";
    // In the first case the only dps row starts at level 2, so nothing covers level 1. In the
    // second the dps and price rows are complete and the voucher rows are absent altogether.
    const Case cases[] = {
        {"a dps range starting above 1", WeaponRow("MP5", "Rifle", 10),
         "<StandardWeaponDps levelRange=\"2\" base=\"100\" para=\"1.1\"/>" + price, "for level 1"},
        {"no voucher rows", WeaponRow("MP5", "Rifle", 10),
         dps + "<StandardWeaponPrice levelRange=\"1\" base=\"50\" para=\"2\"/>", "StandardWeaponVoucher"},
    };
    for (const auto& c : cases) {
        SetShipped("WeaponCfg", Table("WeaponCfg", c.weapons));
        SetShipped("StandardWeaponCfg", Table("StandardWeaponCfg", c.standard));
        // Called outside the try block, so an error from the weapon table fails the test instead
        // of passing for the expected one.
        cfg->LoadWeaponConfig();
        try {
            cfg->LoadStandardWeaponConfig();
            // ADD_FAILURE does not end the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const ConfigLoadError& e) {
            EXPECT_EQ(e.Table(), "StandardWeaponCfg") << c.what;
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// Covers optional attributes and children in both states, values outside the known names, and the
// one setting that a weapon row writes to the config itself.
TEST_F(ConfigLoaderTest, WeaponRowsOptionalPartsAndTheChainsawPercent) {
    // Saw2 stands after the Chainsaw with the same type and an Ex child that has no skillPara, so
    // the test also shows that such a row leaves the percent already read alone.
    SetShipped("WeaponCfg", Table("WeaponCfg",
        With(WeaponRow("MP5", "Rifle", 30), "AutoLock=\"1\"", "AutoLock=\"2\"") +
        WeaponRow("Chainsaw", "Saw", 10, "sellPrice=\"250\" combination=\"3\" unlockDay=\"-1\"",
                  "<Ex skillPara=\"35\" power=\"2.5\"/>") +
        WeaponRow("Saw2", "Saw", 10, "", "<Ex power=\"1\"/>") +
        With(WeaponRow("Odd", "Spear", 5), "BuyCurrencyType=\"1\"", "BuyCurrencyType=\"4\"")));
    cfg->LoadWeaponConfig();

    // Two dereferences are needed: the first opens the lookup result, the second the row handle
    // stored in the table.
    const WeaponConfig& mp5 = **cfg->WeaponConfig_Set.Find("MP5");
    EXPECT_FALSE(mp5.is_auto_lock); // "2" is not a true flag
    // An absent sellPrice or Ex child is kept as an empty optional, which a caller can tell apart
    // from a price of 0 or an Ex child without attributes. An absent combination simply becomes 0.
    EXPECT_FALSE(mp5.sell_price.has_value());
    EXPECT_FALSE(mp5.Ex_conf.has_value());
    EXPECT_EQ(mp5.combination_count, 0);
    EXPECT_EQ(mp5.owner, AvatarType::None);

    const WeaponConfig& saw = **cfg->WeaponConfig_Set.Find("Chainsaw");
    // ASSERT rather than EXPECT, since the next line dereferences the optional.
    ASSERT_TRUE(saw.sell_price.has_value());
    EXPECT_EQ(saw.sell_price->GetIntVal(), 250);
    EXPECT_EQ(saw.combination_count, 3);
    EXPECT_EQ(saw.unlock_day, -1);
    ASSERT_TRUE(saw.Ex_conf.has_value());
    // Exact comparison is fine here because 2.5 has an exact binary representation.
    EXPECT_EQ(saw.Ex_conf->Get("power"), 2.5f);
    // The 35 comes from skillPara in the Chainsaw's Ex child and is stored on the config, not only
    // in the row.
    EXPECT_EQ(cfg->chaisaw_skill_percent, 35);

    const WeaponConfig& odd = **cfg->WeaponConfig_Set.Find("Odd");
    // An unknown type name does not refuse the row: "Spear" is kept under its own weapon name with
    // the type NoGun.
    EXPECT_EQ(odd.wType, WeaponType::NoGun);
    EXPECT_EQ(odd.BuyCurrencyType, GameCurrencyType::None); // "4" is no currency

    // Without "skillPara" the percent stays at its default.
    SetShipped("WeaponCfg", Table("WeaponCfg", WeaponRow("MP5", "Rifle", 30) + WeaponRow("Saw2", "Saw", 10, "", "<Ex a=\"1\"/>")));
    // The same config held 35 from the load before, so getting 20 shows that each load starts
    // again from the default and does not carry the old percent over.
    cfg->LoadWeaponConfig();
    EXPECT_EQ(cfg->chaisaw_skill_percent, 20);
}

// Unlike an unknown type or currency, which only falls back to a default, each of these faults
// makes the whole load throw.
TEST_F(ConfigLoaderTest, WeaponRowErrorsStopTheTable) {
    // Each entry changes one thing in an otherwise valid table. The search string for dmgRatio
    // includes the leading space, so that removing the attribute leaves the tag well formed. In
    // the last entry AK47 reaches level 11 while MP5 stops at 10.
    const std::pair<const char*, std::string> cases[] = {
        {"top level 1", WeaponRow("MP5", "Rifle", 1)},
        {"a non-numeric Ex attribute", WeaponRow("MP5", "Rifle", 10, "", "<Ex explodeRange=\"wide\"/>")},
        {"a malformed price", With(WeaponRow("MP5", "Rifle", 10), " price=\"100\"", " price=\"lots\"")},
        {"a missing ratio", With(WeaponRow("MP5", "Rifle", 10), " dmgRatio=\"1\"", "")},
        {"a missing curve", With(WeaponRow("MP5", "Rifle", 10), "<Clip base=\"30\" max=\"60\"/>", "")},
        // The reference weapon bounds every other weapon's levels.
        {"no MP5", WeaponRow("AK47", "Rifle", 10)},
        {"a weapon above the reference", WeaponRow("MP5", "Rifle", 10) + WeaponRow("AK47", "Rifle", 11)},
    };
    for (const auto& [what, row] : cases) {
        SetShipped("WeaponCfg", Table("WeaponCfg", row));
        // The config is not reset between cases, so a load that threw must leave it able to take
        // the next one.
        EXPECT_THROW(cfg->LoadWeaponConfig(), ConfigLoadError) << what;
    }
}

// Rows with a repeated level add a further line to that level, where the keyed rows of other
// tables replace the earlier one.
TEST_F(ConfigLoaderTest, EnemyWavesAppendPerLevelInFileOrder) {
    // Level 3 appears twice with level 2 between, so the order of the levels and the order of the
    // lines inside a level can be checked separately.
    SetShipped("EnemyWaveNormalCfg", Table("EnemyWaveNormalCfg",
        "<WaveNormal level=\"3\"><enemy type=\"Zombie\" count=\"4\" spawn=\"grave\"/>"
        "<enemy type=\"Nurse\" count=\"2\" spawn=\"nest\"/></WaveNormal>"
        "<WaveNormal level=\"2\"><enemy type=\"Boomer\" count=\"1\" spawn=\"Nest\"/></WaveNormal>"
        "<WaveNormal level=\"3\"><enemy type=\"Ghost\" count=\"5\" spawn=\"nest\"/></WaveNormal>"
        "<WaveNormal level=\"7\"/>"
        "<IntervalCfg wave=\"6\" line=\"1.5\"/>"));
    cfg->LoadEnemyWaveNormalConfig();

    const auto& table = cfg->EnemyWaveInfo_Normal_Set;
    std::vector<int> levels;
    for (const auto& [level, list] : table) levels.push_back(level);
    // Levels are listed by first appearance, not sorted, and the second row for level 3 does not
    // move it behind level 2.
    EXPECT_EQ(levels, (std::vector<int>{3, 2, 7}));

    const auto& three = (*table.Find(3))->wave_info_list;
    // The two WaveNormal rows of level 3 stay separate lines: the first has two spawns, the second
    // one. These sizes are asserted because the lines below index into them.
    ASSERT_EQ(three.size(), 2u);
    ASSERT_EQ(three[0].spawn_info_list.size(), 2u);
    EXPECT_EQ(three[0].spawn_info_list[0].EType(), EnemyType::E_ZOMBIE);
    EXPECT_EQ(three[0].spawn_info_list[0].Count(), 4);
    EXPECT_EQ(three[0].spawn_info_list[1].From(), SpawnFromType::Nest);
    // "Ghost" is no known enemy, yet its entry stays in the line with type E_NONE instead of being
    // dropped.
    EXPECT_EQ(three[1].spawn_info_list[0].EType(), EnemyType::E_NONE);

    // "Nest" with a capital is not the nest.
    EXPECT_EQ((*table.Find(2))->wave_info_list[0].spawn_info_list[0].From(), SpawnFromType::Grave);
    // A WaveNormal without enemies still counts as a line, so level 7 has one line with an empty
    // spawn list.
    EXPECT_TRUE((*table.Find(7))->wave_info_list[0].spawn_info_list.empty());
    EXPECT_FLOAT_EQ(cfg->EnemyWave_Interval_Normal.wave_interval, 6.0f);
    EXPECT_FLOAT_EQ(cfg->EnemyWave_Interval_Normal.line_interval, 1.5f);

    // The lines of a level still held stay whole once the table is read again and replaced.
    const ConfigRow<EnemyWaveInfoList> kept = *table.Find(3);
    SetShipped("EnemyWaveNormalCfg", Table("EnemyWaveNormalCfg",
        "<WaveNormal level=\"3\"><enemy type=\"Nurse\" count=\"9\" spawn=\"nest\"/></WaveNormal>"
        "<IntervalCfg wave=\"6\" line=\"1.5\"/>"));
    cfg->LoadEnemyWaveNormalConfig();
    // `table` is a reference to the config's member, so it shows the new rows after the reload,
    // while `kept` goes on showing the two old lines.
    EXPECT_EQ((*table.Find(3))->wave_info_list[0].spawn_info_list[0].Count(), 9);
    ASSERT_EQ(kept->wave_info_list.size(), 2u);
    ASSERT_EQ(kept->wave_info_list[0].spawn_info_list.size(), 2u);
    EXPECT_EQ(kept->wave_info_list[0].spawn_info_list[1].EType(), EnemyType::E_NURSE);
    EXPECT_EQ(kept->wave_info_list[1].spawn_info_list[0].Count(), 5);

    // The wave row itself is valid; what makes the load throw is the absent single element, so the
    // intervals have no silent default.
    SetShipped("EnemyWaveNormalCfg", Table("EnemyWaveNormalCfg", "<WaveNormal level=\"1\"/>"));
    EXPECT_THROW(cfg->LoadEnemyWaveNormalConfig(), ConfigLoadError); // no IntervalCfg
}

// The long texts of a table share blocks: every row reads back its own text, empty, short, across
// the end of a block or longer than one, and keeps it after the table is read again.
TEST_F(ConfigLoaderTest, RowTextsStayWholeAcrossBlocksAndReloads) {
    // One text is empty, one has two characters and one has 5000, long enough to stand for a text
    // larger than a block.
    std::vector<std::string> comments = {"", "Go", std::string(5000, 'L')};
    // Thirty texts of 290 to 319 characters, 9135 in total, so that they run over block ends at
    // varying offsets. The letter or the length differs from text to text, so a row that read its
    // neighbour's text would be noticed.
    for (int i = 0; i < 30; ++i) comments.push_back(std::string(290 + i, static_cast<char>('a' + i % 26)));
    std::string rows;
    // The first row must be named MP5, because the loader refuses a weapon table without that
    // reference. All rows have the same maxLevel, so none goes above it.
    for (size_t i = 0; i < comments.size(); ++i)
        rows += With(WeaponRow(i == 0 ? "MP5" : "W" + std::to_string(i), "Rifle", 10), "comment=\"\"",
                     "comment=\"" + comments[i] + "\"");
    SetShipped("WeaponCfg", Table("WeaponCfg", rows));
    cfg->LoadWeaponConfig();
    // Asserted because the loop at the end uses the same index for `kept` and `comments`; that
    // works since the table iterates in file order.
    ASSERT_EQ(cfg->WeaponConfig_Set.size(), comments.size());
    std::vector<ConfigRow<WeaponConfig>> kept;
    // Copies each row handle, so the old rows can still be reached once the table holds others.
    for (const auto& [name, row] : cfg->WeaponConfig_Set) kept.push_back(row);

    SetShipped("WeaponCfg", Table("WeaponCfg", With(WeaponRow("MP5", "Rifle", 10), "comment=\"\"", "comment=\"new\"")));
    // This replaces 33 rows by a single one. The texts held through `kept` must not be overwritten
    // by the new table's texts.
    cfg->LoadWeaponConfig();
    EXPECT_EQ((*cfg->WeaponConfig_Set.Find("MP5"))->comment, "new");
    for (size_t i = 0; i < comments.size(); ++i) {
        EXPECT_EQ(kept[i]->comment, comments[i]) << i;
        // A copy of the whole config struct, taken after the reload, must carry the full text as
        // well, not just the row it was copied from.
        const WeaponConfig copy = *kept[i];
        EXPECT_EQ(copy.comment.str(), comments[i]) << i;
    }
}

// Rows are keyed by the enum that their name maps to, and a later row with the same key wins.
// Names that map to nothing share a single key, so they replace each other too.
TEST_F(ConfigLoaderTest, EnemyAndNpcRowsFollowTheReplaceRule) {
    std::string enemies = Shipped("EnemyCfg");
    // "%" stands for the name and "%S" for the walk speed; the lambda below fills both in.
    const std::string monster = "<Monster name=\"%\" viewRange=\"1\" attackRange=\"1\" walkSpeed=\"%S\" missionWeight=\"1\""
                                " attackFrequency=\"1\" hpRatio=\"1\" damRatio=\"1\" rewardRatio=\"1\" priority=\"Hostage\""
                                " loadContent=\"\"/>";
    auto row = [&](const std::string& name, const std::string& speed) {
        std::string r = monster;
        // This finds the first "%" in the text, so the name's placeholder must stay ahead of "%S"
        // in the template.
        r.replace(r.find('%'), 1, name);
        r.replace(r.find("%S"), 2, speed);
        return r;
    };
    // Appended after the shipped rows: the second Boomer replaces the first in its place.
    enemies.insert(enemies.rfind("</EnemyCfg>"), row("Boomer", "9") + row("Ghost", "1") + row("Wraith", "2"));
    SetShipped("EnemyCfg", enemies);
    cfg->LoadEnemyConfig();
    const EnemyConfig& boomer = **cfg->EnemyConfig_Set.Find(EnemyType::E_BOOMER);
    EXPECT_FLOAT_EQ(boomer.speed_val, 9.0f);
    EXPECT_EQ(boomer.attack_priority, EnemyAttackPriority::Hostage);
    // The replacing row has no Ex child, so none is held. The later row stands alone and is not
    // merged with the one it replaces.
    EXPECT_FALSE(boomer.Ex_conf.has_value());
    const EnemyConfig& none = **cfg->EnemyConfig_Set.Find(EnemyType::E_NONE);
    // Ghost and Wraith both map to E_NONE, so only the later of the two is left. The row keeps its
    // name as written even though its key says nothing about it.
    EXPECT_EQ(none.enemy_name, "Wraith");

    SetShipped("NpcCfg", Table("NpcCfg", "<NPC name=\"guard\" walkSpeed=\"2\" hpRatio=\"1\"/>"
                                         "<NPC name=\"worker\" walkSpeed=\"2.5\" hpRatio=\"2\"/>"));
    cfg->LoadNpcConfig();
    // "guard" is not a known NPC name and lands under N_NONE, while "worker" gets its own key.
    EXPECT_EQ((*cfg->NpcConfig_Set.Find(NpcType::N_NONE))->npc_name, "guard");
    EXPECT_FLOAT_EQ((*cfg->NpcConfig_Set.Find(NpcType::N_WORKER))->speed_val, 2.5f);
}

// Takes optional attributes out of a shipped row and checks what stands in for them, then reads a
// colour whose channels lie outside 0 to 255.
TEST_F(ConfigLoaderTest, AvatarRowDefaultsAndSceneColours) {
    EditShipped("AvatarCfg", "firstSkill=\"Enchant\" worth1=", "worth1=");
    // Read after the edit above, so that this copy already lacks firstSkill; the SetShipped call
    // below would otherwise bring it back.
    std::string text = Shipped("AvatarCfg");
    // Drop the Doctor's worth thresholds too.
    size_t doctor = text.find("avatar_name=\"Doctor\"");
    // The search starts at the Doctor's name so that another avatar's thresholds are not hit.
    // Everything from worth1 up to unlockDay is then cut, which relies on the attribute order in
    // the shipped file.
    size_t worth = text.find(" worth1=", doctor);
    text.erase(worth, text.find(" unlockDay=", doctor) - worth);
    text.insert(text.rfind("</AvatarCfg>"),
                "<ChannelSceneColor name=\"Test\" color_r=\"300\" color_g=\"-1\" color_b=\"0\" color_a=\"255\"/>");
    SetShipped("AvatarCfg", text);
    cfg->LoadAvatarConfig();

    const AvatarConfig& doctor_row = **cfg->AvatarConfig_Set.Find(AvatarType::Doctor);
    // A missing firstSkill becomes the text "None", not an empty string, so code testing for "no
    // skill" has to compare with that word.
    EXPECT_EQ(doctor_row.first_skill, "None");
    EXPECT_EQ(doctor_row.avatar_worth_1, 0);
    EXPECT_EQ(doctor_row.avatar_worth_2, 0);
    EXPECT_EQ(doctor_row.Second_Weapon_Cfg.size(), 1u);
    engine::Color32 c = *cfg->Channel_Scene_Color_Set.Find("Test");
    EXPECT_EQ(c.r, 44);  // low eight bits of 300
    // The low eight bits of -1 are all set, which gives 255. Channels wrap and are not clamped;
    // clamping would have given 0 here and 255 for the red one.
    EXPECT_EQ(c.g, 255);
}

TEST_F(ConfigLoaderTest, AvatarTableRefusesWhatLaterDividesByZero) {
    // Each entry holds a description and then the text to find and its replacement. An empty
    // replacement removes the element.
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"a top level of 1", {"maxLevel=\"10\"", "maxLevel=\"1\""}},
        {"no exchange rate", {"toCash=\"200\"", "toCash=\"0\""}},
        {"no avatar-level row for level 1", {"<AvatarExp levelRange=\"1\"", "<AvatarExp levelRange=\"2\""}},
        {"a missing curve child", {"<Armor base=\"0\" max=\"30\"/>", ""}},
        {"a missing single element", {"<RebirthGod time=\"3\"/>", ""}},
    };
    const std::string original = Shipped("AvatarCfg");
    for (const auto& [what, edit] : cases) {
        // Restoring the shipped table first keeps the edits from adding up, so each load fails for
        // its own entry only.
        SetShipped("AvatarCfg", original);
        EditShipped("AvatarCfg", edit.first, edit.second);
        EXPECT_THROW(cfg->LoadAvatarConfig(), ConfigLoadError) << what;
    }
}

// Avatar and monster skills go to separate maps. A skill of another owner kind loads without an
// error but appears in neither.
TEST_F(ConfigLoaderTest, SkillsGoToTheMapOfTheirOwnerKind) {
    std::string text = Shipped("SkillCfg");
    // Cuts one complete Skill element out of the shipped text. The 8 on the next line is the
    // length of "</Skill>", which keeps the end tag in the copy.
    std::string boss_skill = text.substr(text.find("<Skill name=\"FatCookSummon\""));
    boss_skill = boss_skill.substr(0, boss_skill.find("</Skill>") + 8);
    std::string renamed = boss_skill;
    // 13 and 19 are the lengths of the replaced strings. They must match exactly, or the copy
    // would lose characters or keep leftovers.
    renamed.replace(renamed.find("FatCookSummon"), 13, "Stomp");
    renamed.replace(renamed.find("ownerType=\"Monster\""), 19, "ownerType=\"Boss\"");
    text.insert(text.rfind("</SkillCfg>"), renamed);
    SetShipped("SkillCfg", text);
    cfg->LoadSkillConfig();

    EXPECT_FALSE(cfg->Skill_Avatar_Set.Contains("Stomp"));
    EXPECT_FALSE(cfg->Skill_Monster_Set.Contains("Stomp"));
    // The original skill must still be there: adding a renamed copy with another owner kind does
    // not disturb it.
    ASSERT_TRUE(cfg->Skill_Monster_Set.Contains("FatCookSummon"));
    EXPECT_EQ((*cfg->Skill_Monster_Set.Find("FatCookSummon"))->owner_enmey, EnemyType::E_FATCOOK);
    EXPECT_EQ((*cfg->Skill_Avatar_Set.Find("Enchant"))->owner_avatar, AvatarType::Doctor);
}

// Checks the defaults of a row that has nothing but its level against a full row, then which row
// wins for a repeated side day, and last how mission comments are filled in.
TEST_F(ConfigLoaderTest, MissionRowsReadOnlyTheirOwnAttributes) {
    cfg->LoadWeaponConfig();
    SetShipped("MainQuestCfg", Table("MainQuestCfg",
        "<MainQuest level=\"1\"/>"
        "<MainQuest level=\"2\" scene=\"Depot\" mode=\"5\" boss=\"Shark\" comment=\"Go\" avatar=\"Cowboy\""
        " prob=\"StoryPage_1|StoryPage_2\" weapon=\"PGM\"/>"));
    cfg->LoadMainQuestConfig();
    const QuestInfo& bare = **cfg->Main_Quest_Order.Find(1);
    EXPECT_EQ(bare.mission_day_type, MissionDayType::Main);
    EXPECT_EQ(bare.mission_type, MissionType::None);
    // The boss of a row without a boss attribute is E_FATCOOK, not E_NONE, so boss_type alone does
    // not tell whether the mission has a boss. Here mission_type None does.
    EXPECT_EQ(bare.boss_type, EnemyType::E_FATCOOK);
    EXPECT_EQ(bare.avatar, AvatarType::None);
    EXPECT_TRUE(bare.scene_name.empty() && bare.mission_tag.empty() && bare.reward_prob.empty() &&
                bare.reward_weapon.empty());
    const QuestInfo& full = **cfg->Main_Quest_Order.Find(2);
    // Mode 5 in the table is the Boss mission type.
    EXPECT_EQ(full.mission_type, MissionType::Boss);
    EXPECT_EQ(full.boss_type, EnemyType::E_SHARK);
    EXPECT_EQ(full.avatar, AvatarType::Cowboy);
    EXPECT_EQ(full.reward_weapon, "PGM");

    SetShipped("SideQuestCfg", Table("SideQuestCfg",
        "<SideQuestOrder level=\"1\" mode=\"8\"/>"
        "<SideQuestOrder level=\"2\" scene=\"Church\" mode=\"1\" comment=\"ignored\" avatar=\"Swat\"/>"
        "<SideQuestOrder level=\"2\" scene=\"Depot\" mode=\"2\"/>"
        "<CleanQuest comment=\"clean\"/><TimeQuest comment=\"time\"/><NpcResQuest comment=\"res\"/>"
        "<NpcConvoyQuest comment=\"convoy\"/><BossQuest comment=\"boss\"/>"));
    // The main table has to be loaded first: day 1 has mode 8, and such a day is refused unless a
    // main mission exists for it. The bare level 1 row above is enough.
    cfg->LoadSideQuestConfig();
    // Three rows give two entries, because day 2 is listed twice.
    ASSERT_EQ(cfg->Side_Quest_Order.size(), 2u);
    const QuestInfo& side = **cfg->Side_Quest_Order.Find(2);
    EXPECT_EQ(side.mission_day_type, MissionDayType::Side);
    EXPECT_EQ(side.scene_name, "Depot"); // the second row of day 2 replaced the first
    EXPECT_TRUE(side.mission_tag.empty());
    EXPECT_EQ(side.avatar, AvatarType::None);
    EXPECT_EQ(cfg->res_mission_comment, "res");

    // The descriptor takes the comment of its kind; other kinds keep their own text.
    QuestInfo quest = side;
    // The call is given no config, so it depends on the side table having been loaded before. Day
    // 2 has mode 2, whose comment is the one from TimeQuest.
    quest.SetQuestComment();
    EXPECT_EQ(quest.mission_tag, "time");
    // There is no comment element for tutorials, so the text set by hand has to survive the call.
    QuestInfo tutorial;
    tutorial.mission_type = MissionType::Tutorial;
    tutorial.mission_tag = "own";
    tutorial.SetQuestComment();
    EXPECT_EQ(tutorial.mission_tag, "own");
}

// Side days and spare missions must be numbered 1, 2, 3 and so on without holes, and a side day
// that stands for a main mission needs that mission to exist.
TEST_F(ConfigLoaderTest, MissionListsMustBeLookedUpWithoutGaps) {
    cfg->LoadWeaponConfig();
    cfg->LoadMainQuestConfig();
    // Added to both side tables below so that they are complete apart from the mission list and
    // can only fail on that.
    const std::string comments = "<CleanQuest comment=\"c\"/><TimeQuest comment=\"t\"/><NpcResQuest comment=\"r\"/>"
                                 "<NpcConvoyQuest comment=\"v\"/><BossQuest comment=\"b\"/>";
    struct Case {
        const char* what;
        const char* table;
        std::string xml;
    };
    // The first side table has days 1 and 3 but not 2. In the second both days have mode 8 while
    // the main table holds only level 1. The last spare table has two keys in a row, but they
    // start at 0.
    const Case cases[] = {
        {"a gap in the side days", "SideQuestCfg",
         Table("SideQuestCfg", "<SideQuestOrder level=\"1\" mode=\"1\"/><SideQuestOrder level=\"3\" mode=\"1\"/>" + comments)},
        {"a main day without a main mission", "SideQuestCfg",
         Table("SideQuestCfg", "<SideQuestOrder level=\"1\" mode=\"8\"/><SideQuestOrder level=\"2\" mode=\"8\"/>" + comments)},
        {"no spare missions", "SideQuestSpareCfg", Table("SideQuestSpareCfg", "")},
        {"spare keys from 0", "SideQuestSpareCfg",
         Table("SideQuestSpareCfg", "<SideQuestOrder level=\"0\" mode=\"1\"/><SideQuestOrder level=\"1\" mode=\"1\"/>")},
    };
    // Cuts the main table down to one mission before the loop; without this, day 2 of the second
    // case might find a main mission and load.
    SetShipped("MainQuestCfg", Table("MainQuestCfg", "<MainQuest level=\"1\" mode=\"1\"/>"));
    cfg->LoadMainQuestConfig();
    for (const auto& c : cases) {
        SetShipped(c.table, c.xml);
        // Converted to std::string because comparing two const char* values would compare
        // addresses and not the text.
        if (std::string(c.table) == "SideQuestCfg") {
            EXPECT_THROW(cfg->LoadSideQuestConfig(), ConfigLoadError) << c.what;
        } else {
            EXPECT_THROW(cfg->LoadSideQuestSpareConfig(), ConfigLoadError) << c.what;
        }
    }
}

TEST_F(ConfigLoaderTest, DifficultyTablesCoverDayOne) {
    // Moving a range from level 1 to 2, 3 or 5 leaves day 1 uncovered. Renaming DailyQuestPrice
    // has the effect of removing it, since an element is looked up by its exact name.
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"SideQuestDifficultyCfg", {"<SideQuestHpDifficulty levelRange=\"1\"", "<SideQuestHpDifficulty levelRange=\"2\""}},
        {"SideQuestDifficultyCfg", {"<SideQuestDmgDifficulty levelRange=\"1\"", "<SideQuestDmgDifficulty levelRange=\"5\""}},
        {"DailyQuestDifficultyCfg", {"<DailyQuestHpDifficulty levelRange=\"1\"", "<DailyQuestHpDifficulty levelRange=\"3\""}},
        {"DailyQuestDifficultyCfg", {"<DailyQuestPrice", "<DailyQuestCost"}},
        // The standard enemy's damage per second divides by it.
        {"MainQuestDifficultyCfg", {"deathTime=\"11.9\"", "deathTime=\"0\""}},
    };
    for (const auto& [table, edit] : cases) {
        const std::string original = Shipped(table);
        EditShipped(table, edit.first, edit.second);
        if (std::string(table) == "SideQuestDifficultyCfg") {
            EXPECT_THROW(cfg->LoadSideQuestDifficultyConfig(), ConfigLoadError) << edit.second;
        } else if (std::string(table) == "MainQuestDifficultyCfg") {
            EXPECT_THROW(cfg->LoadMainQuestDifficultyConfig(), ConfigLoadError) << edit.second;
        } else {
            EXPECT_THROW(cfg->LoadDailyQuestDifficultyConfig(), ConfigLoadError) << edit.second;
        }
        // Two entries edit the same table, and the load after the loop needs the shipped rows, so
        // the original text goes back after each case.
        SetShipped(table, original);
    }
    cfg->LoadSideQuestDifficultyConfig();
    // Day 7 on a table whose row 1 is (hpN 1, 30, 4): 30 + 4 x 6.
    const auto* row = FindLevelRangeRow(cfg->Side_Quest_Hp_Difficulty_Set, 7);
    // Asserted because the next line reads through the pointer.
    ASSERT_NE(row, nullptr);
    // The row is linear in the days since its own start: 30 + 4 x (7 - 1) = 54.
    EXPECT_FLOAT_EQ((*row)->hpParaA + (*row)->hpParaB * static_cast<float>(7 - (*row)->hp_n), 54.0f);
}

TEST_F(ConfigLoaderTest, LotteryDefaultsAndItsAddRule) {
    // Awards name weapons and fragments, and the loader refuses a name it can't find, so both of
    // those tables have to be loaded before the lottery.
    cfg->LoadWeaponConfig();
    cfg->LoadProbsConfig();
    const std::string original = Shipped("LotteryCfg");

    // Without "LotteryAward" the bar keeps what the store held: 20 draws, 50 crystals.
    EditShipped("LotteryCfg", "<LotteryAward count=\"20\" crystal=\"50\"/>", "");
    cfg->LoadLotteryConfig();
    // The defaults equal the shipped numbers, so this alone would not prove that the element is
    // ever read. The later load with 30 and 80 does.
    EXPECT_EQ(cfg->lottery_award_count.GetIntVal(), 20);
    EXPECT_EQ(cfg->lottery_count_award.GetIntVal(), 50);
    EXPECT_EQ(cfg->lottery_price.GetIntVal(), 3);
    EXPECT_EQ(cfg->Lottery_Seat_Count_Set.size(), cfg->Lottery_Seat_Weight_Set.size());
    std::vector<std::string> level3;
    for (const auto& item : cfg->GetLotteryAwardWithLevel(3)) level3.push_back(item->award_name);
    EXPECT_EQ(level3, (std::vector<std::string>{"Laser_Part1", "Laser_Part2", "XM12_Part1", "Crystal_5"}));
    // A level without awards gives an empty list rather than an error.
    EXPECT_TRUE(cfg->GetLotteryAwardWithLevel(9).empty());

    SetShipped("LotteryCfg", original);
    EditShipped("LotteryCfg", "<LotteryAward count=\"20\" crystal=\"50\"/>", "<LotteryAward count=\"30\" crystal=\"80\"/>");
    cfg->LoadLotteryConfig();
    EXPECT_EQ(cfg->lottery_award_count.GetIntVal(), 30);
    EXPECT_EQ(cfg->lottery_count_award.GetIntVal(), 80);

    using Edit = std::pair<std::string, std::string>;
    // Each case holds a list of edits because one needs two: moving two seats from level 1 to
    // level 5 (3 and 1 become 1 and 3) keeps the total, so the wheel is still full and only the
    // rule about the pool size is broken. In the overflow case 2147483647 is the largest 32-bit
    // int, so adding another level's seat already passes the range.
    const std::pair<const char*, std::vector<Edit>> refused[] = {
        {"a repeated award name", {{"name=\"Cash_500\"", "name=\"Cash_300\""}}},
        {"a repeated seat level", {{"<LotterySeat level=\"2\"", "<LotterySeat level=\"1\""}}},
        {"seats that do not fill the wheel", {{"level=\"1\" seatCount=\"3\"", "level=\"1\" seatCount=\"2\""}}},
        {"seat counts whose sum overflows", {{"level=\"1\" seatCount=\"3\"", "level=\"1\" seatCount=\"2147483647\""}}},
        {"a level pool smaller than its seats",
         {{"level=\"1\" seatCount=\"3\"", "level=\"1\" seatCount=\"1\""},
          {"level=\"5\" seatCount=\"1\"", "level=\"5\" seatCount=\"3\""}}},
        {"no level 7 to raise a seat to", {{"<LotterySeat level=\"7\"", "<LotterySeat level=\"8\""}}},
        {"an award naming no weapon", {{"name=\"AK47\"", "name=\"AK48\""}}},
        {"an award naming no fragment", {{"name=\"Laser_Part2\"", "name=\"Laser_Part9\""}}},
        {"no price", {{"<LotteryPrice", "<LotteryCost"}}},
    };
    for (const auto& [what, edits] : refused) {
        // Starts each case from the shipped text, then applies its edits in the order listed.
        SetShipped("LotteryCfg", original);
        for (const auto& [from, to] : edits) EditShipped("LotteryCfg", from, to);
        EXPECT_THROW(cfg->LoadLotteryConfig(), ConfigLoadError) << what;
    }
}

// Also checks how the scenes of a boss are collected and that a boss without one is refused.
TEST_F(ConfigLoaderTest, CoopBossFragmentsSplitAtEveryBar) {
    cfg->LoadWeaponConfig();
    cfg->LoadProbsConfig();
    struct Case {
        const char* attribute;
        std::vector<std::string> fragments;
    };
    // A missing attribute and an empty one both give a list with one empty string, not an empty
    // list, so code going through the fragments must expect empty entries. Two bars in a row give
    // an empty entry between them, which keeps the positions of the others.
    const Case cases[] = {
        {" rewardsWeaponFragments=\"XM12_Part1|XM12_Part2\"", {"XM12_Part1", "XM12_Part2"}},
        {"", {""}},
        {" rewardsWeaponFragments=\"\"", {""}},
        {" rewardsWeaponFragments=\"XM12_Part1||XM12_Part3\"", {"XM12_Part1", "", "XM12_Part3"}},
    };
    for (const auto& c : cases) {
        SetShipped("CoopBossCfg", Table("CoopBossCfg",
            std::string("<Boss name=\"FatCook\" showName=\"Cook\" day=\"8\" hp=\"1000\" damageBase=\"5\" rewardGoldFaile=\"1\""
                        " rewardGold=\"200\" rewardCrystal=\"3\" rewardsWeapon=\"XM12\"") + c.attribute +
            "><scene val=\"A\"/><Nested><scene val=\"B\"/></Nested></Boss>"
            "<Boss name=\"Kraken\" showName=\"?\" day=\"1\" hp=\"1\" damageBase=\"1\" rewardGoldFaile=\"1\" rewardGold=\"1\""
            " rewardCrystal=\"1\"><scene val=\"C\"/></Boss>"));
        cfg->LoadCoopBossConfig();
        const CoopBossCfg& boss = **cfg->Coop_Boss_Cfg_Set.Find(EnemyType::E_FATCOOK);
        EXPECT_EQ(boss.rewards_weapon_fragments, c.fragments) << c.attribute;
        // Scenes are taken at whatever depth inside the boss element, so B is found within Nested.
        // C belongs to the next boss and must not leak in.
        EXPECT_EQ(boss.scene_list, (std::vector<std::string>{"A", "B"}));
        EXPECT_FLOAT_EQ(boss.hp_capacity, 1000.0f);
        // A boss outside the name table is kept under E_NONE.
        EXPECT_TRUE(cfg->Coop_Boss_Cfg_Set.Contains(EnemyType::E_NONE));
    }

    SetShipped("CoopBossCfg", Table("CoopBossCfg",
        "<Boss name=\"FatCook\" showName=\"Cook\" day=\"8\" hp=\"1000\" damageBase=\"5\" rewardGoldFaile=\"1\""
        " rewardGold=\"200\" rewardCrystal=\"3\" rewardsWeapon=\"XM12\"/>"));
    EXPECT_THROW(cfg->LoadCoopBossConfig(), ConfigLoadError); // no scene to fight in
}

// Story items and weapon fragments live in one map keyed by name, so a name used for both leaves
// only the row read last.
TEST_F(ConfigLoaderTest, ItemsShareOneKeySpace) {
    cfg->LoadWeaponConfig();
    SetShipped("GameProbsCfg", Table("GameProbsCfg",
        "<GameStory name=\"Same\" level=\"1\" weight=\"3\" image=\"a\"/>"
        "<WeaponFragment name=\"Same\" weapon=\"Laser\" image=\"b\" type=\"2\"/>"
        "<WeaponFragment name=\"Laser_Part1\" weapon=\"Laser\" image=\"c\" type=\"1\" sellPrice=\"90\"/>"
        "<HpPackage ratio=\"0.3\"/><ButtletPackage ratio=\"0.5\"/><CashPackage val=\"100\"/>"));
    cfg->LoadProbsConfig();
    // Three named rows give two entries: the fragment called "Same" has replaced the story of that
    // name.
    ASSERT_EQ(cfg->ProbsConfig_Set.size(), 2u);
    EXPECT_EQ((*cfg->ProbsConfig_Set.Find("Same"))->prob_type, GameProbsCfg::ProbType::WeaponFragment);
    auto laser = cfg->GetWeaponFragmentProb("Laser");
    // The replaced entry now counts as a Laser fragment, which makes two. Asserted because both
    // are indexed below.
    ASSERT_EQ(laser.size(), 2u);
    EXPECT_EQ(laser[0]->prob_name, "Same"); // table order
    EXPECT_EQ(laser[1]->sell_price.GetIntVal(), 90);
    // A weapon without fragments gives an empty list.
    EXPECT_TRUE(cfg->GetWeaponFragmentProb("MP5").empty());
    EXPECT_EQ(cfg->cash_package_val, 100);
}

// The same table is read under both platforms: in the editor the element is required and obeyed,
// on a phone it is neither.
TEST_F(ConfigLoaderTest, EditorSwitchesAreReadOnlyInTheEditor) {
    SetShipped("EditorModeCfg", Table("EditorModeCfg", "<EditorMode editorMode=\"1\" missionType=\"5\" cameraRoam=\"1\"/>"));
    cfg->LoadEditorConfig();
    EXPECT_TRUE(cfg->editor_mode.is_enable);
    EXPECT_EQ(cfg->editor_mode.editor_mission_type, 5);

    SetShipped("EditorModeCfg", Table("EditorModeCfg", ""));
    // The table is well formed but has no EditorMode element, which is an error in the editor.
    EXPECT_THROW(cfg->LoadEditorConfig(), ConfigLoadError);

    // On a phone the element is not needed and the switch is off.
    UsePhone();
    SetShipped("EditorModeCfg", Table("EditorModeCfg", "<EditorMode editorMode=\"1\" missionType=\"5\" cameraRoam=\"1\"/>"));
    cfg->force_update_local = true; // take the shipped table, as a first start would
    cfg->LoadEditorConfig();
    // The table still says editorMode="1", so the switch is off because of the platform and not
    // because of the data.
    EXPECT_FALSE(cfg->editor_mode.is_enable);
    SetShipped("EditorModeCfg", Table("EditorModeCfg", ""));
    EXPECT_NO_THROW(cfg->LoadEditorConfig());
    SetShipped("EditorModeCfg", "<EditorModeCfg>");
    // A phone does without the element, but not without valid XML: the unclosed root is still an
    // error.
    EXPECT_THROW(cfg->LoadEditorConfig(), ConfigLoadError);
}

} // namespace
