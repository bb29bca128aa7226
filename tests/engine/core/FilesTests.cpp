// Whole-file text, atomic writes, settings and build settings.
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

TEST(FilesTest, ReadsUtf8AndDropsTheByteOrderMark) {
    std::string dir = testing_support::MakeTempDir("files");
    struct Case { std::string bytes, expected; };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xEF\xBB\xBFwith bom", "with bom"},
        {"\xEF\xBBnot a bom", "\xEF\xBBnot a bom"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Files::WriteAllText(dir + "f.txt", c.bytes));
        std::string out = "untouched";
        ASSERT_TRUE(Files::ReadAllText(dir + "f.txt", out));
        EXPECT_EQ(out, c.expected);
    }
    std::string out = "untouched";
    EXPECT_FALSE(Files::ReadAllText(dir + "missing.txt", out));
    EXPECT_EQ(out, "untouched");
}

TEST(FilesTest, FailedWriteKeepsTheOldFile) {
    if (::geteuid() == 0) {
        // root ignores directory permissions; make the rename fail instead
        std::string dir = testing_support::MakeTempDir("atomic");
        ASSERT_TRUE(Files::WriteAllText(dir + "save.bytes", "old"));
        std::filesystem::create_directory(dir + "save.bytes.dir");
        EXPECT_FALSE(Files::WriteAllText(dir + "save.bytes.dir", "new")); // a folder is in the way
        std::string out;
        ASSERT_TRUE(Files::ReadAllText(dir + "save.bytes", out));
        EXPECT_EQ(out, "old");
        EXPECT_FALSE(Files::WriteAllText("/proc/version", "new"));
        return;
    }
    std::string dir = testing_support::MakeTempDir("atomic");
    ASSERT_TRUE(Files::WriteAllText(dir + "save.bytes", "old"));
    ::chmod(dir.c_str(), 0500);
    EXPECT_FALSE(Files::WriteAllText(dir + "save.bytes", "new"));
    ::chmod(dir.c_str(), 0700);
    std::string out;
    ASSERT_TRUE(Files::ReadAllText(dir + "save.bytes", out));
    EXPECT_EQ(out, "old");
}

TEST(FilesTest, WriteLeavesNoTemporaryBehind) {
    std::string dir = testing_support::MakeTempDir("tmpfiles");
    ASSERT_TRUE(Files::WriteAllText(dir + "a.txt", "x"));
    ASSERT_TRUE(Files::WriteAllText(dir + "a.txt", "y"));
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
    EXPECT_EQ(n, 1);
}

TEST(SettingsTest, PersistAcrossReloadsAndKeepTypes) {
    testing_support::FreshSaveDir("settings");
    Settings::SetInt("MusicOff", 1);
    Settings::SetFloat("Volume", 0.25f);
    Settings::SetString("Name", "Ann #1");
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("MusicOff"), 1);
    EXPECT_FLOAT_EQ(Settings::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(Settings::GetString("Name"), "Ann #1");
    EXPECT_EQ(Settings::GetInt("Name", 7), 7) << "a text is not an integer";
    EXPECT_EQ(Settings::GetInt("Missing", 3), 3);
    Settings::DeleteKey("MusicOff");
    Settings::Reload();
    EXPECT_FALSE(Settings::HasKey("MusicOff"));
}

TEST(SettingsTest, CorruptFileStartsFromDefaults) {
    std::string dir = testing_support::FreshSaveDir("settings-bad");
    ASSERT_TRUE(Files::WriteAllText(dir + "settings.json", "{broken"));
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("MusicOff", 0), 0);
    Settings::SetInt("MusicOff", 1);
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("MusicOff", 0), 1);
}

TEST(BuildSettingsTest, ReadsTheShippedFileAndOverrides) {
    EXPECT_EQ(BuildSettings::Platform(), "android");
    EXPECT_FALSE(BuildSettings::IsEditor());
    BuildSettings::Override("platform", "editor");
    EXPECT_TRUE(BuildSettings::IsEditor());
    BuildSettings::ClearOverrides();
    EXPECT_EQ(BuildSettings::GetInt("http_timeout_seconds", 0), 15);
    EXPECT_EQ(BuildSettings::GetInt("platform", -1), -1) << "not a number";
}
