// The version file: its scrambling, the check that reads it whole, what it changes in the
// profile and the configuration, and the check over HTTP against the test service.
#include <cmath>
#include <regex>

#include <gtest/gtest.h>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "data/GameVersionCheck.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "services/GameVersion.h"
#include "services/MD5Sample.h"
#include "services/Utf8.h"
#include "tests/services/GameServiceFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using services_testing::B;

// A version file in the service's format; `edit` changes lines before it is joined.
std::string VersionText(const std::map<std::string, std::string>& singles,
                        const std::vector<std::pair<std::string, std::string>>& rows = {{"AvatarCfg", "2.1.1"},
                                                                                        {"WeaponCfg", "2.1.3"}},
                        const std::vector<std::pair<std::string, std::string>>& test_rows = {{"SkillCfg", "9.9.9"}}) {
    // The counts come from the tables passed in, so the default file says ConfigVersionCount = 2
    // and ConfigVersionCountTest = 1. A caller that wants a count that disagrees with its rows has
    // to override it through `singles`.
    std::map<std::string, std::string> values = {
        {"Ver", "2.1.2"},
        {"TestVer", "2.1.2"},
        {"VerAndroid", "2.1.2"},
        {"TestVerAndroid", "2.1.0"},
        {"TimeserverUrl", "http://127.0.0.1:7600/time"},
        {"StatisticsUrl", "http://127.0.0.1:8081/stats"},
        {"RedeemGetUrl", "http://127.0.0.1:9218/get"},
        {"RedeemAcceptUrl", "http://127.0.0.1:9218/accept"},
        {"RedeemAwardRatio", "0.5"},
        {"ConfigVersionCount", std::to_string(rows.size())},
        {"ConfigVersionCountTest", std::to_string(test_rows.size())},
    };
    for (const auto& [key, value] : singles) {
        if (value == "<none>")
            values.erase(key);
        else
            values[key] = value;
    }
    // The map is ordered by key, so the lines come out alphabetically and not in the order written
    // above.
    std::string text = "[Morbrik]\n";
    for (const auto& [key, value] : values) text += key + " = " + value + "\n";
    // Appends one table to `text`, which it holds by reference. The first default row becomes a
    // tab and "(AvatarCfg 2.1.1)", between "ConfigVersion = (" and a closing ")". An empty list
    // still gives both enclosing lines.
    auto table = [&](const char* key, const auto& list) {
        text += std::string(key) + " = (\n";
        for (const auto& [name, version] : list) text += "\t(" + name + " " + version + ")\n";
        text += ")\n";
    };
    table("ConfigVersion", rows);
    table("ConfigVersionTest", test_rows);
    return text;
}

TEST(VersionFileTest, ScramblingTwiceGivesTheTextBack) {
    // Plain ASCII with line breaks, the empty text, and text that mixes ASCII with three-byte and
    // four-byte UTF-8 characters.
    for (std::string text : {std::string("[Morbrik]\nVerAndroid = 2.1.2\n"), std::string(""),
                             std::string("zCrystals \xE5\xA5\x96\xE5\x8A\xB1 \xF0\x9F\x98\x80")}) {
        std::string once = GameVersion::Encipher(text);
        // An empty text has nothing to change, so it is excused from having to differ.
        if (!text.empty()) {
            EXPECT_NE(once, text);
        }
        // The other tests rest on this: Serve scrambles with Encipher, and the shipped file is
        // unscrambled with the same function.
        EXPECT_EQ(GameVersion::Encipher(once), text);
        EXPECT_TRUE(utf8::IsValid(once));
    }
    // ASCII stays ASCII: the file is ASCII on the wire.
    for (unsigned char c : GameVersion::Encipher("Ver = 2.1.2 # ~")) EXPECT_LT(c, 0x80);
    // The round trip compares Encipher only with itself and could pass with another mask, so the
    // value is pinned here.
    EXPECT_EQ(GameVersion::VersionMask(), 90);
}

TEST(VersionFileTest, TheGateChoosesTheTableOfTheServiceThatServesThisVersion) {
    struct Case {
        const char* ver;
        const char* test_ver;
        VersionFileContent::Gate gate;
        std::vector<std::pair<std::string, std::string>> announced;
    };
    // 2.1.2 is the version that matches. When both lines match, the normal service wins. With
    // VerAndroid at 2.1.3 only the test line matches, so SkillCfg from the test table is
    // announced. When neither matches, the file is still read successfully but announces no rows.
    const Case cases[] = {
        {"2.1.2", "2.1.2", VersionFileContent::Gate::Normal, {{"AvatarCfg", "2.1.1"}, {"WeaponCfg", "2.1.3"}}},
        {"2.1.3", "2.1.2", VersionFileContent::Gate::Test, {{"SkillCfg", "9.9.9"}}},
        {"2.1.3", "2.1.1", VersionFileContent::Gate::Neither, {}},
    };
    for (const Case& c : cases) {
        std::string why;
        auto file = GameVersionCheck::Read(VersionText({{"VerAndroid", c.ver}, {"TestVerAndroid", c.test_ver}}), &why);
        ASSERT_TRUE(file) << why;
        EXPECT_EQ(file->gate, c.gate) << c.ver << " / " << c.test_ver;
        EXPECT_EQ(file->announced, c.announced);
        // The ratio and the addresses are filled in for every gate, Neither included, because they
        // are taken before the gate is looked at.
        EXPECT_FLOAT_EQ(file->redeem_award_ratio, 0.5f);
        EXPECT_EQ(file->statistics_url, "http://127.0.0.1:8081/stats");
    }
}

TEST(VersionFileTest, AFileThatIsNotWholeIsRefused) {
    const std::vector<std::pair<std::string, std::string>> one_row = {{"AvatarCfg", "2.1.1"}};
    struct Case {
        std::map<std::string, std::string> singles;
        std::string expect;
    };
    // Each case spoils one thing and names the text that the reason must contain. Of the ratios,
    // "-0.5" is a number but negative, "inf" and "nan" are accepted by the standard float parsers
    // but are not finite, and "0.5x" only begins as a number. A count of 3 fails against the two
    // default rows. In the last case the test line matches, so its count of 2 is held against the
    // single SkillCfg row.
    const Case cases[] = {
        {{{"VerAndroid", "<none>"}}, "VerAndroid"},
        {{{"TestVerAndroid", "<none>"}}, "TestVerAndroid"},
        {{{"TimeserverUrl", "<none>"}}, "TimeserverUrl"},
        {{{"StatisticsUrl", "<none>"}}, "StatisticsUrl"},
        {{{"RedeemGetUrl", "<none>"}}, "RedeemGetUrl"},
        {{{"RedeemAcceptUrl", "<none>"}}, "RedeemAcceptUrl"},
        {{{"RedeemAcceptUrl", "file:///etc/passwd"}}, "RedeemAcceptUrl"},
        {{{"RedeemAwardRatio", "<none>"}}, "RedeemAwardRatio"},
        {{{"RedeemAwardRatio", "-0.5"}}, "RedeemAwardRatio"},
        {{{"RedeemAwardRatio", "inf"}}, "RedeemAwardRatio"},
        {{{"RedeemAwardRatio", "nan"}}, "RedeemAwardRatio"},
        {{{"RedeemAwardRatio", "0.5x"}}, "RedeemAwardRatio"},
        {{{"ConfigVersionCount", "<none>"}}, "ConfigVersionCount"},
        {{{"ConfigVersionCount", "two"}}, "ConfigVersionCount"},
        {{{"ConfigVersionCount", "3"}}, "fewer than 3 rows"},
        // The test service's table, only when the gate takes it.
        {{{"VerAndroid", "2.0"}, {"TestVerAndroid", "2.1.2"}, {"ConfigVersionCountTest", "2"}}, "fewer than 2 rows"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(GameVersionCheck::Read(VersionText(c.singles), &why)) << c.expect;
        // Looking for the name in the reason shows that the file was refused for the value spoiled
        // here and not for some other one.
        EXPECT_NE(why.find(c.expect), std::string::npos) << why;
    }
    // A broken test table does not matter while the normal service serves the game.
    EXPECT_TRUE(GameVersionCheck::Read(VersionText({{"ConfigVersionCountTest", "7"}})));
    // TestVerAndroid keeps its default of 2.1.0 here, so neither line matches. No table is taken,
    // and the unreadable count is no ground for refusal.
    EXPECT_TRUE(GameVersionCheck::Read(VersionText({{"VerAndroid", "2.0"}, {"ConfigVersionCount", "zz"}})));
}

// Runs the real check against the fixture's service, with a profile and a configuration built for
// each test. A test puts a file in place with Serve, runs Check and then looks at the three
// objects below.
class VersionCheckTest : public services_testing::GameServiceFixture {
protected:
    void SetUp() override {
        // The save folder is switched before anything else is built, so that what the set-up saves
        // lands in this test's own folder.
        save_dir = testing_support::FreshSaveDir("version-check");
        GameServiceFixture::SetUp();
        // The service's address is known only once the base SetUp has run, and the override has to
        // be in place before a test starts a check.
        engine::BuildSettings::Override("account_url", service->BaseUrl() + "/game/morbrik/new_version/");
        GameConfig::CheckGameConfig();
        // As CheckGameData does, with the new profile's first statistics event sent to the test service.
        profile = world->CreateObject("GameData")->AddComponent<GameData>();
        profile->statistics_url = service->BaseUrl() + std::string(GameServiceRequests::kStatisticsPath);
        profile->Init();
        config = GameConfig::Instance();
        version = GameVersion::Instance();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the three pointers without checking them.
        ASSERT_TRUE(profile && config && version);
    }

    // Serves the text as the version file, scrambled.
    void Serve(const std::string& plain) {
        // The path has no leading slash here, though the request for it has one. Serving again
        // under the same path replaces the earlier file, which lets one test go through several
        // versions.
        std::string scrambled = GameVersion::Encipher(plain);
        service->PutFile("game/morbrik/new_version/Morbrik_version.bytes", B(scrambled));
    }

    // Runs one check; the outcome: "true", "false" or "error".
    std::string Check() {
        // If neither callback runs before TickUntil gives up, the outcome stays empty and equals
        // none of the three words, so the caller's comparison fails.
        std::string outcome;
        version->CheckRemoteGameVersion([&](bool status) { outcome = status ? "true" : "false"; },
                                        [&] { outcome = "error"; });
        TickUntil([&] { return !outcome.empty(); });
        return outcome;
    }

    std::string save_dir;
    // Set by SetUp and not owned here; the tests must not delete them.
    GameData* profile = nullptr;
    GameConfig* config = nullptr;
    GameVersion* version = nullptr;
};

TEST_F(VersionCheckTest, TheShippedFileMadeByTheToolIsServedAndTakenWithoutAChange) {
    // The tool writes its scrambled output to the save folder, where it is read back. Unscrambled,
    // it must equal the shipped resource byte for byte before it is served.
    ASSERT_TRUE(GameVersion::OutputVersionCheckFile());
    std::string scrambled;
    ASSERT_TRUE(engine::Files::ReadAllBytes(save_dir + "Morbrik_version.bytes", scrambled));
    EXPECT_EQ(GameVersion::Encipher(scrambled), *engine::Resources::LoadText("Morbrik_version"));
    service->PutFile("game/morbrik/new_version/Morbrik_version.bytes", B(scrambled));

    // A copy, because the check may write to the set itself.
    const auto announced_before =
        std::vector(config->Remote_Config_Version_Set.begin(), config->Remote_Config_Version_Set.end());
    // SetUp pointed the statistics address at the test service. All four addresses are put back to
    // the defaults, otherwise the check would find a difference and save the profile.
    profile->timeserver_url = GameServiceRequests::DefaultTimeserverUrl();
    profile->statistics_url = GameServiceRequests::DefaultStatisticsUrl();
    profile->redeem_get_url = GameServiceRequests::DefaultRedeemGetUrl();
    profile->redeem_accept_url = GameServiceRequests::DefaultRedeemAcceptUrl();
    const std::string statistics_before = profile->statistics_url;
    // Nothing differs, so nothing is saved.
    ASSERT_TRUE(engine::Files::Remove(GameData::MainSavePath()));
    EXPECT_EQ(Check(), "true");
    // The save file was removed just before the check, so finding one now would mean that the
    // check had saved.
    EXPECT_FALSE(engine::Files::Exists(GameData::MainSavePath()));
    EXPECT_FALSE(version->is_test_config);
    EXPECT_EQ(version->content, *engine::Resources::LoadText("Morbrik_version"));
    // Every table announced at the shipped version, the default addresses: nothing to do.
    EXPECT_EQ(std::vector(config->Remote_Config_Version_Set.begin(), config->Remote_Config_Version_Set.end()),
              announced_before);
    EXPECT_EQ(profile->statistics_url, statistics_before);

    // The request went to the version file with a fresh cache query.
    auto received = service->Received();
    ASSERT_FALSE(received.empty());
    EXPECT_TRUE(std::regex_match(received.back().target,
                                 std::regex("/game/morbrik/new_version/Morbrik_version\\.bytes\\?rand=[0-9]+")))
        << received.back().target;
    // Takes the digits after the first '=': "...?rand=4711" gives 4711. The accepted range is 10
    // to 99998.
    const int rand = std::stoi(received.back().target.substr(received.back().target.find('=') + 1));
    EXPECT_GE(rand, 10);
    EXPECT_LT(rand, 99999);

    // In the editor with the development switch on, the file in the save folder answers at once.
    engine::BuildSettings::Override("platform", "editor");
    GameDefine::LOAD_CONFIG_SAVE_PATH = true;
    // Forgets the request of the first check, so that the count below covers the local answer
    // alone.
    service->ClearReceived();
    std::string outcome;
    // Called directly and not through Check, because no frame may be needed: the callback has to
    // run before this call returns.
    version->CheckRemoteGameVersion([&](bool status) { outcome = status ? "true" : "false"; },
                                    [&] { outcome = "error"; });
    // The switch is static and outlives this test, so it is put back straight after the call.
    GameDefine::LOAD_CONFIG_SAVE_PATH = false;
    EXPECT_EQ(outcome, "true");
    EXPECT_EQ(service->ReceivedCount(), 0u);
}

TEST_F(VersionCheckTest, AServedFileTakesTheAddressesTheRatioAndTheAnnouncedRows) {
    Serve(VersionText({}));
    // With the old save gone, a file found after the check proves that a new one was written.
    ASSERT_TRUE(engine::Files::Remove(GameData::MainSavePath()));
    EXPECT_EQ(Check(), "true");
    EXPECT_TRUE(engine::Files::Exists(GameData::MainSavePath())); // saved with the new addresses
    EXPECT_EQ(profile->timeserver_url, "http://127.0.0.1:7600/time");
    EXPECT_EQ(profile->redeem_accept_url, "http://127.0.0.1:9218/accept");
    EXPECT_FLOAT_EQ(profile->redeem_change_ratio, 0.5f);
    EXPECT_EQ(*config->Remote_Config_Version_Set.Find("AvatarCfg"), "2.1.1");
    EXPECT_EQ(*config->Remote_Config_Version_Set.Find("WeaponCfg"), "2.1.3");
    EXPECT_EQ(*config->Remote_Config_Version_Set.Find("SkillCfg"), "2.1.2"); // the test table's row is not taken
    // The download name is the MD5 of the table's name, not the name itself. It stays the same for
    // both services; only the folder changes from Config to ConfigTest.
    const std::string name = MD5Sample::GetMd5String("AvatarCfg");
    EXPECT_TRUE(std::regex_match(version->ConfigDownloadUrl("AvatarCfg"),
                                 std::regex(".*/game/morbrik/new_version/Config/" + name + "\\.bytes\\?rand=[0-9]+")));

    // Only the test service serves this version: its folder and its table.
    Serve(VersionText({{"VerAndroid", "2.1.3"}, {"TestVerAndroid", "2.1.2"}}));
    EXPECT_EQ(Check(), "true");
    EXPECT_TRUE(version->is_test_config);
    EXPECT_EQ(*config->Remote_Config_Version_Set.Find("SkillCfg"), "9.9.9");
    EXPECT_NE(version->ConfigDownloadUrl("AvatarCfg").find("/ConfigTest/" + name + ".bytes?rand="), std::string::npos);

    // Neither: false, the folder and the announced versions stay.
    Serve(VersionText({{"VerAndroid", "2.1.3"}, {"TestVerAndroid", "2.1.1"}, {"RedeemAwardRatio", "0.75"}}));
    // "false" means that the file was read but no service serves this version. A file that cannot
    // be read gives "error" instead.
    EXPECT_EQ(Check(), "false");
    // Still true from the previous check: a Neither result leaves the choice of folder alone.
    EXPECT_TRUE(version->is_test_config);
    EXPECT_EQ(*config->Remote_Config_Version_Set.Find("SkillCfg"), "9.9.9");
    EXPECT_FLOAT_EQ(profile->redeem_change_ratio, 0.75f); // taken before the gate
}

TEST_F(VersionCheckTest, AMalformedOrMissingFileIsAFailedFetchThatChangesNothing) {
    // TestMain fails a test on any logged error it did not name. Each of these two must also be
    // logged at least once before the test ends.
    testing_support::ExpectLogError malformed("GameVersion: the version file is malformed");
    testing_support::ExpectLogError refused("wwwClient Morbrik_version.bytes: HTTP 500");
    // Starts from a state that differs from the fresh one, with the test folder chosen and
    // SkillCfg at 9.9.9. A failed check that reset things to their defaults would then show up as
    // a change.
    Serve(VersionText({{"VerAndroid", "2.1.3"}, {"TestVerAndroid", "2.1.2"}}));
    ASSERT_EQ(Check(), "true");
    const std::string content = version->content;
    const std::string statistics = profile->statistics_url;
    const float ratio = profile->redeem_change_ratio;
    const auto announced =
        std::vector(config->Remote_Config_Version_Set.begin(), config->Remote_Config_Version_Set.end());

    // The first two texts carry a new, valid statistics address next to a spoiled value. Were
    // values stored while the file is still being read, that address would already be in the
    // profile when the refusal came.
    const std::string broken[] = {
        VersionText({{"StatisticsUrl", "http://elsewhere/"}, {"ConfigVersionCount", "5"}}),
        VersionText({{"StatisticsUrl", "http://elsewhere/"}, {"RedeemAwardRatio", "-1"}}),
        VersionText({{"RedeemGetUrl", "<none>"}}),
    };
    for (const std::string& text : broken) {
        Serve(text);
        // A new capture for each text, so the message found must come from this check and not from
        // an earlier one.
        engine::LogCapture log;
        EXPECT_EQ(Check(), "error");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the version file is malformed"));
        EXPECT_EQ(version->content, content);
        EXPECT_TRUE(version->is_test_config);
        EXPECT_EQ(profile->statistics_url, statistics);
        EXPECT_FLOAT_EQ(profile->redeem_change_ratio, ratio);
        EXPECT_EQ(std::vector(config->Remote_Config_Version_Set.begin(), config->Remote_Config_Version_Set.end()),
                  announced);
    }

    // Unreachable: the web client logs it, only the error callback runs.
    service->SetFault("/game/morbrik/new_version/Morbrik_version.bytes", game_service::Fault::Kind::Fail);
    engine::LogCapture log;
    EXPECT_EQ(Check(), "error");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Morbrik_version.bytes"));
    EXPECT_EQ(version->content, content);
}

// The profile side of the check, counting saves.
TEST_F(VersionCheckTest, TheAddressesChangeAllFourAtOnceAndSaveOnlyWhenSomethingDiffers) {
    auto file = GameVersionCheck::Read(VersionText({}));
    ASSERT_TRUE(file);
    // The profile is made equal to the file in all five values, so the first Apply has nothing to
    // change and must not save.
    profile->timeserver_url = file->timeserver_url;
    profile->statistics_url = file->statistics_url;
    profile->redeem_get_url = file->redeem_get_url;
    profile->redeem_accept_url = file->redeem_accept_url;
    profile->redeem_change_ratio = file->redeem_award_ratio;
    int saves = 0;
    // Stands in for the real save, so that the number of calls can be counted.
    auto save = [&] { ++saves; };
    EXPECT_TRUE(GameVersionCheck::Apply(*file, *profile, *config, save).served);
    EXPECT_EQ(saves, 0);

    profile->statistics_url = "http://old/stats";
    profile->timeserver_url = "http://kept-only-if-the-file-says-so/";
    // The time server address is made equal on both sides, which leaves the statistics address as
    // the one difference. That is enough for one save.
    file->timeserver_url = profile->timeserver_url;
    GameVersionCheck::Apply(*file, *profile, *config, save);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(profile->statistics_url, file->statistics_url);
    EXPECT_EQ(profile->redeem_get_url, file->redeem_get_url);

    // Now an address and the ratio both differ. Each group saves for itself, so the count goes
    // from 1 to 3.
    file->redeem_award_ratio = 1.25f;
    file->redeem_get_url = "http://127.0.0.1:1/get";
    GameVersionCheck::Apply(*file, *profile, *config, save);
    EXPECT_EQ(saves, 3); // one for the addresses, one for the ratio
    EXPECT_FLOAT_EQ(profile->redeem_change_ratio, 1.25f);
}

} // namespace
