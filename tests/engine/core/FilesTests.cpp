// Whole-file text, atomic writes, settings and build settings.
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "tests/support/TestSupport.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

// Writes real files in temporary folders and reads them back to check text reading, replacing a
// file in one step, and settings stored on disk. Failures are injected into chosen steps of a
// write and must be cleared again, as they are set through a static call and would affect later
// writes. The settings tests call Reload between setting and getting, so that values come from the
// file and not from memory. The build settings tests lay overrides on top of the shipped values
// and clear them at the end.
TEST(FilesTest, ReadsUtf8AndDropsTheByteOrderMark) {
    std::string dir = testing_support::MakeTempDir("files");
    struct Case { std::string bytes, expected; };
    // Only the full three-byte mark EF BB BF is dropped. Two of its bytes followed by other text
    // stay, as do other multi-byte characters.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xEF\xBB\xBFwith bom", "with bom"},
        {"\xEF\xBBnot a bom", "\xEF\xBBnot a bom"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Files::WriteAllText(dir + "f.txt", c.bytes));
        // Filled beforehand so that the empty file proves the text is replaced even when nothing
        // was read; after a failed read the old value must remain.
        std::string out = "untouched";
        ASSERT_TRUE(Files::ReadAllText(dir + "f.txt", out));
        EXPECT_EQ(out, c.expected);
    }
    std::string out = "untouched";
    EXPECT_FALSE(Files::ReadAllText(dir + "missing.txt", out));
    EXPECT_EQ(out, "untouched");
}

// Resource paths built from table values stay inside the resources folder.
TEST(FilesTest, ResourcePathsMustStayInsideTheContentRoot) {
    struct Case { std::string path; bool safe; };
    // A path is judged by whole segments: "..a" and "b.." are ordinary names, while a segment that
    // is empty, "." or ".." is refused. The last entry gives its length explicitly, as the text
    // would otherwise end at the zero byte and become plain "a".
    const Case cases[] = {
        {"Config/AvatarCfg", true},     {"a", true},          {"a/b/c.xml", true},    {"..a/b..", true},
        {"", false},                    {"/etc/passwd", false}, {"../outside", false}, {"a/../../b", false},
        {"a/./b", false},               {".", false},          {"a//b", false},        {"a/", false},
        {"a\\b", false},              {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::IsSafeRelativePath(c.path), c.safe) << c.path;
}

TEST(FilesTest, FailedWriteKeepsTheOldFile) {
    // Injected in the file layer, so the write fails whatever rights the test runs with.
    struct Case { const char* name; Files::WriteStep step; int error_number; const char* reason; };
    // Opening and renaming have their own prefix in the message, while writing, syncing and
    // closing all report "write". The rest is the system's text for the error number.
    const Case cases[] = {
        {"cannot open", Files::WriteStep::Open, EACCES, "open: Permission denied"},
        {"disk full", Files::WriteStep::Write, ENOSPC, "write: No space left on device"},
        {"sync fails", Files::WriteStep::Sync, EIO, "write: Input/output error"},
        {"close fails", Files::WriteStep::Close, EIO, "write: Input/output error"},
        {"rename fails", Files::WriteStep::Rename, EACCES, "rename: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = testing_support::MakeTempDir("atomic");
        ASSERT_TRUE(Files::WriteAllText(dir + "save.bytes", "old"));
        Files::InjectWriteFailure(c.step, c.error_number);
        std::string why;
        EXPECT_FALSE(Files::WriteAllText(dir + "save.bytes", "new", &why));
        // Cleared before anything else, so that the write at the end of the loop meets no injected
        // failure.
        Files::InjectWriteFailure(std::nullopt);
        EXPECT_EQ(why, c.reason);
        std::string out;
        ASSERT_TRUE(Files::ReadAllText(dir + "save.bytes", out));
        EXPECT_EQ(out, "old");
        // Exactly one entry may remain, save.bytes itself; a second would be the unfinished copy.
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
        EXPECT_EQ(n, 1) << "the temporary file is left behind";
        // The next write goes through again.
        EXPECT_TRUE(Files::WriteAllText(dir + "save.bytes", "new"));
    }
}

TEST(FilesTest, CheckWritableFolderSaysWhy) {
    std::string dir = testing_support::MakeTempDir("writable");
    ASSERT_TRUE(Files::WriteAllText(dir + "plain-file", "x"));
    std::string why;
    // The check creates missing parents too, and leaves the new folder empty.
    EXPECT_TRUE(Files::CheckWritableFolder(dir + "new/deeper", why)) << why;
    EXPECT_TRUE(std::filesystem::is_directory(dir + "new/deeper"));
    EXPECT_TRUE(std::filesystem::is_empty(dir + "new/deeper")) << "the probe file is left behind";

    // A regular file stands where a folder is needed, so the folder cannot be made, whatever
    // rights the test has.
    EXPECT_FALSE(Files::CheckWritableFolder(dir + "plain-file/saves", why));
    EXPECT_EQ(why, "Not a directory");

    // The injected open failure reaches the check's own trial write. Its reason comes back without
    // the "open: " prefix that WriteAllText adds.
    Files::InjectWriteFailure(Files::WriteStep::Open, EACCES);
    EXPECT_FALSE(Files::CheckWritableFolder(dir + "new", why));
    Files::InjectWriteFailure(std::nullopt);
    EXPECT_EQ(why, "Permission denied");
}

TEST(FilesTest, WriteLeavesNoTemporaryBehind) {
    std::string dir = testing_support::MakeTempDir("tmpfiles");
    ASSERT_TRUE(Files::WriteAllText(dir + "a.txt", "x"));
    // The second write replaces an existing file, so both creating and replacing are covered by
    // the count below.
    ASSERT_TRUE(Files::WriteAllText(dir + "a.txt", "y"));
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
    EXPECT_EQ(n, 1);
}

TEST(SettingsTest, PersistAcrossReloadsAndKeepTypes) {
    testing_support::FreshSaveDir("settings");
    // No separate save call follows the setters, so the values have to survive Reload without one.
    Settings::SetInt("MusicOff", 1);
    Settings::SetFloat("Volume", 0.25f);
    Settings::SetString("Name", "Ann #1");
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("MusicOff"), 1);
    EXPECT_FLOAT_EQ(Settings::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(Settings::GetString("Name"), "Ann #1");
    // A stored value of another type counts as missing, and the caller's default, 7, is returned.
    EXPECT_EQ(Settings::GetInt("Name", 7), 7) << "a text is not an integer";
    EXPECT_EQ(Settings::GetInt("Missing", 3), 3);
    Settings::DeleteKey("MusicOff");
    // Reloading after the delete shows that the removal reached the file too.
    Settings::Reload();
    EXPECT_FALSE(Settings::HasKey("MusicOff"));
}

TEST(SettingsTest, CorruptFileStartsFromDefaults) {
    testing_support::ExpectLogError logged_error("settings file is unreadable, starting from defaults");
    std::string dir = testing_support::FreshSaveDir("settings-bad");
    ASSERT_TRUE(Files::WriteAllText(dir + "settings.json", "{broken"));
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("MusicOff", 0), 0);
    // A set after the broken load must leave a readable file behind, or the second Reload would
    // give the default 0 again.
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
    // The value is "android", which does not parse as a number, so the default comes back.
    EXPECT_EQ(BuildSettings::GetInt("platform", -1), -1) << "not a number";
}

// The quick editor check answers as the platform text does, for near misses too.
TEST(BuildSettingsTest, EditorCheckAgreesWithThePlatform) {
    // Near misses differ by a capital, a trailing space or a missing letter, or are empty; a check
    // on length or prefix alone would accept some of them.
    for (const char* platform : {"editor", "android", "Editor", "editor ", "edito", ""}) {
        BuildSettings::Override("platform", platform);
        EXPECT_EQ(BuildSettings::IsEditor(), BuildSettings::Platform() == "editor") << '"' << platform << '"';
    }
    // Dropping the override compares both answers once more for the shipped value, and leaves none
    // behind for later tests.
    BuildSettings::ClearOverrides();
    EXPECT_EQ(BuildSettings::IsEditor(), BuildSettings::Platform() == "editor");
}
