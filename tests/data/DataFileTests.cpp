// The data-file pipeline (scramble, XXTEA, Base64), the file functions and the save-version probe.
#include "data/Configure.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/Utils.h"
#include "data/config/ConfigXml.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "services/Base64.h"
#include "services/XXTEAUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Spelled out here and not asked of GameData, so a test fails if the probe starts looking for the
// save under another name.
constexpr const char* kMainSave = "30f1711ef15518a577c2df0b2927d804.bytes";

// A phone build with a test key and mask, so known answers do not depend on the real settings.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        save_dir = testing_support::FreshSaveDir("datafiles");
        engine::BuildSettings::Override("platform", "android");
        engine::BuildSettings::Override("save_key", "TestKey-15chars");
        engine::BuildSettings::Override("scramble_mask", "60");
    }
    // Overrides and content root are static settings that outlive a test, so they are put back
    // here, which also happens when an assertion ends the test early.
    void TearDown() override {
        engine::BuildSettings::ClearOverrides();
        engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
    }
    // Enciphers under the overrides in force at the time of the call, so a test that changes the
    // platform or the key must do so before calling it for the change to count.
    void WriteMainSave(const std::string& plain) {
        Utils::FileWriteString(Utils::SavePath() + kMainSave, GameData::DataEncipher(plain));
    }
    std::string save_dir;
};

// Decoding unscrambles the deciphered bytes directly instead of sanitizing them first; both must
// give the same text, also when the frame holds bytes that are not UTF-8.
TEST_F(DataFileTest, DecodingEqualsSanitizingThenUnscrambling) {
    // Must equal the fixture's save_key: DataDecrypt takes the key from the settings, while the
    // XXTEAUtils calls here are handed it directly.
    const std::string key = "TestKey-15chars";
    // Holds bytes that UTF-8 never uses (FF, FE), a two-byte lead without its second byte (C3
    // before a space) and an encoded surrogate (ED A0 80). The zero byte is why the string below
    // is built with an explicit length: without it the text would end after FE.
    static constexpr char kRaw[] = "raw \xFF\xFE\x00 \xC3 \xED\xA0\x80 end";
    const std::string framed_texts[] = {
        "[Save]\nNickName = Zo\xC3\xAB\n",
        std::string(kRaw, sizeof kRaw - 1),
    };
    for (const std::string& framed : framed_texts) {
        // Stored as the pipeline would store it, scrambled bytes and all.
        const std::string stored = Base64::Encode(*XXTEAUtils::Encrypt(XXTEAUtils::ToBytes(framed), XXTEAUtils::ToBytes(key)));
        // This overload returns sanitized text. Encipher undoes itself, so applying it to that
        // text is the unscrambling step DataDecrypt is compared with.
        const auto sanitized = XXTEAUtils::Decrypt(stored, key);
        ASSERT_TRUE(sanitized);
        EXPECT_EQ(GameData::DataDecrypt(stored), GameData::Encipher(*sanitized));
    }
}

// The mask 0x3C is the fixture's 60. It turns '[' (5B) into 'g' (67), and the emoji's units D83D
// DE00 into D801 DE3C, which is still a valid surrogate pair and so survives the step to UTF-8.
TEST_F(DataFileTest, PipelineKnownAnswer) {
    // Scramble over UTF-16 units with 0x3C, UTF-8, XXTEA under the key, Base64: computed outside.
    const std::string text = "[Save]\nVersion = 2.1.2\nNickName = Zo\xC3\xAB\xF0\x9F\x98\x80\n\n\n";
    const std::string stored = GameData::DataEncipher(text);
    // A round trip alone would still pass if both directions changed together, yet saves already
    // stored would no longer open. The fixed text guards against that.
    EXPECT_EQ(stored, "Qxk0WgUSlbAyRnRJevgftNX5ATr1hxR+DAvKGjAgPTJGh/Lh2AWBjipcPaBOSCFnLqzwOg==");
    EXPECT_EQ(GameData::DataDecrypt(stored), text);
    EXPECT_EQ(GameData::Encipher(GameData::Encipher(text)), text);
    // Without this check a scramble that does nothing would pass the line above.
    EXPECT_NE(GameData::Encipher(text), text);
}

TEST_F(DataFileTest, MultiKilobyteTextRoundTripsThroughTheWholePipelineAndAFile) {
    Configure doc;
    doc.AddSection("Save");
    std::vector<std::string> rows;
    // Each row mixes characters of two, three and four UTF-8 bytes with tabs, so a slip in
    // counting bytes or UTF-16 units would show in the final comparison.
    for (int i = 0; i < 300; ++i)
        rows.push_back("Zo\xC3\xAB_" + std::to_string(i) + "\t\xE6\x97\xA5\xE6\x9C\xAC\t\xF0\x9F\xA7\x9F\t" +
                       std::to_string(i * 37));
    doc.AddValueArray2("Save", "Rows", rows);
    doc.AddValueSingle("Save", "NickName", "\xC2\xA3\xC2\xA3 \xE2\x82\xAC");
    const std::string text = doc.Save();
    // Makes sure the document really is several kilobytes long, or the test would lose its point
    // unnoticed.
    ASSERT_GT(text.size(), 8000u);

    const std::string stored = GameData::DataEncipher(text);
    auto frame = Base64::Decode(stored);
    ASSERT_TRUE(frame);
    // XXTEA works on 32-bit words, so the frame must be a whole number of them.
    EXPECT_EQ(frame->size() % 4, 0u);
    EXPECT_GE(frame->size(), text.size() + 4); // the whole text and the length word
    const std::string path = Utils::SavePath() + kMainSave;
    Utils::FileWriteString(path, stored);

    std::string read;
    ASSERT_TRUE(Utils::FileReadString(path, read));
    auto plain = GameData::DataDecrypt(read);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, text);
}

TEST_F(DataFileTest, EditorModeKeepsPlainText) {
    engine::BuildSettings::Override("platform", "editor");
    // Confirms that the override took effect before the plain-text checks rely on it.
    ASSERT_TRUE(GameConfig::IsEditorMode());
    const std::string text = "[Save]\nVersion = 2.1.2\n\n\n";
    EXPECT_EQ(GameData::DataEncipher(text), text);
    EXPECT_EQ(GameData::DataDecrypt(text), text);
}

TEST_F(DataFileTest, TextThatCannotBeDecodedIsReportedNotThrown) {
    testing_support::ExpectLogError logged_error("DataDecrypt: cannot decode the data file");
    // Made before the loop, under the fixture's key, so the last row opens it with a key it was
    // not written with.
    const std::string good = GameData::DataEncipher("[Save]\nVersion = 2.1.2\n\n\n");
    struct Case { const char* what; std::string stored; std::string key; };
    // The cut takes one whole Base64 group, so what is left is still well-formed Base64. The 25
    // bytes of text pad to 28 and the length word makes 32; without the last group 30 remain,
    // which is no whole number of words.
    const Case cases[] = {
        {"not Base64", "[Save]\nVersion = 2.1.2\n", "TestKey-15chars"},
        {"cut short", good.substr(0, good.size() - 4), "TestKey-15chars"},
        {"another key", good, "Other-Key-15chr"},
    };
    for (const Case& c : cases) {
        engine::BuildSettings::Override("save_key", c.key);
        engine::LogCapture log;
        EXPECT_FALSE(GameData::DataDecrypt(c.stored)) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DataDecrypt")) << c.what;
        EXPECT_FALSE(log.Contains(c.key)) << "the key reached the log";
    }
}

TEST_F(DataFileTest, SaveVersionProbe) {
    struct Case { const char* what; std::optional<std::string> save; bool refresh; };
    // A refresh is asked for when a save exists but has no single Version value of 2.1.2 in its
    // Save section. No save at all means nothing to refresh, and a broken table after the version
    // does not change the answer.
    const Case cases[] = {
        {"no save", std::nullopt, false},
        {"same version", "[Save]\nVersion = 2.1.2\n", false},
        {"older version", "[Save]\nVersion = 2.1.1\n", true},
        {"no version", "[Save]\nCash = 5\n", true},
        {"version as an array", "[Save]\nVersion = (2.1.2)\n", true},
        {"version in another section", "[Daily]\nVersion = 2.1.2\n", true},
        {"version before a broken table", "[Save]\nVersion = 2.1.2\nT = (\nbad\n", false},
    };
    for (const Case& c : cases) {
        // A fresh folder for each row, or the row without a save would find the one written before
        // it.
        testing_support::FreshSaveDir("probe");
        if (c.save) WriteMainSave(*c.save);
        EXPECT_EQ(GameData::CheckSaveDataVersion(), c.refresh) << c.what;
    }
}

// A damaged save answers true, unlike a missing one. DataDecrypt logs an error for such text, so
// the probe has to reach its answer without leaving that message in the log.
TEST_F(DataFileTest, SaveVersionProbeAnswersForASaveItCannotDecode) {
    Utils::FileWriteString(Utils::SavePath() + kMainSave, "not a save at all");
    engine::LogCapture log;
    EXPECT_TRUE(GameData::CheckSaveDataVersion());
    // The profile's load reports the damaged save once; the probe says nothing of it.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

TEST_F(DataFileTest, SaveVersionProbeReadsPlainSavesInEditorMode) {
    engine::BuildSettings::Override("platform", "editor");
    Utils::FileWriteString(Utils::SavePath() + kMainSave, "[Save]\nVersion = 2.1.2\n");
    EXPECT_FALSE(GameData::CheckSaveDataVersion());
    // Overwrites the first save, so the second answer must come from reading the file again and
    // not from the earlier result.
    Utils::FileWriteString(Utils::SavePath() + kMainSave, "[Save]\nVersion = 1.0\n");
    EXPECT_TRUE(GameData::CheckSaveDataVersion());
}

TEST_F(DataFileTest, FileFunctions) {
    testing_support::ExpectLogError logged_error("folder error");
    testing_support::ExpectLogError logged_error_2("File write error");
    EXPECT_EQ(Utils::SavePath(), save_dir);
    const std::string path = Utils::SavePath() + "a.bytes";
    Utils::FileWriteString(path, "Zo\xC3\xAB\n");
    // A second, different text shows that writing replaces the contents and does not append to
    // them.
    Utils::FileWriteString(path, "second");
    std::string out = "untouched";
    ASSERT_TRUE(Utils::FileReadString(path, out));
    EXPECT_EQ(out, "second");

    // A byte-order mark is honoured, not returned.
    ASSERT_TRUE(engine::Files::WriteAllText(path, "\xEF\xBB\xBFtext"));
    ASSERT_TRUE(Utils::FileReadString(path, out));
    EXPECT_EQ(out, "text");

    // A file read after a larger table was parsed goes into that table's buffer: it reads as
    // itself, without the table's bytes after it.
    { ConfigXmlReader table("LargeCfg", "<T a=\"" + std::string(8192, 'x') + "\"/>"); }
    Utils::FileWriteString(path, "short");
    ASSERT_TRUE(Utils::FileReadString(path, out));
    EXPECT_EQ(out, "short");

    engine::LogCapture log;
    // Set back to the marker so that the check after the two failed reads covers both: neither a
    // missing file nor a folder may touch the caller's string.
    out = "untouched";
    const std::string missing = Utils::SavePath() + "missing.bytes";
    EXPECT_FALSE(Utils::FileReadString(missing, out));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "file: " + missing + " is not exist!"));

    const std::string folder = Utils::SavePath() + "folder";
    ASSERT_TRUE(engine::Files::CreateDirectories(folder));
    // The path exists but can't be read as a file, so this is logged as an error, where a missing
    // file is just a warning.
    EXPECT_FALSE(Utils::FileReadString(folder, out));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Load" + folder + " error"));
    EXPECT_EQ(out, "untouched");

    // A failed write is seen here through the log; the test goes on, so nothing was thrown.
    Utils::FileWriteString(folder, "x");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "File write error:" + folder));
}

TEST_F(DataFileTest, TextResources) {
    const std::string root = testing_support::MakeTempDir("content");
    // Moves the content root for the whole process; TearDown sets it back to the real assets.
    engine::Paths::SetContentRoot(root);
    ASSERT_TRUE(engine::Files::WriteAllText(root + "resources/Config/TestCfg.xml", "<Test/>"));
    // The caller gives neither the resources folder nor the extension: "Config/TestCfg" is looked
    // up as resources/Config/TestCfg.xml under the content root. A missing resource gives an empty
    // string.
    EXPECT_EQ(Utils::LoadResourcesFileForText("Config/TestCfg"), "<Test/>");
    EXPECT_EQ(Utils::LoadResourcesFileForText("Config/Missing"), "");
    EXPECT_EQ(Utils::DataPath(), root);
}

} // namespace
