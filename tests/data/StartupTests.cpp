// Where table loading meets profile loading at start-up: a table that fails to load must never
// reach the main save, a repaired table keeps the version that makes it download again, and a
// first start is quiet.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/Configure.h"
#include "engine/core/Log.h"
#include "tests/data/ConfigTestsSupport.h"
#include "tests/support/TestSupport.h"

namespace config_tests {
namespace {

namespace fs = std::filesystem;

class StartupTest : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        UsePhone();
        fs::copy_file(fs::path(GAME_ASSETS_DIR) / "resources" / "GameData.json",
                      fs::path(content_dir) / "resources" / "GameData.json");
    }

    // Starts the game again as a new process would: a new world, the tables, the profile.
    GameData* Start() {
        world.reset();
        world = std::make_unique<engine::World>();
        GameConfig::CheckGameConfig();
        GameData::CheckGameData();
        return GameData::Instance();
    }

    std::string ReadSaveBytes() const {
        std::string stored;
        engine::Files::ReadAllBytes(GameData::MainSavePath(), stored);
        return stored;
    }
    std::optional<std::string> SavedSingle(const std::string& key) const {
        auto text = GameData::DataDecrypt(ReadSaveBytes());
        if (!text) return std::nullopt;
        Configure doc;
        doc.Load(*text);
        return doc.GetSingle("Save", key);
    }
    std::map<std::string, std::string> SavedConfigVersions() const {
        std::map<std::string, std::string> out;
        auto text = GameData::DataDecrypt(ReadSaveBytes());
        if (!text) return out;
        Configure doc;
        doc.Load(*text);
        for (int i = 0; i < doc.CountArray2("Save", "ConfigVersion"); ++i)
            out[doc.GetArray2("Save", "ConfigVersion", i, 0).value_or("")] =
                doc.GetArray2("Save", "ConfigVersion", i, 1).value_or("");
        return out;
    }
};

TEST_F(StartupTest, ABrokenTableNeverReachesTheSave) {
    testing_support::ExpectLogError no_profile("CheckGameData: the tables are not loaded");
    testing_support::ExpectLogError logged_error("GameConfig: loading stopped");
    testing_support::ExpectLogError logged_error_2("SaveData: the tables are incomplete; the main save is not wr");
    // A player with levelled skills and a save that holds them.
    GameData* profile = Start();
    ASSERT_NE(profile, nullptr);
    ASSERT_FALSE(profile->Skill_Avatar_Set.empty());
    for (auto& [name, skill] : profile->Skill_Avatar_Set) skill->level = 3;
    profile->SaveData();
    const std::string good_save = ReadSaveBytes();
    ASSERT_NE(SavedSingle("SkillAvatarDataCount"), std::optional<std::string>("0"));

    struct Case {
        const char* name;
        const char* table;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"the skill table", "SkillCfg", "<", "<<"},
        {"the last table", "EditorModeCfg", "<", "<<"},
        {"the first table", "AvatarCfg", "<", "<<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shipped = Shipped(c.table);
        // A shipped table that does not parse, with no local copy to stand in for it.
        EditShipped(c.table, c.from, c.to);
        fs::remove(GameConfig::LocalCopyPath(c.table));

        engine::LogCapture log;
        EXPECT_EQ(Start(), nullptr) << "a profile was built from partial tables";
        ASSERT_NE(GameConfig::Instance(), nullptr);
        EXPECT_FALSE(GameConfig::Instance()->Load_finished);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.table));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "line"));
        EXPECT_EQ(ReadSaveBytes(), good_save);

        SetShipped(c.table, shipped);
    }

    // A reload that fails under a profile already built leaves the save alone too.
    profile = Start();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->GetSkillData(profile->Skill_Avatar_Set.begin()->first)->level, 3);
    const std::string shipped = Shipped("SkillCfg");
    EditShipped("SkillCfg", "<", "<<");
    fs::remove(GameConfig::LocalCopyPath("SkillCfg"));
    profile->OnGameDataVersionDifferent(); // reloads every table, then saves
    EXPECT_FALSE(GameConfig::Instance()->Load_finished);
    EXPECT_EQ(ReadSaveBytes(), good_save);
    SetShipped("SkillCfg", shipped);
}

// The shipped tables become local copies only once every one of them has parsed: a first start
// that stops at a broken table leaves the save folder empty, and the next good start fills it.
TEST_F(StartupTest, AFirstStartWithABrokenShippedTableWritesNoCopy) {
    testing_support::ExpectLogError stopped("GameConfig: loading stopped: SkillCfg");
    testing_support::ExpectLogError no_profile("the tables are not loaded");
    const std::string shipped = Shipped("SkillCfg"); // a table in the middle of the load order
    EditShipped("SkillCfg", "<", "<<");
    EXPECT_EQ(Start(), nullptr);
    ASSERT_NE(GameConfig::Instance(), nullptr);
    EXPECT_FALSE(GameConfig::Instance()->Load_finished);
    std::vector<std::string> written;
    for (const auto& f : fs::directory_iterator(save_dir)) written.push_back(f.path().filename().string());
    EXPECT_TRUE(written.empty()) << written.size() << " files, the first " << written.front();
    for (const std::string& name : GameConfig::TableNames()) EXPECT_FALSE(LocalCopy(name).has_value()) << name;

    SetShipped("SkillCfg", shipped);
    ASSERT_NE(Start(), nullptr);
    for (const std::string& name : GameConfig::TableNames()) {
        ASSERT_TRUE(LocalCopy(name).has_value()) << name;
        EXPECT_EQ(*LocalCopy(name), Shipped(name)) << name;
    }
}

TEST_F(StartupTest, ARepairedTableKeepsTheVersionThatDownloadsItAgain) {
    testing_support::ExpectLogError logged_error("GameConfig: the local copy of WeaponCfg");
    GameData* profile = Start();
    ASSERT_NE(profile, nullptr);
    GameConfig* cfg = GameConfig::Instance();
    // Three tables were downloaded at an announced version and the save records it.
    for (const char* name : {"WeaponCfg", "LotteryCfg", "NpcCfg"}) cfg->Config_Version_Set.Set(name, "2.1.7");
    profile->SaveData();
    ASSERT_EQ(SavedConfigVersions()["WeaponCfg"], "2.1.7");

    // Then one copy is damaged and one is lost.
    ASSERT_TRUE(engine::Files::WriteAllText(GameConfig::LocalCopyPath("WeaponCfg"), "%%% not a table %%%"));
    fs::remove(GameConfig::LocalCopyPath("LotteryCfg"));

    engine::LogCapture log;
    profile = Start();
    ASSERT_NE(profile, nullptr);
    cfg = GameConfig::Instance();
    ASSERT_TRUE(cfg->Load_finished) << cfg->load_error;
    // The shipped copies carry the shipped version, so the service's 2.1.7 differs and the
    // cover fetches them again; the intact copy keeps its saved version.
    EXPECT_EQ(*cfg->Config_Version_Set.Find("WeaponCfg"), "2.1.2");
    EXPECT_EQ(*cfg->Config_Version_Set.Find("LotteryCfg"), "2.1.2");
    EXPECT_EQ(*cfg->Config_Version_Set.Find("NpcCfg"), "2.1.7");
    profile->SaveData();
    auto saved = SavedConfigVersions();
    EXPECT_EQ(saved["WeaponCfg"], "2.1.2");
    EXPECT_EQ(saved["LotteryCfg"], "2.1.2");
    EXPECT_EQ(saved["NpcCfg"], "2.1.7");

    // The damaged copy is named, said what is wrong with, and kept.
    const std::string weapon_copy = GameConfig::LocalCopyPath("WeaponCfg");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, weapon_copy + ") is damaged"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept as " + weapon_copy + ".damaged"));
    std::string kept;
    ASSERT_TRUE(engine::Files::ReadAllBytes(weapon_copy + ".damaged", kept));
    EXPECT_EQ(kept, "%%% not a table %%%");
}

TEST_F(StartupTest, AFirstStartIsOneInfoLine) {
    engine::LogCapture log;
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    int first_start = 0;
    for (const auto& line : log.Lines()) first_start += line.text == "first start: new profile";
    EXPECT_EQ(first_start, 1);

    // The next start is quieter still.
    log.Clear();
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(log.Contains("first start"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // Table copies lost beside a save: one line for all of them.
    for (const std::string& name : GameConfig::TableNames()) fs::remove(GameConfig::LocalCopyPath(name));
    log.Clear();
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    int missing = 0;
    for (const auto& line : log.Lines()) missing += line.text.find("21 local table copies were missing") != std::string::npos;
    EXPECT_EQ(missing, 1);
    for (const std::string& name : GameConfig::TableNames()) EXPECT_TRUE(LocalCopy(name).has_value()) << name;
}

} // namespace
} // namespace config_tests
