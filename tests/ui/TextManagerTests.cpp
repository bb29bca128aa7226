// String tables: reading the documents, the table choice by language, and the failures.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUITextManager.h"

using Lang = ZUITextManager::SystemLanguage;

namespace {
// The manager and the chosen language are shared by the whole process. Both tables are emptied
// after each test, because a key left behind would make a later reading of the same key fail.
class StringTables : public ::testing::Test {
protected:
    void TearDown() override {
        ZUITextManager::ResetSystemLanguage();
        ZUITextManager::Instance().m_enTextCenter.clear();
        ZUITextManager::Instance().m_cnTextCenter.clear();
    }
};
} // namespace

TEST_F(StringTables, ReadsKeysAndTrimmedValues) {
    std::map<std::string, std::string> t;
    // An element's name is the key. Spaces around the value are cut, a missing value attribute
    // gives an empty text, and places such as {0} are stored as they are.
    EXPECT_TRUE(ZUITextManager::ParserXml(R"(<Texts>
        <Start value="  Start game "/>
        <Empty/>
        <Cash value="{0} cash"></Cash>
      </Texts>)", t));
    EXPECT_EQ(t, (std::map<std::string, std::string>{{"Start", "Start game"}, {"Empty", ""}, {"Cash", "{0} cash"}}));
    EXPECT_TRUE(ZUITextManager::ParserXml("", t)); // nothing to read
    EXPECT_EQ(t.size(), 3u);
}

TEST_F(StringTables, FailuresStopWhereTheyAre) {
    // These expectations cover all five cases below: the first the comment and the text node, the
    // second both kinds of repeated key, the third the malformed document.
    testing_support::ExpectLogError logged_error("string table: a child of");
    testing_support::ExpectLogError logged_error_2("string table: key");
    testing_support::ExpectLogError logged_error_3("string table is not readable");
    struct Case { const char* what; const char* xml; std::vector<std::string> keys; };
    // Entries read before the bad node stay in the table, and those after it are not reached.
    // Malformed XML differs: even the well-formed A in front of the break is missing, so nothing
    // is added until the whole document has parsed.
    const Case cases[] = {
        {"a comment stops the reading", "<T><A value='a'/><!-- note --><B value='b'/></T>", {"Kept", "A"}},
        {"a text node stops it", "<T><A value='a'/>words<B value='b'/></T>", {"Kept", "A"}},
        {"a repeated key stops it", "<T><A value='a'/><A value='again'/><B value='b'/></T>", {"Kept", "A"}},
        {"a key already there stops it", "<T><Kept value='x'/><B value='b'/></T>", {"Kept"}},
        {"malformed XML adds nothing", "<T><A value='a'/><B", {"Kept"}},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> t{{"Kept", "old"}};
        // A fresh capture for each case, so that the count of one error is per reading.
        engine::LogCapture log;
        EXPECT_FALSE(ZUITextManager::ParserXml(c.xml, t)) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.what;
        std::vector<std::string> keys;
        for (auto& [k, v] : t) keys.push_back(k);
        std::sort(keys.begin(), keys.end());
        std::vector<std::string> want = c.keys;
        // The expected keys are listed in reading order, so they are sorted to match.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(keys, want) << c.what;
        // A repeated key does not overwrite the text that was there first.
        EXPECT_EQ(t["Kept"], "old") << c.what;
    }
}

TEST_F(StringTables, TableChoiceByLanguageWithoutPerKeyFallback) {
    ZUITextManager& m = ZUITextManager::Instance();
    ZUITextManager::SetSystemLanguage(Lang::Chinese);
    EXPECT_EQ(m.GetString("Hello"), ""); // before any table: the empty English one
    m.m_enTextCenter = {{"Hello", "Hello"}, {"OnlyEn", "English only"}};
    EXPECT_EQ(m.GetString("Hello"), "Hello"); // the Chinese table is empty
    m.m_cnTextCenter = {{"Hello", "ni hao"}};
    // Once the Chinese table has an entry it is used for every key while the language is Chinese.
    // OnlyEn is then empty although the English table has it. The fallback to English is for an
    // empty table, not for a missing key.
    struct { Lang lang; const char* key; const char* text; } cases[] = {
        {Lang::Chinese, "Hello", "ni hao"},
        {Lang::Chinese, "OnlyEn", ""},
        {Lang::ChineseSimplified, "Hello", "Hello"}, // only the plain value picks Chinese
        {Lang::ChineseTraditional, "Hello", "Hello"},
        {Lang::English, "OnlyEn", "English only"},
        {Lang::Other, "Missing", ""},
    };
    for (auto& c : cases) {
        ZUITextManager::SetSystemLanguage(c.lang);
        EXPECT_EQ(m.GetString(c.key), c.text) << c.key << " " << static_cast<int>(c.lang);
    }
}

TEST_F(StringTables, LocaleNames) {
    // The part after the dot does not matter. A bare zh gives the plain Chinese value, the one
    // that selects the Chinese table, while zh_CN and zh_TW give values that GetString answers
    // from the English table.
    struct { const char* locale; Lang lang; } cases[] = {
        {"zh", Lang::Chinese}, {"zh.UTF-8", Lang::Chinese}, {"zh_CN.UTF-8", Lang::ChineseSimplified},
        {"zh_TW", Lang::ChineseTraditional}, {"en_GB.UTF-8", Lang::English}, {"de_DE", Lang::Other},
        {"C", Lang::Other}, {"", Lang::Other},
    };
    for (auto& c : cases) EXPECT_EQ(ZUITextManager::LanguageOfLocale(c.locale), c.lang) << c.locale;
}

TEST_F(StringTables, LoadingPairsFromResourcesAndFiles) {
    testing_support::ExpectLogError logged_error("string table not found or not text");
    ZUITextManager& m = ZUITextManager::Instance();
    const std::string dir = testing_support::MakeTempDir("strings");
    ASSERT_TRUE(engine::Files::WriteAllText(dir + "en.xml", "<T><A value='a'/></T>"));
    ASSERT_TRUE(engine::Files::WriteAllText(dir + "cn.xml", "<T><A value='cn a'/></T>"));
    EXPECT_TRUE(m.ParserWindows(dir + "en.xml", dir + "cn.xml"));
    EXPECT_EQ(m.m_enTextCenter["A"], "a");
    EXPECT_EQ(m.m_cnTextCenter["A"], "cn a");
    // Both tables must be empty again: the key A is in each of them, and reading it a second time
    // would stop as a repeated key.
    m.m_enTextCenter.clear();
    m.m_cnTextCenter.clear();

    engine::LogCapture log;
    // English missing: neither table changes.
    EXPECT_FALSE(m.ParserWindows(dir + "none.xml", dir + "cn.xml"));
    EXPECT_TRUE(m.m_enTextCenter.empty());
    EXPECT_TRUE(m.m_cnTextCenter.empty());
    // Chinese missing: the English one is already filled.
    EXPECT_FALSE(m.ParserWindows(dir + "en.xml", dir + "none.xml"));
    EXPECT_EQ(m.m_enTextCenter.size(), 1u);
    EXPECT_TRUE(m.m_cnTextCenter.empty());
    EXPECT_FALSE(m.Parser("UI/NoSuchTable", "UI/NoSuchTable"));
    // One error per failed call. The last call names two missing tables but stops at the first, so
    // it adds one error and not two.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}
