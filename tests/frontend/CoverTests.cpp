// The cover against the test game service on loopback: its picture for the screen's aspect, the
// "Login" event, the busy block, the table-version check with its downloads (what is fetched,
// from where, what a good, bad, failed, late or orphaned reply does), the refused version's box
// and the start button.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "data/DataCipher.h"
#include "data/GameDefine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Device.h"
#include "engine/render/Texture.h"
#include "frontend/GameCoverUIController.h"
#include "scene/hud/GameMsgBoxController.h"
#include "services/GameServiceRequests.h"
#include "services/GameVersion.h"
#include "services/MD5Sample.h"
#include "services/wwwClient.h"
#include "tests/frontend/ServiceTestWorld.h"
#include "tools/game-service/GameService.h"
#include "ui/IndicatorBlockController.h"
#include "ui/ZUIButton.h"
#include "ui/ZUILayoutAdapters.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
const std::string kKey = "CoverKey-0123456";

// Copies the characters one for one, with no terminator added, into the byte form that PutFile is
// given.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The tests steer the version check through two sets of the configuration: Config_Version_Set
// holds the local versions and Remote_Config_Version_Set the announced ones. They are filled
// before Open, because the check runs in the first frames after the scene loads.
class Cover : public frontend_test::ServiceWorld {
protected:
    Cover() : ServiceWorld("cover", kKey) {}
    void SetUp() override {
        ServiceWorld::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function. Without this
        // test the rest would go on with a world that was not fully set up.
        if (HasFatalFailure()) return;
        config = GameConfig::Instance();
        ASSERT_NE(config, nullptr);
        UseServiceAccount();
    }
    // Uses EXPECT because ASSERT needs a function that returns void. A null cover is therefore
    // returned to the caller, who has to check it before use.
    GameCoverUIController* Open() {
        EXPECT_TRUE(world->LoadScene("GameCover"));
        GameCoverUIController* cover = GameCoverUIController::Instance();
        EXPECT_NE(cover, nullptr);
        return cover;
    }
    // Announces `version` for a table whose local copy is at `local`.
    void Announce(const std::string& table, const std::string& local, const std::string& version) {
        config->Config_Version_Set.Set(table, local);
        config->Remote_Config_Version_Set.Set(table, version);
    }
    // Copies each announced version over the local one, so that no table differs. Tests call it
    // first and Announce afterwards; the other way round, the announced difference would be wiped
    // out and nothing fetched.
    void AnnounceNothingNew() {
        for (const auto& [name, version] : config->Remote_Config_Version_Set) config->Config_Version_Set.Set(name, version);
    }
    // The table's shipped text in the enciphered form the service holds.
    static std::string ServedTable(const std::string& table) {
        // A missing table fails the EXPECT and is served as an enciphered empty text, so the
        // helper does not dereference an empty optional.
        auto text = engine::Resources::LoadText("Config/" + table);
        EXPECT_TRUE(text) << table;
        return DataCipher::Encode(text ? *text : "");
    }
    // The file name is the MD5 of the table's name, not of its content, so it stays the same when
    // a new version is put there.
    static std::string Served(const std::string& table) { return "Config/" + MD5Sample::GetMd5String(table) + ".bytes"; }
    // Keeps only requests with a "/Config/" folder in their path, so statistics such as "Login" do
    // not count as downloads.
    std::vector<game_service::ReceivedRequest> Downloads() const {
        std::vector<game_service::ReceivedRequest> out;
        for (auto& r : service->Received())
            if (r.path.find("/Config/") != std::string::npos) out.push_back(r);
        return out;
    }
    static std::string LocalCopy(const std::string& table) {
        std::string text;
        engine::Files::ReadAllText(GameConfig::LocalCopyPath(table), text);
        return text;
    }

    GameConfig* config = nullptr;
};

TEST(CoverPicture, AspectChoosesThePictureAndItsPixelSize) {
    const struct {
        float aspect;
        const char* name;
        int w, h;
        bool auto_size;
    } cases[] = {
        {1.0f, "GameCoverUI_1024", 1024, 768, false},       {1.3333334f, "GameCoverUI_1024", 1024, 768, false},
        {1.3333336f, "GameCoverUI_960", 960, 640, false},   {1.5f, "GameCoverUI_960", 960, 640, false},
        {1.75f, "GameCoverUI_960", 960, 640, false},        {1.7500001f, "GameCoverUI_1136", 1136, 640, true},
        {16.0f / 9.0f, "GameCoverUI_1136", 1136, 640, true},
    };
    for (const auto& c : cases) {
        const auto p = GameCoverUIController::PictureFor(c.aspect);
        EXPECT_EQ(p.name, c.name) << c.aspect;
        EXPECT_EQ(p.width, c.w) << c.aspect;
        EXPECT_EQ(p.height, c.h) << c.aspect;
        EXPECT_EQ(p.auto_size, c.auto_size) << c.aspect;
    }
}

TEST_F(Cover, ShippedCoverShowsThePictureOfTheScreenAndSendsLogin) {
    AnnounceNothingNew();
    // The sizes give aspects of 1.333, exactly 1.75 and 1.775, so the middle screen sits on the
    // upper limit of the 960 picture.
    const struct {
        int w, h;
        const char* texture;
        float rect_w, rect_h;
        bool auto_size;
    } screens[] = {{1024, 768, "GameCoverUI_1024", 1024, 768, false},
                   {1050, 600, "GameCoverUI_960", 960, 640, false},
                   {1136, 640, "GameCoverUI_1136", 1136, 640, true}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.texture);
        engine::Screen::SetSize(s.w, s.h);
        // Cleared before the cover opens. Otherwise the login of the previous screen would end the
        // wait below at once and be counted among this screen's requests.
        service->ClearReceived();
        GameCoverUIController* cover = Open();
        ASSERT_NE(cover, nullptr);
        ZUIMeshSprite* bg = cover->bg_img.Get();
        ASSERT_TRUE(TickUntil([&] { return service->ReceivedCount() > 0; }));
        // The login can arrive within the frame that gave the picture its auto-size, which
        // starts on the next one.
        Tick();
        EXPECT_TRUE(bg->UseCustomize());
        EXPECT_EQ(bg->CustomizeTexture(), engine::Texture2D::Load(std::string("ZUI/Textures/") + s.texture));
        // The rectangle is the picture's own size in pixels, not the screen's: the 1050 by 600
        // screen expects 960 by 640.
        EXPECT_EQ(bg->CustomizeRect(), (engine::Rect{0, 0, s.rect_w, s.rect_h}));
        // The auto-size stretches the widest picture to the screen.
        EXPECT_EQ(bg->transform->LocalScale(), engine::Vector3(s.auto_size ? 1136.0f / 960.0f : 1.0f, 1, 1));
        EXPECT_EQ(bg->GetComponent<GameUIAutoSize>() != nullptr, s.auto_size);
        // "Login" {"count": 1} reaches the service.
        auto received = service->Received();
        ASSERT_EQ(received.size(), 1u) << "nothing to fetch: only the event";
        EXPECT_EQ(received[0].route, game_service::Route::Statistics);
        ASSERT_TRUE(received[0].valid) << received[0].problem;
        EXPECT_EQ(received[0].json.value("action", ""), "Login");
        // The "data" value is JSON held as text within the JSON, so it is parsed a second time.
        // Exceptions are turned off: a malformed text gives a discarded value, which fails the
        // comparison below instead of throwing.
        const auto table = nlohmann::json::parse(received[0].json.value("data", ""), nullptr, false);
        EXPECT_EQ(table, nlohmann::json({{"count", 1}})) << received[0].plain;
    }
}

TEST_F(Cover, NothingToFetchEndsTheCheckAndHidesTheBlockAtOnce) {
    AnnounceNothingNew();
    engine::LogCapture log;
    GameCoverUIController* cover = Open();
    Tick(); // Start, then the first frame's wait
    Tick(); // step 1
    Tick(); // step 2: the block
    ASSERT_NE(IndicatorBlockController::Instance(), nullptr);
    EXPECT_TRUE(IndicatorBlockController::Instance()->game_object->ActiveSelf());
    Tick(); // step 3: the check
    // Despite its name the flag means that the check has ended, here because there was nothing to
    // fetch. Only the log line tells a real time-out from this.
    EXPECT_TRUE(cover->check_time_out);
    EXPECT_FALSE(IndicatorBlockController::Instance()->game_object->ActiveSelf());
    EXPECT_TRUE(Downloads().empty());
    // 30 * 16 is 480 frames, or 16 seconds at 30 frames a second, one second past the 15 second
    // limit. A time-out still pending would have logged by then.
    frontend_test::Tick(*world, 30 * 16);
    EXPECT_FALSE(log.Contains("Version check time out!")) << "the check ended without a time-out";
}

TEST_F(Cover, OnlyTablesWhoseVersionTextsDifferAreFetchedFromTheVersionFolder) {
    AnnounceNothingNew();
    Announce("AvatarCfg", "2.1.2", "2.1.1");   // older or newer: different text, fetched
    Announce("WeaponCfg", "build 7", "build 7"); // equal texts, whatever they are: kept
    // Set after AnnounceNothingNew, which would otherwise have given this table a matching local
    // version and kept it from being fetched.
    config->Remote_Config_Version_Set.Set("NewCfg", "1.0"); // no local version: fetched
    service->PutFile(Served("AvatarCfg"), B(ServedTable("AvatarCfg")));
    // The body is the shipped EnemyCfg text under the new table's name, because a reply must
    // decipher and parse to be accepted.
    service->PutFile(Served("NewCfg"), B(ServedTable("EnemyCfg")));
    GameCoverUIController* cover = Open();
    // A count of 0 says only that no result is outstanding, not that a download took place, so the
    // wait also asks for two requests at the service.
    ASSERT_TRUE(TickUntil([&] { return cover->ready_update_file_count == 0 && Downloads().size() == 2; }));
    const auto downloads = Downloads();
    std::set<std::string> fetched;
    // Matched against the whole target, query included, so anything extra in the address fails.
    // The first group is the 32-digit hash of the table's name, the second the random number.
    const std::regex address("/game/morbrik/new_version/Config/([0-9a-f]{32})\\.bytes\\?rand=([0-9]+)");
    for (const auto& r : downloads) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.target, m, address)) << r.target;
        EXPECT_EQ(r.method, "GET");
        const int rand = std::stoi(m[2]);
        EXPECT_GE(rand, 10);
        EXPECT_LT(rand, 99999);
        fetched.insert(m[1]);
    }
    // Two requests were recorded and two different hashes are expected, so each table was fetched
    // exactly once and WeaponCfg not at all.
    EXPECT_EQ(fetched, (std::set<std::string>{MD5Sample::GetMd5String("AvatarCfg"), MD5Sample::GetMd5String("NewCfg")}));
    // The announced text is taken over as it stands, even though 2.1.1 is lower than the local
    // 2.1.2. Versions are compared for difference, not for order.
    EXPECT_EQ(*config->Config_Version_Set.Find("AvatarCfg"), "2.1.1");
    EXPECT_EQ(*config->Config_Version_Set.Find("WeaponCfg"), "build 7");

    // With the test configuration the folder is "ConfigTest/".
    GameVersion::Instance()->is_test_config = true;
    EXPECT_NE(GameVersion::Instance()->ConfigDownloadUrl("AvatarCfg").find("/new_version/ConfigTest/"), std::string::npos);
    GameVersion::Instance()->is_test_config = false;
}

TEST_F(Cover, TwoTablesReloadAndSaveOnceAfterTheSecondResult) {
    // WeaponCfg is not put on the service, so its download is meant to fail and this error is
    // expected in the log.
    testing_support::ExpectLogError failed("wwwClient WeaponCfg");
    AnnounceNothingNew();
    Announce("AvatarCfg", "2.1.2", "2.1.3");
    Announce("WeaponCfg", "2.1.2", "2.1.3");
    const std::string served = ServedTable("AvatarCfg");
    service->PutFile(Served("AvatarCfg"), B(served));
    // The second table is not there: its error comes after the first result.
    service->SetFault("/game/morbrik/new_version/Config/" + MD5Sample::GetMd5String("WeaponCfg"),
                      game_service::Fault(game_service::Fault::Kind::Delay, std::chrono::milliseconds(400)));
    const std::string weapon_copy = LocalCopy("WeaponCfg");
    // Removed beforehand so that the file's presence later proves a save made by the check, not
    // one left from earlier.
    engine::Files::Remove(GameData::MainSavePath());
    GameCoverUIController* cover = Open();
    // The count goes from 2 to 1 to 0. The 400 ms delay on WeaponCfg holds it at 1 long enough to
    // look at the state between the two results.
    ASSERT_TRUE(TickUntil([&] { return cover->ready_update_file_count == 1; }));
    EXPECT_FALSE(engine::Files::Exists(GameData::MainSavePath())) << "nothing saved after the first result";
    EXPECT_EQ(*config->Config_Version_Set.Find("AvatarCfg"), "2.1.3");
    EXPECT_EQ(LocalCopy("AvatarCfg"), served) << "written as served";
    // A failed download counts down like a good one. If it did not, the count would stay at 1 and
    // the table that did arrive would not be followed by a reload and save.
    ASSERT_TRUE(TickUntil([&] { return cover->ready_update_file_count == 0; }));
    EXPECT_TRUE(engine::Files::Exists(GameData::MainSavePath())) << "saved once the second settled";
    EXPECT_TRUE(config->Load_finished) << "the configuration reloaded from the new copy";
    EXPECT_EQ(*config->Config_Version_Set.Find("WeaponCfg"), "2.1.2") << "a failed table keeps its version";
    EXPECT_EQ(LocalCopy("WeaponCfg"), weapon_copy) << "and its copy";
    std::string saved;
    ASSERT_TRUE(engine::Files::ReadAllText(GameData::MainSavePath(), saved));
    // Taking the file away again makes a second save visible: any save within the next 60 frames
    // would bring it back.
    engine::Files::Remove(GameData::MainSavePath());
    Tick(60);
    EXPECT_FALSE(engine::Files::Exists(GameData::MainSavePath())) << "saved once";
    EXPECT_FALSE(IndicatorBlockController::Instance()->game_object->ActiveSelf());
}

TEST_F(Cover, ADownloadedTableMustDecipherAndParseBeforeItReplacesTheCopy) {
    const struct {
        const char* what;
        std::string body;
        bool taken;
    } cases[] = {
        {"a good table", ServedTable("AvatarCfg"), true},
        {"not enciphered", "<AvatarCfg></AvatarCfg>", false},
        {"enciphered, not XML", DataCipher::Encode("<AvatarCfg><Avatar name=</AvatarCfg"), false},
        {"an empty reply", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Held in an optional so that the error is expected only for refused rows. It is destroyed
        // at the end of each pass, so one row's expectation does not reach into the next.
        std::optional<testing_support::ExpectLogError> refused;
        if (!c.taken) refused.emplace("Config update of AvatarCfg refused");
        AnnounceNothingNew();
        // The local version is put back for each row. After the good table it stands at 2.1.4,
        // equal to the announced one, and the next row would fetch nothing.
        Announce("AvatarCfg", "2.1.2", "2.1.4");
        // The added newline makes the copy on disk differ from the good reply. Without it the
        // first row would pass even if the file had not been replaced.
        engine::Files::WriteAllText(GameConfig::LocalCopyPath("AvatarCfg"), ServedTable("AvatarCfg") + "\n");
        const std::string before = LocalCopy("AvatarCfg");
        service->PutFile(Served("AvatarCfg"), B(c.body));
        GameCoverUIController* cover = Open();
        ASSERT_TRUE(TickUntil([&] { return cover->ready_update_file_count == 0 && !Downloads().empty(); }));
        Tick();
        EXPECT_EQ(*config->Config_Version_Set.Find("AvatarCfg"), c.taken ? "2.1.4" : "2.1.2");
        EXPECT_EQ(LocalCopy("AvatarCfg"), c.taken ? c.body : before);
        // Holds for both outcomes: neither a replaced nor a refused table may leave its temporary
        // file beside the copy.
        EXPECT_FALSE(engine::Files::Exists(GameConfig::LocalCopyPath("AvatarCfg") + ".tmp"));
        // The next row waits for a download to appear, and a request left from this one would
        // satisfy that wait too early.
        service->ClearReceived();
    }
}

TEST_F(Cover, ReplyAfterTheCheckEndedIsNotWritten) {
    AnnounceNothingNew();
    Announce("AvatarCfg", "2.1.2", "2.1.5");
    service->PutFile(Served("AvatarCfg"), B(ServedTable("AvatarCfg")));
    service->SetFault("/game/morbrik/new_version/Config/",
                      game_service::Fault(game_service::Fault::Kind::Delay, std::chrono::milliseconds(2500)));
    const std::string before = LocalCopy("AvatarCfg");
    engine::LogCapture log;
    GameCoverUIController* cover = Open();
    Tick(5);
    // One request is out and unanswered, so the time-out below strikes during a download and not
    // before or after it.
    ASSERT_EQ(cover->ready_update_file_count, 1);
    // 15 s of game time pass long before the reply.
    Tick(15 * 30 + 2);
    EXPECT_TRUE(cover->check_time_out);
    EXPECT_TRUE(log.Contains("Version check time out!"));
    // From here on only the late reply could bring the save file back, which is what the check
    // further down looks for.
    engine::Files::Remove(GameData::MainSavePath());
    // The reply comes 2.5 s after the request reached the service; give it a second more.
    ASSERT_FALSE(Downloads().empty());
    // The condition is false by design, so this runs for the full 3.5 seconds, the 2.5 second
    // delay plus one more. Its false result is expected and therefore not asserted.
    TickUntil([] { return false; }, 3.5);
    EXPECT_EQ(*config->Config_Version_Set.Find("AvatarCfg"), "2.1.2") << "the version is not taken";
    EXPECT_EQ(LocalCopy("AvatarCfg"), before) << "the late table is not written";
    EXPECT_FALSE(engine::Files::Exists(GameData::MainSavePath())) << "no reload, no save";
    // The late reply is dropped before it is counted, so the count stays at 1. After a time-out,
    // check_time_out is the sign that the check is over, not a count of 0.
    EXPECT_EQ(cover->ready_update_file_count, 1);
}

TEST_F(Cover, ResultsAfterTheCoverIsGoneAreDropped) {
    AnnounceNothingNew();
    Announce("AvatarCfg", "2.1.2", "2.1.6");
    service->PutFile(Served("AvatarCfg"), B(ServedTable("AvatarCfg")));
    service->SetFault("/game/morbrik/new_version/Config/",
                      game_service::Fault(game_service::Fault::Kind::Delay, std::chrono::milliseconds(300)));
    const std::string before = LocalCopy("AvatarCfg");
    engine::LogCapture log;
    GameCoverUIController* cover = Open();
    // The request must be out before the scene changes; the 300 ms delay leaves time to go before
    // the reply arrives.
    ASSERT_TRUE(TickUntil([&] { return cover->ready_update_file_count == 1; }));
    ASSERT_TRUE(world->LoadScene("UIShop")); // leaving does not cancel the request
    EXPECT_EQ(GameCoverUIController::Instance(), nullptr);
    // With the cover gone, the log line is the sign that the reply did arrive. Without waiting for
    // it, the checks below would pass simply because nothing had happened yet.
    ASSERT_TRUE(TickUntil([&] { return log.Contains("after the cover closed, dropped:AvatarCfg"); }));
    EXPECT_EQ(*config->Config_Version_Set.Find("AvatarCfg"), "2.1.2") << "asked again at the next start";
    EXPECT_EQ(LocalCopy("AvatarCfg"), before);
}

TEST_F(Cover, ARefusedVersionKeepsItsBoxAndItsOkOpensTheStorePage) {
    AnnounceNothingNew();
    GameCoverUIController* cover = Open();
    Tick(8);
    // With nothing to fetch, the check is over after 8 frames and has hidden the busy block. It is
    // brought up again so that the hiding expected next is the work of OnServerVersion.
    cover->ShowMask(true);
    cover->OnServerVersion(false);
    EXPECT_FALSE(IndicatorBlockController::Instance()->game_object->ActiveSelf());
    GameMsgBoxController* box = GameMsgBoxController::Instance();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform->Parent(), cover->zui_root->transform);
    EXPECT_EQ(box->msg_content->Text(), "An updated version is required to continue playing.");
    EXPECT_FALSE(box->cancel_button->game_object->ActiveSelf()) << "one button";
    // The list of opened addresses keeps growing, so the test compares with its size at this point
    // instead of expecting an absolute number.
    const size_t opened = engine::UrlOpener::Opened().size();
    // Pressed twice because the box stays up: the second OK must open the page again, which makes
    // two new entries in the list.
    for (int i = 0; i < 2; ++i) {
        box->OnOKButton(ZUIEvent{nullptr, 3, 0, 0, {}});
        EXPECT_TRUE(box->game_object->ActiveSelf()) << "the box stays: the player cannot go on";
    }
    ASSERT_EQ(engine::UrlOpener::Opened().size(), opened + 2);
    EXPECT_EQ(engine::UrlOpener::Opened().back(), GameDefine::review_url());
    cover->OnServerVersionError();
    EXPECT_FALSE(IndicatorBlockController::Instance()->game_object->ActiveSelf());
}

TEST_F(Cover, StartButtonLeavesForTheShopThroughTheLoadingScreen) {
    AnnounceNothingNew();
    GameCoverUIController* cover = Open();
    Tick(20); // past the fade-in
    engine::LogCapture log;
    ASSERT_TRUE(frontend_test::ClickByName(*world, "StartButton"));
    EXPECT_TRUE(log.Contains("Game start!"));
    EXPECT_FALSE(engine::GameObject::Find("StartButton")) << "the pressed button goes away";
    // Two destinations are involved: the cover itself fades out to "Loading", while
    // loading_to_scene names the scene that the loading screen goes on to. The click sets both at
    // once, before the scene changes.
    EXPECT_EQ(data->loading_to_scene, "UIShop");
    EXPECT_EQ(cover->fade->state, ZUIFade::State::FadeOut);
    EXPECT_EQ(cover->fade->fadeOutScene, "Loading");
    ASSERT_TRUE(TickUntil([&] { return world->ActiveSceneName() == "Loading"; }, 5));
}

} // namespace
