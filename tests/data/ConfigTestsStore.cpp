// The configuration store: where each table comes from on a phone and in the editor, the local
// copies, the versions, reloads, recovery from damaged copies and broken tables, and creation.
#include <filesystem>
#include <limits>

#include <gtest/gtest.h>

#include "data/Configure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/GameVersion.h"
#include "services/IapCenter.h"
#include "services/MD5Sample.h"
#include "services/wwwClient.h"
#include "tests/data/ConfigTestsSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using config_tests::ConfigFixture;

// Drives GameConfig::Init through the shipped tables, the enciphered local copies in the save
// folder and the two version maps, and checks what each source leaves behind. Each test starts on
// the phone platform, where Init works through the local copies; a test that needs the editor
// switches over itself. Most tests load once, change a shipped table, a local copy or a version,
// and then call Init again on the same object, so the order of those steps decides what is being
// proved. The world owns the configuration and service objects, so a raw pointer to one is good
// only until that object or the world is destroyed.
class ConfigStoreTest : public ConfigFixture {
protected:
    // The base must run first, since it makes the folders and the world. The platform override
    // needs no undoing here: the base TearDown clears all overrides.
    void SetUp() override {
        ConfigFixture::SetUp();
        UsePhone();
    }

    // Lists only the top level, in whatever order the file system gives, so callers rely on the
    // count or on emptiness and never on positions.
    std::vector<std::string> SaveFolderFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(save_dir)) names.push_back(entry.path().filename().string());
        return names;
    }

    // A main save of another game version.
    void WriteOldMainSave() const {
        // The section has to exist before the value is added, because Configure refuses a value
        // for an unknown section. The version is the only entry the save holds, and the text is
        // enciphered before it is written.
        Configure save;
        save.AddSection("Save");
        save.AddValueSingle("Save", "Version", "1.0");
        Utils::FileWriteString(GameData::MainSavePath(), GameData::DataEncipher(save.Save()));
    }

    // Replaces a table's local copy, as a download would.
    void WriteLocalCopy(GameConfig* cfg, const std::string& name, const std::string& xml) { cfg->OutputCfgFile(name, xml); }
};

TEST_F(ConfigStoreTest, FirstStartWritesEnciphered21CopiesNamedByDigest) {
    GameConfig* cfg = NewConfig();
    cfg->Init();
    ASSERT_TRUE(cfg->Load_finished) << cfg->load_error;

    // Asserted before the loop, because an empty name list would let the loop pass without
    // checking a single table.
    ASSERT_EQ(GameConfig::TableNames().size(), 21u);
    // As many files as tables, so the first load leaves nothing else in the save folder.
    EXPECT_EQ(SaveFolderFiles().size(), 21u);
    for (const std::string& name : GameConfig::TableNames()) {
        const std::string path = save_dir + MD5Sample::GetMd5String(name) + ".bytes";
        EXPECT_EQ(GameConfig::LocalCopyPath(name), path);
        std::string stored;
        ASSERT_TRUE(engine::Files::ReadAllText(path, stored)) << name;
        // XML cannot do without '<', so finding none in the raw file shows that the text was
        // transformed before it was stored.
        EXPECT_EQ(stored.find('<'), std::string::npos) << name << " is stored as plain XML";
        // Compares the deciphered copy with the shipped text in full. LocalCopy gives no value
        // when the file cannot be read, and that never equals a string, so a missing copy fails
        // here as well.
        EXPECT_EQ(LocalCopy(name), Shipped(name)) << name;
        EXPECT_EQ(*cfg->Config_Version_Set.Find(name), "2.1.2") << name;
        EXPECT_EQ(*cfg->Remote_Config_Version_Set.Find(name), "2.1.2") << name;
    }
    EXPECT_EQ(cfg->Config_Version_Set.size(), 21u);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
}

TEST_F(ConfigStoreTest, LaterStartsReadTheLocalCopies) {
    // This first load creates the local copies; without it the next one would have to start from
    // the shipped tables.
    NewConfig()->Init();
    GameConfig* cfg = GameConfig::Instance();
    // A downloaded NpcCfg takes effect at the next load; the shipped table is not read again.
    WriteLocalCopy(cfg, "NpcCfg", "<NpcCfg><NPC name=\"follower\" walkSpeed=\"7.5\" hpRatio=\"3\"/></NpcCfg>");
    // An unclosed element cannot be parsed, so a second load that finishes has not depended on
    // this file.
    SetShipped("NpcCfg", "<NpcCfg>");
    cfg->Init();
    ASSERT_TRUE(cfg->Load_finished) << cfg->load_error;
    EXPECT_FLOAT_EQ((*cfg->NpcConfig_Set.Find(NpcType::N_FOLLOWER))->speed_val, 7.5f);
    // The downloaded table has only the follower row. The worker from the first load must be gone,
    // which shows that the set is replaced and not merged.
    EXPECT_FALSE(cfg->NpcConfig_Set.Contains(NpcType::N_WORKER));
}

TEST_F(ConfigStoreTest, AnotherSaveVersionRecopiesEveryTable) {
    GameConfig* cfg = NewConfig();
    cfg->Init();
    WriteLocalCopy(cfg, "NpcCfg", "<NpcCfg><NPC name=\"follower\" walkSpeed=\"7.5\" hpRatio=\"3\"/></NpcCfg>");
    // Both versions are moved ahead of the shipped 2.1.2, so the checks below can tell a reset
    // from values that were never touched.
    cfg->Config_Version_Set.Set("NpcCfg", "2.2.0");
    cfg->Remote_Config_Version_Set.Set("NpcCfg", "2.2.0");
    WriteOldMainSave();

    cfg->Init();
    ASSERT_TRUE(cfg->Load_finished) << cfg->load_error;
    // The flag must be down again after the load; left up, it would ask for another forced update.
    EXPECT_FALSE(cfg->force_update_local);
    EXPECT_EQ(LocalCopy("NpcCfg"), Shipped("NpcCfg"));
    EXPECT_EQ(*cfg->Config_Version_Set.Find("NpcCfg"), "2.1.2");
    // The announced version goes back too, unlike the repair of a single damaged copy, which keeps
    // it.
    EXPECT_EQ(*cfg->Remote_Config_Version_Set.Find("NpcCfg"), "2.1.2");
    EXPECT_TRUE(cfg->NpcConfig_Set.Contains(NpcType::N_WORKER));
}

TEST_F(ConfigStoreTest, TheEditorTouchesNothingInTheSaveFolder) {
    UseEditor();
    GameConfig* cfg = NewConfig();
    cfg->Init();
    EXPECT_TRUE(cfg->Load_finished) << cfg->load_error;
    EXPECT_TRUE(SaveFolderFiles().empty());
    // Versions are recorded for all the tables even though no copy was written, so the map does
    // not depend on the files.
    EXPECT_EQ(cfg->Config_Version_Set.size(), 21u);

    // A local copy lying there is not read either.
    UsePhone();
    cfg->OutputCfgFile("NpcCfg", "<NpcCfg><NPC name=\"follower\" walkSpeed=\"7.5\" hpRatio=\"3\"/></NpcCfg>");
    UseEditor();
    cfg->Init();
    // The worker exists in the shipped table but not in the copy just written, so finding it tells
    // which of the two was read.
    EXPECT_TRUE(cfg->NpcConfig_Set.Contains(NpcType::N_WORKER));
}

TEST_F(ConfigStoreTest, ASecondInitHoldsOnlyTheSecondLoad) {
    GameConfig* cfg = NewConfig();
    cfg->Init();
    // Takes the sizes of maps and of plain lists. A list that Init appended to without clearing
    // would double on the second load. The waves are summed over the levels because the number of
    // levels would stay the same even if each level's list had grown.
    auto size_of = [](const GameConfig& c) {
        size_t waves = 0;
        for (const auto& [level, list] : c.EnemyWaveInfo_Boss_Coop_Set) waves += list->wave_info_list.size();
        return std::vector<size_t>{c.WeaponConfig_Set.size(), c.AvatarConfig_Set.size(), c.EnemyConfig_Set.size(),
                                   c.ProbsConfig_Set.size(), c.Side_Quest_Order.size(), c.Main_Quest_Order.size(),
                                   c.Lottery_AwardItem_Set.size(), c.Skill_Avatar_Set.size(), waves,
                                   c.Standard_Weapon_Dps_Info.size(), c.Skill_Enchant_Monster_List.size()};
    };
    const auto first = size_of(*cfg);
    // Holding the row keeps it alive across the reload. Its address therefore cannot be reused for
    // a new row, which makes the pointer comparison below meaningful.
    ConfigRow<WeaponConfig> held = *cfg->WeaponConfig_Set.Find("MP5");
    cfg->Remote_Config_Version_Set.Set("WeaponCfg", "2.1.5"); // announced by the service meanwhile
    // State set between two loads, like the announced version above it; a reload must leave both
    // alone.
    cfg->server_group_index = 500;

    cfg->Init();
    ASSERT_TRUE(cfg->Load_finished);
    EXPECT_EQ(size_of(*cfg), first);
    // New rows; the old one stays whole for whoever holds it.
    EXPECT_NE(cfg->WeaponConfig_Set.Find("MP5")->get(), held.get());
    EXPECT_EQ(held->weapon_name, "MP5");
    EXPECT_EQ(*cfg->Remote_Config_Version_Set.Find("WeaponCfg"), "2.1.5");
    EXPECT_EQ(cfg->server_group_index, 500);
}

TEST_F(ConfigStoreTest, DamagedLocalCopiesFallBackAndAreRepaired) {
    testing_support::ExpectLogError logged_error("GameConfig: the local copy of");
    // Only one of the two texts is used for a case: stored wins when it is not empty, otherwise
    // plain is enciphered and written.
    struct Case {
        const char* what;
        const char* table;
        std::string stored;    // written as is, when set
        std::string plain;     // enciphered as a local copy, when set
    };
    // The damage sits at different depths: text that does not decode, text that deciphers but does
    // not parse, and XML that parses but lacks what the table requires. The last row holds a blank
    // because an empty stored string would select the plain branch instead.
    const Case cases[] = {
        {"not Base64", "WeaponCfg", "%%% this is not a table %%%", ""},
        {"deciphers to broken XML", "LotteryCfg", "", "<LotteryCfg><LotterySeat"},
        {"breaks a table rule", "SideQuestSpareCfg", "", "<SideQuestSpareCfg></SideQuestSpareCfg>"},
        {"an empty file", "EnemyCfg", " ", ""},
    };
    for (const auto& c : cases) {
        GameConfig* cfg = NewConfig();
        cfg->Init();
        if (!c.stored.empty()) engine::Files::WriteAllText(GameConfig::LocalCopyPath(c.table), c.stored);
        else WriteLocalCopy(cfg, c.table, c.plain);
        // Both versions start at 2.1.7, so the two maps must part ways: the local one falls back
        // to 2.1.2 while the remote one keeps 2.1.7.
        cfg->Config_Version_Set.Set(c.table, "2.1.7");
        cfg->Remote_Config_Version_Set.Set(c.table, "2.1.7");

        // Capturing starts after the first, clean load, so the error found below comes from the
        // second one.
        engine::LogCapture log;
        cfg->Init();
        EXPECT_TRUE(cfg->Load_finished) << c.what << ": " << cfg->load_error;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.table)) << c.what;
        EXPECT_EQ(LocalCopy(c.table), Shipped(c.table)) << c.what;
        // The local copy is the shipped one again; the announced version stays, so the next
        // version check fetches the table anew.
        EXPECT_EQ(*cfg->Config_Version_Set.Find(c.table), "2.1.2") << c.what;
        EXPECT_EQ(*cfg->Remote_Config_Version_Set.Find(c.table), "2.1.7") << c.what;
        // Removes this configuration before the next case makes its own. The save folder is shared
        // by the cases, so the next one starts from the copies repaired here.
        world->DestroyImmediate(cfg->game_object);
    }
}

TEST_F(ConfigStoreTest, ABrokenShippedTableStopsLoadingWithItsName) {
    testing_support::ExpectLogError logged_error("GameConfig: loading stopped");
    testing_support::ExpectLogError logged_error_2("GameConfig: the shipped table Config/CoopBossCfg is missing");
    EditShipped("NpcCfg", "walkSpeed=\"2.5\"", "walkSpeed=\"slow\"");
    engine::LogCapture log;
    GameConfig* cfg = NewConfig();
    // A failed load is reported through Load_finished and load_error, never as an exception, so
    // callers have to look at the flag.
    EXPECT_NO_THROW(cfg->Init());
    EXPECT_FALSE(cfg->Load_finished);
    EXPECT_NE(cfg->load_error.find("NpcCfg"), std::string::npos) << cfg->load_error;
    // The message names the element as well as the table, which narrows the search to a kind of
    // row.
    EXPECT_NE(cfg->load_error.find("\"NPC\""), std::string::npos) << cfg->load_error;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NpcCfg"));
    // Tables before it are filled, the ones after it empty.
    EXPECT_FALSE(cfg->EnemyConfig_Set.empty());
    // Relies on the load order: EnemyCfg comes before NpcCfg, the other two after it. Moving a
    // table in that order changes which sets are filled when loading stops.
    EXPECT_TRUE(cfg->ProbsConfig_Set.empty());
    EXPECT_TRUE(cfg->Coop_Boss_Cfg_Set.empty());
    EXPECT_FALSE(cfg->force_update_local);

    // A missing shipped table is refused the same way, also behind a good local copy of another.
    SetShipped("NpcCfg", Shipped("NpcCfg").replace(Shipped("NpcCfg").find("\"slow\""), 6, "\"2.5\""));
    std::filesystem::remove(ShippedPath("CoopBossCfg"));
    // The local copy has to go too, or the phone could still load the table from it. Removing a
    // file that is not there is no error, so this works whether or not the stopped load had got as
    // far as copying it.
    std::filesystem::remove(GameConfig::LocalCopyPath("CoopBossCfg"));
    cfg->Init();
    EXPECT_FALSE(cfg->Load_finished);
    EXPECT_NE(cfg->load_error.find("CoopBossCfg"), std::string::npos) << cfg->load_error;
    // With nothing to copy from, no empty or partial file may be left under the table's name.
    EXPECT_FALSE(std::filesystem::exists(GameConfig::LocalCopyPath("CoopBossCfg")));
}

TEST_F(ConfigStoreTest, CheckGameConfigCreatesOnceAndKeepsTheServiceObjects) {
    testing_support::ExpectLogError logged_error("no template at GameData");
    GameConfig::CheckGameConfig();
    GameConfig* cfg = GameConfig::Instance();
    ASSERT_NE(cfg, nullptr);
    EXPECT_TRUE(cfg->Load_finished) << cfg->load_error;
    for (const char* name : {"GameConfig", "wwwClient", "IapCenter", "GameVersion"}) {
        engine::GameObject* object = engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->IsPersistent()) << name;
    }
    EXPECT_NE(wwwClient::Instance(), nullptr);
    EXPECT_NE(IapCenter::Instance(), nullptr);
    EXPECT_NE(GameVersion::Instance(), nullptr);

    // Later calls do not reload, but bring back a missing service object.
    cfg->monster_hatred_ratio = 123.0f;
    // Destroyed at once and not at the end of a frame, so the instance is already null on the next
    // line.
    world->DestroyImmediate(engine::GameObject::Find("IapCenter"));
    EXPECT_EQ(IapCenter::Instance(), nullptr);
    GameConfig::CheckGameConfig();
    EXPECT_EQ(GameConfig::Instance(), cfg);
    EXPECT_FLOAT_EQ(cfg->monster_hatred_ratio, 123.0f);
    EXPECT_NE(engine::GameObject::Find("IapCenter"), nullptr);
    // The configuration and its three service objects: the missing one was added and the others
    // were not duplicated.
    EXPECT_EQ(world->Objects().size(), 4u);

    // The objects survive a scene load.
    world->LoadScene("GameStart");
    // The pointer is still the same one, so the object itself was kept and not made again.
    EXPECT_EQ(GameConfig::Instance(), cfg);
    EXPECT_NE(engine::GameObject::Find("wwwClient"), nullptr);
}

TEST_F(ConfigStoreTest, InstancesAreClearedWithTheirObjects) {
    GameConfig::CheckGameConfig();
    ASSERT_NE(GameConfig::Instance(), nullptr);
    // Destroys all the objects with their world. An instance pointer that outlived them would
    // dangle into the next test, which builds a new world in the same process. TearDown resets the
    // pointer again, which does nothing when it is already empty.
    world.reset();
    EXPECT_EQ(GameConfig::Instance(), nullptr);
    EXPECT_EQ(wwwClient::Instance(), nullptr);
    EXPECT_EQ(IapCenter::Instance(), nullptr);
    EXPECT_EQ(GameVersion::Instance(), nullptr);
}

TEST_F(ConfigStoreTest, TheCharmListIsFixedWhenTheObjectIsMade) {
    GameConfig* cfg = NewConfig();
    const std::vector<EnemyType> expected = {
        EnemyType::E_ZOMBIE_COMMIS, EnemyType::E_BOOMER_TIMER, EnemyType::E_ZOMBIE,   EnemyType::E_NURSE,
        EnemyType::E_BOOMER,        EnemyType::E_CLOWN,        EnemyType::E_ZOMBIE_COMMIS_E, EnemyType::E_ZOMBIE_E,
        EnemyType::E_NURSE_E,       EnemyType::E_BOOMER_E,     EnemyType::E_CLOWN_E,
    };
    // Init is not called in this test, so the values come from construction alone. Comparing
    // vectors also checks the order, so rearranging the list fails here.
    EXPECT_EQ(cfg->Skill_Enchant_Monster_List, expected);
    EXPECT_FALSE(cfg->Load_finished);
    EXPECT_EQ(cfg->chaisaw_skill_percent, 20);
    EXPECT_FLOAT_EQ(cfg->crystal_to_cash, 1.0f);
    EXPECT_EQ(cfg->lottery_award_count.GetIntVal(), 20);
    EXPECT_EQ(cfg->lottery_count_award.GetIntVal(), 50);
}

TEST_F(ConfigStoreTest, LevelRangeQueriesReportAMissingRow) {
    testing_support::ExpectLogError no_count_row("GetStandaryEnemyCount: no StandardMonsterCount row");
    testing_support::ExpectLogError logged_error("GetAvatarUpBattleTime: no AvatarExp row for level");
    GameConfig* cfg = NewConfig();
    cfg->Init();
    ASSERT_TRUE(cfg->Load_finished);
    // StandardMonsterCount: (1, 20, 1.0), (11, 30, 0.8), (21, 38, 0.5).
    EXPECT_FLOAT_EQ(*cfg->GetStandaryEnemyCount(1), 20.0f);
    // Level 15 uses the row with the highest key not above it, 11: 30 + (15 - 11) * 0.8 = 33.2.
    // Level 1 sits on its own key, takes no steps and gets the plain 20.
    EXPECT_FLOAT_EQ(*cfg->GetStandaryEnemyCount(15), 33.2f);
    EXPECT_FLOAT_EQ(*cfg->GetAvatarUpBattleTime(6), 145.0f);
    engine::LogCapture log;
    // Level 0 lies below the lowest key, 1, so no row applies. The answer is empty, not zero, and
    // each of the two queries logs one error.
    EXPECT_EQ(cfg->GetStandaryEnemyCount(0), std::nullopt);
    EXPECT_EQ(cfg->GetAvatarUpBattleTime(0), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);

    // A range key far below the level does not overflow the step count.
    auto far = std::make_shared<StandaryEnemyCountInfo>();
    far->base_val = 5;
    // The shipped rows are dropped first; otherwise level 1 would find its own row and give 20.
    cfg->Standary_Enemy_Count_Set = {};
    // The distance from this key to level 1 is 2147483649, two more than an int can hold, so the
    // subtraction needs a wider type. Only the base value was set, and the result is that 5 alone.
    cfg->Standary_Enemy_Count_Set.Set(std::numeric_limits<int>::min(), far);
    EXPECT_FLOAT_EQ(*cfg->GetStandaryEnemyCount(1), 5.0f);
}

} // namespace
