// Adverts and cross-promotion: the advert configuration from the test service, the facade's
// interstitial and rewarded paths on the scripted SDK, the notices and the link rules.
#include <algorithm>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/platform/AdvertSdk.h"
#include "engine/platform/Device.h"
#include "engine/platform/WebView.h"
#include "engine/render/Screen.h"
#include "services/AdverraEasy.h"
#include "services/CorvaneAds.h"
#include "services/CorvaneDialog.h"
#include "services/CorvaneGlobalUI.h"
#include "services/CorvaneWebViewWrapper.h"
#include "services/IapCenter.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "tests/support/QuietProfile.h"
#include "tests/services/GameServiceFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/UiTypes.h"

namespace {

using engine::AdvertSdk;
using Json = nlohmann::json;
using services_testing::B;

// Builds a complete configuration and lays the changes over it. The merge is shallow:
// Config({{"enableAd", 2}}) changes that one switch and keeps the rest, while a given
// checkAppDatas replaces the whole array.
Json Config(Json changes = Json::object()) {
    Json config = {{"adsType", 1},
                   {"enableAd", 1},
                   {"enableRewardAd", 1},
                   {"enableCheckApp", 0},
                   {"useRewardChinaAndroid", 1},
                   {"useRewardGlobalAndroid", 1},
                   {"admobTestDeviceIds", ""},
                   {"checkAppDatas", Json::array()}};
    config.update(changes);
    return config;
}

// Each test first puts a configuration in place with ServeConfig, then brings up the facade with
// Connect and moves time on with Frames. Results handed to Record gather in one list. A test with
// several rows calls TearDown and SetUp itself between them, so both must work more than once per
// test.
class AdvertTest : public services_testing::GameServiceFixture {
protected:
    // The base SetUp has to run before Url and service are used, because the two overridden
    // addresses are built from the running test service. Overriding them before Connect makes the
    // facade's first request go there.
    void SetUp() override {
        RegisterUiTypes();
        GameServiceFixture::SetUp();
        engine::BuildSettings::Override("ads_config_url", Url("/static/corvane/CorvaneAds.txt"));
        engine::BuildSettings::Override("ads_resource_url", service->BaseUrl());
        // English puts every test in the "Global" region unless it changes the language, so
        // useRewardGlobalAndroid is the region switch that counts by default.
        engine::SystemLanguage::Set("English");
    }

    // Replaces the file under the address that SetUp configured. A test that skips this call gets
    // the service's own default file instead.
    void ServeConfig(const Json& config) { service->PutFile("static/corvane/CorvaneAds.txt", B(config.dump())); }

    // The facade as the first scene has it, connected; waits for the configuration.
    AdverraEasy* Connect(bool wait_for_config = true) {
        // The object stays inactive while the fields are filled in, so the component starts with
        // auto_connect and the three ids already set.
        engine::GameObject* object = world->CreateObject("AdverraEasy");
        object->SetActive(false);
        auto* facade = object->AddComponent<AdverraEasy>();
        facade->auto_connect = true;
        facade->AndroidAdmobAppId = "app";
        facade->AndroidAdmobAdId = "inter";
        facade->AndroidAdmobRewardedAdId = "reward";
        object->SetActive(true);
        // Passing false returns while the configuration is still on its way, for tests that act
        // before it arrives or that expect it to fail.
        if (wait_for_config) {
            // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
            // that returns a pointer can't do.
            EXPECT_TRUE(TickUntil([] { return CorvaneAds::Instance()->IsConfigReady(); }));
        }
        return facade;
    }

    // The tests turn seconds into frames at 60 to the second, so Frames(24) is 0.4 seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }

    // Every call of the callback adds an entry, so a test checks the order and the number of
    // results and not just the last one. SetUp doesn't empty the list.
    std::vector<bool> results;
    AdverraEasy::ResultCallback Record() {
        return [this](bool earned) { results.push_back(earned); };
    }
};

// Checks the parsed values first and then the switches as the facade's configuration reports them,
// with values either side of 1.
TEST_F(AdvertTest, OnlyTheValueOneSwitchesAFeatureOn) {
    struct Case {
        int value;
        bool on;
    };
    for (Case c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{-1, false}}) {
        auto config = CorvaneAds::Configure::Parse(
            Config({{"enableAd", c.value}, {"enableRewardAd", c.value}, {"enableCheckApp", c.value}}).dump());
        ASSERT_TRUE(config);
        EXPECT_EQ(config->enableAd == 1, c.on);
    }
    // Served over the network this time: 2 must leave EnableAd off although it is not zero.
    ServeConfig(Config({{"enableAd", 2}, {"enableRewardAd", 1}, {"enableCheckApp", 0}}));
    Connect();
    CorvaneAds* ads = CorvaneAds::Instance();
    EXPECT_FALSE(ads->EnableAd());
    EXPECT_TRUE(ads->EnableRewardAd());
    EXPECT_FALSE(ads->EnableCheckApp());
    // Members of the wrong type keep their defaults; a reply that is not an object is refused.
    auto odd = CorvaneAds::Configure::Parse(R"({"enableAd": "1", "adsType": 2.0, "checkAppDatas": 7})");
    ASSERT_TRUE(odd);
    // The text "1" is not converted to a number, so the switch stays at 0.
    EXPECT_EQ(odd->enableAd, 0);
    // A JSON number written with a fraction still counts as a number, so 2.0 arrives as 2.
    EXPECT_EQ(odd->adsType, 2);
    EXPECT_FALSE(CorvaneAds::Configure::Parse("[1, 2]"));
}

TEST_F(AdvertTest, WithoutAConfigurationEverySwitchIsOffAndARewardIsRefused) {
    testing_support::ExpectLogError logged("CorvaneAds::GetConfigure::Error:HTTP 500");
    // The service answers this one address with HTTP 500, the status the expected log line names.
    service->SetFault("/static/corvane/CorvaneAds.txt", game_service::Fault::Kind::Fail);
    engine::LogCapture log;
    // Waiting for a ready configuration would run into the time limit here, so the test waits for
    // IsError instead.
    AdverraEasy* facade = Connect(false);
    CorvaneAds* ads = CorvaneAds::Instance();
    ASSERT_TRUE(TickUntil([&] { return ads->IsError(); }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CorvaneAds::GetConfigure::Error:"));
    EXPECT_FALSE(ads->IsConfigReady());
    EXPECT_FALSE(ads->EnableAd() || ads->EnableRewardAd() || ads->EnableCheckApp() || ads->IsOpenRewardedAds());
    EXPECT_FALSE(AdverraPlugin::IsAdReady());
    facade->ShowRewardedAd(Record());
    // No frame has passed since the request: the refusal is reported from inside ShowRewardedAd.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(engine::WebView::LoadCount(), 0); // the house page is never loaded
}

// With the default file the facade pays the reward itself, and an interstitial request is dropped
// on the next frame.
TEST_F(AdvertTest, TheServedDefaultPaysARewardWithoutAnAdvertAndShowsNoInterstitial) {
    // The service's own file, as a player's service serves it.
    AdverraEasy* facade = Connect();
    CorvaneAds* ads = CorvaneAds::Instance();
    EXPECT_FALSE(ads->IsUseCorvaneAds());
    EXPECT_FALSE(ads->EnableAd());
    EXPECT_FALSE(ads->IsOpenRewardedAds());
    // Asked again in the other region, because each region has its own switch for rewarded
    // adverts.
    engine::SystemLanguage::Set("ChineseSimplified");
    EXPECT_FALSE(ads->IsOpenRewardedAds());
    facade->ShowRewardedAd(Record());
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(AdvertSdk::ShowCount(), 0);

    // Show only marks the request as waiting. The next frame finds interstitials switched off and
    // clears the mark, which is why the load count is taken in between.
    facade->Show();
    EXPECT_TRUE(facade->IsWaitingToShow());
    const int loads = AdvertSdk::LoadCount();
    Tick();
    EXPECT_FALSE(facade->IsWaitingToShow());
    EXPECT_EQ(AdvertSdk::LoadCount(), loads); // cleared, nothing asked of the SDK
}

// Show comes before the configuration, so the request has to outlast the frames until it arrives
// and then lead to exactly one advert.
TEST_F(AdvertTest, AnInterstitialAskedForEarlyWaitsForTheFirstReadyFrame) {
    ServeConfig(Config({{"admobTestDeviceIds", "dev-1,dev-2"}}));
    AdvertSdk::Current().loads = true;
    AdverraEasy* facade = Connect(false);
    facade->Show();
    EXPECT_TRUE(facade->IsWaitingToShow());
    ASSERT_TRUE(TickUntil([] { return CorvaneAds::Instance()->IsConfigReady(); }));
    // The configuration may become ready late in the last frame waited for, so the facade gets one
    // more frame to act on the request.
    Tick();
    EXPECT_FALSE(facade->IsWaitingToShow());
    // Leaves time for the advert to load and appear. A count of 1 afterwards shows that the
    // request was used up and not repeated each frame.
    Frames(3);
    EXPECT_EQ(AdvertSdk::ShowCount(), 1);
    // Every load names the configuration's test devices.
    EXPECT_EQ(AdvertSdk::LastTestDevices(), (std::vector<std::string>{"dev-1", "dev-2"}));
}

TEST_F(AdvertTest, HideAfterShowStopsAPendingInterstitial) {
    ServeConfig(Config());
    AdvertSdk::Current().loads = true;
    AdverraEasy* facade = Connect(false);
    facade->Show();
    facade->Hide();
    ASSERT_TRUE(TickUntil([] { return CorvaneAds::Instance()->IsConfigReady(); }));
    // Five frames are enough to tell: in the test before, the same request has its advert on
    // screen four frames after the configuration is ready.
    Frames(5);
    EXPECT_EQ(AdvertSdk::ShowCount(), 0);
}

TEST_F(AdvertTest, TheHousePageIsTheInterstitialOnceItHasLoaded) {
    // Set before Connect, because the size becomes part of the page address that is loaded as soon
    // as the configuration arrives.
    engine::Screen::SetSize(1280, 800);
    // An adsType of 0 selects the web page as the interstitial, where the helper's usual 1 selects
    // the SDK.
    ServeConfig(Config({{"adsType", 0}}));
    engine::WebView::SetLoadOutcome(engine::WebView::LoadOutcome::Finish);
    AdverraEasy* facade = Connect();
    EXPECT_EQ(
        engine::WebView::LoadedUrl(),
        service->BaseUrl() +
            "/static/corvane/KinShelf/main.html?lang=English&packet=com.corvanegame.morbrik&screenW=1280&screenH=800");
    facade->Show();
    Frames(2);
    EXPECT_FALSE(facade->IsWaitingToShow());
    EXPECT_TRUE(engine::WebView::IsShown());
    // The key is held for one frame and released for the next, a full press. The page has to be
    // gone by the end of both.
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Tick();
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    Tick();
    EXPECT_FALSE(engine::WebView::IsShown());
}

TEST_F(AdvertTest, AHousePageThatFailedKeepsTheRequestPending) {
    testing_support::ExpectLogError logged("CorvaneAds Load Error!");
    ServeConfig(Config({{"adsType", 0}}));
    engine::LogCapture log;
    // No load outcome is set here, unlike in the test before, and the page load ends in the
    // expected error.
    AdverraEasy* facade = Connect();
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CorvaneAds Load Error!"));
    facade->Show();
    Frames(5);
    // The request is neither shown nor dropped after five frames, whereas a switched-off
    // interstitial clears it on the first.
    EXPECT_TRUE(facade->IsWaitingToShow());
    EXPECT_FALSE(engine::WebView::IsShown());
}

// Runs each way a rewarded request can go and compares the full list of results, so a missing or a
// doubled callback fails the row. A row may also expect the install dialog or the text tip.
TEST_F(AdvertTest, EveryRewardedPathEndsWithOneResult) {
    // With China and Global both 0 the record applies in either region, so whether the package is
    // installed decides the outcome.
    const Json app = {{"China", 0},
                      {"Global", 0},
                      {"Android", 1},
                      {"checkAppName", "Skylark"},
                      {"checkPackName", "com.maker.skylark"},
                      {"downloadUrl", "https://store.invalid/skylark"}};
    // installed lists the packages on the device, queue_ready decides whether the SDK's loads
    // succeed, and results holds the expected callbacks in order.
    struct Case {
        const char* name;
        Json config;
        std::set<std::string> installed;
        bool network;
        bool queue_ready;
        std::vector<bool> results;
        bool dialog, tip;
    };
    // The rows also fix the precedence. With the check-app switch on, an installed application
    // pays although no video is ready. With the reward switch off, the result is false although
    // one is. A video that plays gives true and then false when it closes, while a closed region
    // pays once without a video.
    const Case cases[] = {
        {"check-app, all installed",
         Config({{"enableCheckApp", 1}, {"checkAppDatas", {app}}}),
         {"com.maker.skylark"},
         true,
         false,
         {true},
         false,
         false},
        {"check-app, one missing",
         Config({{"enableCheckApp", 1}, {"checkAppDatas", {app}}}),
         {},
         true,
         false,
         {false},
         true,
         false},
        {"switch off", Config({{"enableRewardAd", 0}}), {}, true, true, {false}, false, false},
        {"no network", Config(), {}, false, true, {false}, false, true},
        {"region open, queue ready", Config(), {}, true, true, {true, false}, false, false},
        {"region open, not ready", Config(), {}, true, false, {false}, false, true},
        {"region closed", Config({{"useRewardGlobalAndroid", 0}}), {}, true, false, {true}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new world, facade and advert queue. The framework's own SetUp and
        // TearDown still pair up, as the last row leaves one SetUp open for the final TearDown.
        TearDown();
        SetUp();
        ServeConfig(c.config);
        engine::PackageManager::SetInstalled(c.installed);
        // Has to be set before Connect, since loading begins once the configuration is there.
        AdvertSdk::Current().loads = c.queue_ready;
        AdverraEasy* facade = Connect();
        // Gives the first load time to succeed or fail, so the next check sees a settled queue.
        Frames(3);
        EXPECT_EQ(AndroidAdmobPlugin::IsReady(), c.queue_ready);
        // Changed only after the configuration and the queue are in place, so in the no-network
        // row a loaded advert is waiting and the request is still refused.
        engine::Reachability::SetNetwork(c.network);
        // The list belongs to the fixture and would otherwise still hold the results of the row
        // before.
        results.clear();
        facade->ShowRewardedAd(Record());
        // Long enough for a video to play and close, so that a second result, where there is one,
        // is in the list.
        Frames(4);
        EXPECT_EQ(results, c.results);
        CorvaneDialog* dialog = CorvaneDialog::Instance();
        CorvaneTextTip* tip = CorvaneTextTip::Instance();
        ASSERT_TRUE(dialog && tip);
        EXPECT_EQ(dialog->IsShown(), c.dialog);
        EXPECT_EQ(tip->IsShown(), c.tip);
        if (c.dialog) {
            // The record's checkAppName takes the place of {0} in the configured message.
            EXPECT_EQ(dialog->MessageText(), "Install Skylark to receive your reward.");
            EXPECT_EQ(dialog->ButtonLabel(), "Download");
            // The button opens the downloadUrl of the record that was found missing.
            dialog->OnButtonClick();
            EXPECT_EQ(engine::UrlOpener::Opened(), std::vector<std::string>{"https://store.invalid/skylark"});
        }
        if (c.tip) {
            // Both causes use the same tip, so only the text tells them apart.
            EXPECT_EQ(tip->Text(),
                      c.network ? "The video is not ready yet. Please try again later."
                                : "No Internet connection. Please check your network and try again.");
        }
    }
}

TEST_F(AdvertTest, TwoRequestsWithOneQueuedAdvertPlayItThenMeetTheNotReadyTip) {
    ServeConfig(Config());
    AdvertSdk::Current().loads = true;
    // A slow load keeps the refill away long enough for the checks between the end of the first
    // video and the next one.
    AdvertSdk::Current().load_frames = 5;
    AdverraEasy* facade = Connect();
    ASSERT_TRUE(TickUntil([] { return AndroidAdmobPlugin::IsReady(); }));
    EXPECT_EQ(AndroidAdmobPlugin::QueuedCount(), 1u);
    // The callbacks hold references to these lists, which therefore have to live until the last
    // result has come.
    std::vector<bool> first, second;
    facade->ShowRewardedAd([&](bool earned) { first.push_back(earned); });
    // The first request has already taken the only advert out of the queue, so this one is
    // answered false at once, before any frame passes.
    facade->ShowRewardedAd([&](bool earned) { second.push_back(earned); });
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_TRUE(CorvaneTextTip::Instance()->IsShown());
    Frames(2);
    // Watched to the end: true, then false as it closes.
    EXPECT_EQ(first, (std::vector<bool>{true, false}));
    // The refill after closing arrives later.
    EXPECT_FALSE(AndroidAdmobPlugin::IsReady());
    // With the two frames already run this makes eight, past the five a load takes.
    Frames(6);
    EXPECT_TRUE(AndroidAdmobPlugin::IsReady());
    // An advert closed early reports false only.
    AdvertSdk::Current().show = AdvertSdk::ShowOutcome::Closed;
    std::vector<bool> third;
    facade->ShowRewardedAd([&](bool earned) { third.push_back(earned); });
    Frames(2);
    EXPECT_EQ(third, std::vector<bool>{false});
}

// Follows one failure up to its retry frame by frame, then gathers the growing waits in larger
// steps, and finally lets a load succeed to see the wait reset.
TEST_F(AdvertTest, AFailedLoadIsRetriedLaterWithAGrowingCappedDelay) {
    ServeConfig(Config());
    engine::LogCapture log;
    Connect();
    // The desktop's SDK has nothing to show: every load fails a frame after it is asked for.
    ASSERT_TRUE(TickUntil([] { return AndroidAdmobPlugin::IsRetryPending(); }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "RewardAd广告视频加载失败"));
    // Nothing loads again from inside the failure: only once the wait has passed.
    const int loads = AdvertSdk::LoadCount();
    // The time left until the retry, in seconds, from which the frame counts below are worked out.
    const double wait = AndroidAdmobPlugin::RetryIn();
    ASSERT_GT(wait, 0.5);
    // Stops about 0.2 seconds before the retry is due. With 2 seconds left that is 1.8 x 60 = 108
    // frames of 120.
    Frames(int((wait - 0.2) * 60));
    EXPECT_EQ(AdvertSdk::LoadCount(), loads);
    // Another 0.4 seconds carries the clock about 0.2 seconds past the due time, where exactly one
    // new load must have started.
    Frames(24);
    EXPECT_EQ(AdvertSdk::LoadCount(), loads + 1);

    // Each failure waits twice as long as the one before, up to the cap.
    std::vector<double> waits;
    // Starts from the count before the retry above, so the wait that follows that retry's failure
    // is the first one recorded.
    int seen = loads;
    while (waits.size() < 7) {
        // Both conditions are needed: a new count shows that another load was started, and a
        // pending retry shows that it has failed and its wait is set. Each failure is thus
        // recorded once.
        if (AndroidAdmobPlugin::IsRetryPending() && AdvertSdk::LoadCount() != seen) {
            seen = AdvertSdk::LoadCount();
            waits.push_back(AndroidAdmobPlugin::PendingWait());
        }
        // The six waits that pass here add up to 244 seconds. Quarter-second steps need roughly
        // 980 ticks for that, against more than 14,000 at 60 a second.
        world->Tick(0.25f);
    }
    // The first wait, already over, is not in the list. Doubling 64 would give 128, so the cap of
    // 120 applies from there on.
    EXPECT_EQ(waits, (std::vector<double>{4, 8, 16, 32, 64, 120, 120}));
    EXPECT_DOUBLE_EQ(AndroidAdmobPlugin::RetryDelay(), AndroidAdmobPlugin::kMaxRetrySeconds);

    // A load that succeeds puts the wait back to its first value.
    AdvertSdk::Current().loads = true;
    while (!AndroidAdmobPlugin::IsReady()) world->Tick(1.0f);
    // Without the reset, the next failure after a good spell would still wait the full two
    // minutes.
    EXPECT_DOUBLE_EQ(AndroidAdmobPlugin::RetryDelay(), AndroidAdmobPlugin::kFirstRetrySeconds);
    // Failed loads are logged as warnings only, through all the retries above.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(AdvertTest, AnAdvertThatFailsToShowReportsFalseOnceAndIsReloadedLater) {
    testing_support::ExpectLogError logged("RewardAd广告视频显示失败");
    ServeConfig(Config());
    AdvertSdk::Current().loads = true;
    AdverraEasy* facade = Connect();
    ASSERT_TRUE(TickUntil([] { return AndroidAdmobPlugin::IsReady(); }));
    // Changed only once an advert is loaded, so the load succeeds and just the showing fails.
    AdvertSdk::Current().show = AdvertSdk::ShowOutcome::FailedToShow;
    engine::LogCapture log;
    facade->ShowRewardedAd(Record());
    Frames(3);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RewardAd广告视频显示失败"));
    EXPECT_TRUE(AndroidAdmobPlugin::IsRetryPending());
    // Taken after the failure, to show that the next three frames don't start a load and that only
    // the retry does.
    const int loads = AdvertSdk::LoadCount();
    Frames(3);
    EXPECT_EQ(AdvertSdk::LoadCount(), loads);
    // Together with the three frames above this runs past the first retry wait. The reload
    // succeeds, so the count rises by one and stays there.
    Frames(int(AndroidAdmobPlugin::kFirstRetrySeconds * 60) + 5);
    EXPECT_EQ(AdvertSdk::LoadCount(), loads + 1);
    // The reload belongs to no request and must not call the callback again.
    EXPECT_EQ(results, std::vector<bool>{false});
}

// Serves one record per row and asks for an application that is not installed. None of the rows
// installs com.maker.other, so an answer means that the record passed the filter.
TEST_F(AdvertTest, TheRecordFilterFollowsRegionPlatformAndPackage) {
    struct Case {
        Json record;
        bool chinese;
        bool applies;
    };
    // Builds a record from the three switches and the ending that the game's package name must
    // have.
    auto record = [](int china, int global, int android, const char* tail) {
        return Json{{"China", china},
                    {"Global", global},
                    {"Android", android},
                    {"packNameEndString", tail},
                    {"checkPackName", "com.maker.other"},
                    {"checkAppName", "Other"}};
    };
    // A region switch set to 1 limits the record to that region: (1, 0) applies to Chinese only,
    // (0, 1) to the others, (0, 0) to both, and (1, 1) to neither, since no device is in both.
    // Android 0 rules the record out. The ending is compared with com.corvanegame.morbrik, so
    // "morbrik" and ".morbrik" fit while "morbrikx" doesn't.
    const Case cases[] = {
        {record(1, 1, 1, ""), true, false},         {record(1, 1, 1, ""), false, false},
        {record(0, 0, 1, ""), true, true},          {record(0, 0, 1, ""), false, true},
        {record(1, 0, 1, ""), true, true},          {record(1, 0, 1, ""), false, false},
        {record(0, 1, 1, ""), false, true},         {record(0, 1, 1, ""), true, false},
        {record(0, 0, 0, ""), false, false},        {record(0, 0, 1, "morbrik"), false, true},
        {record(0, 0, 1, ".morbrik"), false, true}, {record(0, 0, 1, "morbrikx"), false, false},
    };
    ServeConfig(Config());
    Connect();
    CorvaneAds* ads = CorvaneAds::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.dump() + (c.chinese ? " chinese" : " english"));
        TearDown();
        SetUp();
        ServeConfig(Config({{"checkAppDatas", {c.record}}}));
        // SetUp has put the language back to English, so each row sets its own after it.
        // Traditional Chinese counts as the Chinese region too.
        engine::SystemLanguage::Set(c.chinese ? "ChineseTraditional" : "English");
        Connect();
        // Fetched again because the row runs in a new world; the pointer from before TearDown must
        // not be used.
        ads = CorvaneAds::Instance();
        EXPECT_EQ(ads->GetAppInfoNotInstalled().has_value(), c.applies);
    }
}

TEST_F(AdvertTest, InstalledApplicationsAreAskedOnceAndUnreachableAnswersAreNotKept) {
    engine::PackageManager::SetInstalled({"com.maker.a"});
    EXPECT_TRUE(CheckAppInstalled::IsInstallApp("com.maker.a", "com.maker.a"));
    EXPECT_TRUE(CheckAppInstalled::IsInstallApp("com.maker.a", "com.maker.a"));
    EXPECT_FALSE(CheckAppInstalled::IsInstallApp("com.maker.b", "com.maker.b"));
    EXPECT_FALSE(CheckAppInstalled::IsInstallApp("com.maker.b", "com.maker.b"));
    // Four questions but only two queries: a "no" is remembered just as a "yes" is.
    EXPECT_EQ(engine::PackageManager::QueryCount(), 2);
    // Installed while the game runs: still missing until the next start.
    engine::PackageManager::SetInstalled({"com.maker.a", "com.maker.b"});
    EXPECT_FALSE(CheckAppInstalled::IsInstallApp("com.maker.b", "com.maker.b"));

    engine::PackageManager::SetUnreachable(true);
    engine::LogCapture log;
    // A query that can't be made counts as not installed for this call only. The same question
    // gets a true answer below, which a remembered false would have prevented.
    EXPECT_FALSE(CheckAppInstalled::IsInstallApp("com.maker.c", "com.maker.c"));
    engine::PackageManager::SetUnreachable(false);
    engine::PackageManager::SetInstalled({"com.maker.c"});
    EXPECT_TRUE(CheckAppInstalled::IsInstallApp("com.maker.c", "com.maker.c"));

    // The launcher script starts the other game once, when installed.
    engine::PackageManager::SetInstalled({CheckAppInstall::kPackage});
    // The script launches the package as it is added, with no frame run in between.
    world->CreateObject("Launcher")->AddComponent<CheckAppInstall>();
    EXPECT_EQ(engine::PackageManager::Launched(), std::vector<std::string>{CheckAppInstall::kPackage});
}

// Presses the dialog's key and counts the frames until input is free again, then checks that the
// language is read anew at each Show.
TEST_F(AdvertTest, TheDialogHoldsInputUntilThirtyFramesAfterItsButton) {
    CorvaneDialog* dialog = CorvaneDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShown());
    CorvaneGlobalUI* limiter = CorvaneGlobalUI::Instance();
    int confirmed = 0;
    dialog->Show(
        CorvaneDialog::MsgName::GotoDownloadApp, [&] { ++confirmed; }, "Skylark");
    EXPECT_TRUE(limiter->IsLimitInput());
    Tick();
    engine::Input::SetKey(engine::KeyCode::Return, true);
    Tick();
    engine::Input::SetKey(engine::KeyCode::Return, false);
    Tick(); // released: the button
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(dialog->IsShown());
    // Frames 1 to 29 after the button still hold the input, and the tick after this loop is the
    // 30th, which frees it.
    for (int frame = 1; frame < 30; ++frame) {
        Tick();
        ASSERT_TRUE(limiter->IsLimitInput()) << frame;
    }
    Tick();
    EXPECT_FALSE(limiter->IsLimitInput());

    // Chinese texts for a Chinese device.
    engine::SystemLanguage::Set("Chinese");
    // Opened only for its texts, so there is no callback to run.
    dialog->Show(CorvaneDialog::MsgName::GotoDownloadApp, nullptr, "Skylark");
    EXPECT_EQ(dialog->MessageText(), "安装Skylark即可领取奖励。");
    EXPECT_EQ(dialog->ButtonLabel(), "下载");
}

TEST_F(AdvertTest, TheShippedNoticesHaveEveryTextInBothLanguages) {
    // Starts before the notices are first fetched, so that errors and warnings from building them
    // are caught.
    engine::LogCapture log;
    CorvaneDialog* dialog = CorvaneDialog::Instance();
    CorvaneTextTip* tip = CorvaneTextTip::Instance();
    ASSERT_TRUE(dialog && tip);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
    // Goes through pointers to the dialog's own texts, so the checks read what was loaded and no
    // copies are made.
    for (const auto* texts : {&dialog->MsgConfigEn, &dialog->MsgConfigCn}) {
        // The application's name replaces {0}; a text without it would not say what to install.
        EXPECT_NE(texts->GotoDownloadApp.find("{0}"), std::string::npos);
        EXPECT_FALSE(texts->ButtonText.empty());
    }
    for (const auto* texts : {&tip->MsgConfigEn, &tip->MsgConfigCn}) {
        EXPECT_FALSE(texts->NotInternet.empty());
        EXPECT_FALSE(texts->RewardedAdNotReady.empty());
    }
    EXPECT_NE(dialog->uiText.Get(), nullptr);
    EXPECT_NE(dialog->uiButtonText.Get(), nullptr);
    EXPECT_NE(tip->uiText.Get(), nullptr);
    // The tip hides at the end of its show; the key 1 shows the no-internet text again.
    tip->Show(CorvaneTextTip::MsgName::RewardedAdNotReady);
    // Two frames more than the tip's own show time, so rounding down to whole frames can't end the
    // wait early.
    Frames(int(tip->show_seconds * 60) + 2);
    EXPECT_FALSE(tip->IsShown());
}

// Sends commands as the page would and checks that each either opens exactly one address or is
// refused with a logged error.
TEST_F(AdvertTest, LinksFromThePageOrTheConfigurationOpenOnlyAsWebAddresses) {
    testing_support::ExpectLogError logged("refused to open");
    struct Case {
        const char* command;
        const char* opened; // none: refused
    };
    const Case cases[] = {
        {"objc:https://store.invalid/app?id=1", "https://store.invalid/app?id=1"},
        {"objc:http://a.invalid/objc:x", "http://a.invalid/x"},
        {"objc:javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"https://a.invalid/a;b|c&d$(id)`x`'", "https://a.invalid/a;b|c&d$(id)`x`'"}, // one argument, no shell
        {"https://a.invalid/ space", nullptr},
        {"https://a.invalid/\nforged line", nullptr},
        {"http://", nullptr},
        {"mailto:someone@invalid", nullptr},
    };
    // The commands come from the web page, so the configuration selects it and the load is made to
    // succeed first.
    ServeConfig(Config({{"adsType", 0}}));
    engine::WebView::SetLoadOutcome(engine::WebView::LoadOutcome::Finish);
    Connect();
    Frames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Opened addresses pile up over the rows, so each row compares with the count before its
        // own command.
        const size_t before = engine::UrlOpener::Opened().size();
        engine::LogCapture log;
        engine::WebView::SendJsCallback(c.command);
        if (c.opened) {
            ASSERT_EQ(engine::UrlOpener::Opened().size(), before + 1);
            EXPECT_EQ(engine::UrlOpener::Opened().back(), c.opened);
        } else {
            EXPECT_EQ(engine::UrlOpener::Opened().size(), before);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused to open"));
            // The address with a line break in it must not put that break into the log, where its
            // second half would read as an entry of its own.
            for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
        }
    }
}

// The button stays hidden until the configuration has arrived, and OnClick then opens one of the
// links it names.
TEST_F(AdvertTest, ThePromotionButtonOpensTheLinkItsConfigurationNames) {
    testing_support::ExpectLogError logged("CorvaneAd连接失败 HTTP 404");
    service->PutFile(
        "promo.json",
        B(Json{{"apple", "https://a.invalid/a"}, {"google", "https://g.invalid/g"}, {"taptap", "https://t.invalid/t"}}
              .dump()));
    struct Case {
        const char* keyword;
        const char* opened;
    };
    // The keyword "morbrik", the last part of the game's package name, selects the taptap link,
    // while "other" falls back to the google one.
    for (Case c : {Case{"", "https://g.invalid/g"}, Case{"morbrik", "https://t.invalid/t"},
                   Case{"other", "https://g.invalid/g"}}) {
        engine::GameObject* button = world->CreateObject("PromoButton");
        engine::GameObject* holder = world->CreateObject("Promo");
        // Kept inactive until the address, keyword and button are set, because activation starts
        // the request and hides the button.
        holder->SetActive(false);
        auto* promo = holder->AddComponent<CorvaneAdButton>();
        promo->confUrl = Url("/promo.json");
        promo->taptapKeyword = c.keyword;
        promo->uiButton = button;
        holder->SetActive(true);
        EXPECT_FALSE(button->ActiveSelf());
        ASSERT_TRUE(TickUntil([&] { return promo->IsConnected(); }));
        EXPECT_TRUE(button->ActiveSelf());
        promo->OnClick();
        // Earlier rows leave their links in the list, so only the last entry belongs to this
        // click.
        EXPECT_EQ(engine::UrlOpener::Opened().back(), c.opened);
    }
    // Unreachable: logged, the button stays hidden.
    engine::GameObject* button = world->CreateObject("PromoButton");
    engine::GameObject* holder = world->CreateObject("Promo");
    holder->SetActive(false);
    auto* promo = holder->AddComponent<CorvaneAdButton>();
    promo->confUrl = Url("/missing.json");
    promo->uiButton = button;
    engine::LogCapture log;
    holder->SetActive(true);
    // The connection never completes here, so the logged error is the sign that the request is
    // over.
    ASSERT_TRUE(TickUntil([&] { return log.Contains(engine::LogLevel::Error, "CorvaneAd连接失败"); }));
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(AdvertTest, ASecondFacadeRemovesItself) {
    testing_support::ExpectLogError logged("不允许同时存在多个AdverraEasy！");
    ServeConfig(Config());
    AdverraEasy* first = Connect();
    engine::LogCapture log;
    // Added to an active object, so it starts at once and meets the first facade. The pointer must
    // not be used after the next tick, by which time its object is gone.
    auto* second = world->CreateObject("AdverraEasy2")->AddComponent<AdverraEasy>();
    (void)second;
    Tick();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "不允许同时存在多个AdverraEasy！"));
    EXPECT_EQ(AdverraEasy::instance(), first);
    EXPECT_EQ(engine::GameObject::Find("AdverraEasy2"), nullptr);
}

TEST_F(AdvertTest, TheFirstSceneCarriesTheFacadeConnectedAndWaiting) {
    testing_support::ExpectLogError logged("unknown component type \"GameInitUIController\"");
    testing_support::FreshSaveDir("advert-first-scene");
    // This binary has no front end: the scene's start-up script is an unknown type here (logged).
    engine::LogCapture log;
    ASSERT_TRUE(world->LoadScene("GameStart"));
    AdverraEasy* facade = AdverraEasy::instance();
    ASSERT_NE(facade, nullptr);
    EXPECT_TRUE(facade->auto_connect);
    EXPECT_FALSE(facade->auto_show);
    EXPECT_FALSE(facade->IsWaitingToShow());
    // Holds as soon as the scene is loaded: the SDK is started without waiting for the
    // configuration.
    EXPECT_TRUE(AdvertSdk::IsInitialized());
    // The served default arrives: a reward pays without an advert.
    ASSERT_TRUE(TickUntil([] { return CorvaneAds::Instance()->IsConfigReady(); }));
    facade->ShowRewardedAd(Record());
    EXPECT_EQ(results, std::vector<bool>{true});
}

} // namespace

namespace {

TEST_F(AdvertTest, TheDemonstrationScriptsDriveTheFacade) {
    // Closing the region makes a reward pay at once without a video, so the sample's log line is
    // there right after its button call.
    ServeConfig(Config({{"useRewardGlobalAndroid", 0}}));
    Connect();
    engine::GameObject* object = world->CreateObject("Sample");
    auto* sample = object->AddComponent<Adverra3to1Sample>();
    auto* ui = object->AddComponent<Adverra3to1SampleUI>();
    EXPECT_EQ(Adverra3to1SampleUI::instance(), ui);
    engine::LogCapture log;
    sample->OnRewardedButton();
    EXPECT_TRUE(log.Contains("视频奖励 True"));
    sample->OnShowButton();
    // Either state will do, as the request may still be waiting or may already have led to a load.
    EXPECT_TRUE(AdverraEasy::instance()->IsWaitingToShow() || AdvertSdk::LoadCount() > 0);
    Tick();
    // The sample interface opens the dialog on the key 1, and the dialog's button then logs the
    // confirmation.
    engine::Input::SetKey(engine::KeyCode::Alpha1, true);
    Tick();
    engine::Input::SetKey(engine::KeyCode::Alpha1, false);
    CorvaneDialog* dialog = CorvaneDialog::Instance();
    ASSERT_TRUE(dialog->IsShown());
    dialog->OnButtonClick();
    EXPECT_TRUE(log.Contains("click confirm"));
}

} // namespace

// The crystal packs: a rewarded advert per pack, credited to the profile through the facade's
// result.
namespace {

using Iap = IapCenter::IapIdName;

// Builds on the advert fixture, so a purchase runs through the real facade and the scripted SDK.
// The observers record what a credit leaves behind: one statistics event and one save.
class IapCenterTest : public AdvertTest {
protected:
    // The observers are set last, after the profile has been loaded, so events and saves from the
    // preparation are not counted.
    void SetUp() override {
        AdvertTest::SetUp();
        testing_support::FreshSaveDir("iap-center");
        GameConfig::CheckGameConfig();
        profile = testing_support::CheckGameDataQuietly();
        ASSERT_NE(profile, nullptr);
        center = IapCenter::Instance();
        ASSERT_NE(center, nullptr);
        GameData::SetStatisticsObserver([this](const std::string& action, const std::string& envelope) {
            // The envelope is JSON whose "data" member is itself JSON in a text, which the tests
            // parse a second time.
            events.push_back({action, Json::parse(envelope).value("data", "")});
        });
        GameData::SetSaveObserver([this] { ++saves; });
    }
    // Both observers point into this fixture and have to be removed before it goes away.
    void TearDown() override {
        GameData::SetStatisticsObserver(nullptr);
        GameData::SetSaveObserver(nullptr);
        AdvertTest::TearDown();
    }

    // Asks for a pack and lets the advert play out; returns the outcomes in their order.
    std::vector<std::string> Buy(Iap id) {
        // The callbacks write to this local list by reference, so every result has to arrive
        // within the four frames below, before the function returns.
        std::vector<std::string> outcomes;
        auto note = [&outcomes](const char* what) {
            // The label is captured by value because the parameter ends with the call to note. An
            // entry reads like "success Cent99".
            return [&outcomes, what](Iap got) { outcomes.push_back(std::string(what) + " " + IapCenter::IdName(got)); };
        };
        center->NowPurchaseProduct(id, "1", note("success"), note("error"), note("cancel"));
        Frames(4);
        return outcomes;
    }

    int Crystals() const { return profile->total_crystal.GetIntVal(); }

    GameData* profile = nullptr;
    IapCenter* center = nullptr;
    std::vector<std::pair<std::string, std::string>> events;
    int saves = 0;
};

// Needs no world or profile, since both functions are static. Numbers beside the six packs are
// tried on both sides.
TEST(IapCenterPacks, EachPackHasItsCrystalsAndEveryOtherNumberNone) {
    const std::pair<int, int> table[] = {{-2, 0}, {-1, 0}, {0, 25},   {1, 150}, {2, 350},
                                         {3, 800}, {4, 2500}, {5, 6200}, {6, 0},  {99, 0}};
    for (auto [number, crystals] : table) {
        EXPECT_EQ(IapCenter::GetIapCrystalCount(static_cast<Iap>(number)), crystals) << number;
    }
    EXPECT_EQ(IapCenter::IdName(Iap::Cent999), "Cent999");
    // A number without a name is written out as digits.
    EXPECT_EQ(IapCenter::IdName(static_cast<Iap>(42)), "42");
}

TEST_F(IapCenterTest, AWatchedAdvertCreditsThePackOnceThenTheCloseCancels) {
    ServeConfig(Config());
    AdvertSdk::Current().loads = true;
    Connect();
    Frames(3);
    const int before = Crystals();
    // The facade's true becomes the success and the false on closing becomes the cancel, which
    // takes nothing back.
    EXPECT_EQ(Buy(Iap::Cent9999), (std::vector<std::string>{"success Cent9999", "cancel Cent9999"}));
    EXPECT_EQ(Crystals(), before + 6200);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "IAP_Buy_Cent9999");
    EXPECT_EQ(Json::parse(events[0].second), Json({{"zCrystalNum", 6200}}));
    // Only the credit saves the profile; the cancel after it adds no second save.
    EXPECT_EQ(saves, 1);
    // The cancel leaves the last requested pack in place.
    EXPECT_EQ(center->CurBuyingId(), Iap::Cent9999);
}

// Each row ends with false from the facade and nothing before it, so there is one cancel and no
// crystals, event or save.
TEST_F(IapCenterTest, AnAdvertNotEarnedCreditsNothing) {
    struct Case {
        const char* name;
        AdvertSdk::ShowOutcome show;
        bool network;
        const char* error;
    };
    const Case cases[] = {
        {"closed before the reward", AdvertSdk::ShowOutcome::Closed, true, ""},
        {"failed to show", AdvertSdk::ShowOutcome::FailedToShow, true, "the advert could not be shown"},
        {"no network", AdvertSdk::ShowOutcome::EarnedThenClosed, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        testing_support::ExpectLogError logged(c.error);
        ServeConfig(Config());
        AdvertSdk::Current().loads = true;
        AdvertSdk::Current().show = c.show;
        Connect();
        Frames(3);
        // The advert is loaded by now, so the row without a network is refused for the network
        // alone.
        engine::Reachability::SetNetwork(c.network);
        const int before = Crystals();
        EXPECT_EQ(Buy(Iap::Cent499), std::vector<std::string>{"cancel Cent499"});
        EXPECT_EQ(Crystals(), before);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(saves, 0);
    }
}

TEST_F(IapCenterTest, APackWithoutAnAdvertIsCreditedWithoutACancel) {
    // Rewarded adverts closed for the region: the facade pays at once.
    testing_support::ExpectLogError logged("Iap Purchase Id Error id_name:None");
    ServeConfig(Config({{"useRewardGlobalAndroid", 0}}));
    Connect();
    const int before = Crystals();
    // No video was played, so none closes: the single true gives a success with no cancel after
    // it.
    EXPECT_EQ(Buy(Iap::Cent99), std::vector<std::string>{"success Cent99"});
    EXPECT_EQ(Crystals(), before + 25);
    // Not one of the six: logged, asked for regardless, worth nothing.
    EXPECT_EQ(Buy(Iap::None), std::vector<std::string>{"success None"});
    EXPECT_EQ(Crystals(), before + 25);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, "IAP_Buy_None");
    EXPECT_EQ(Json::parse(events[1].second), Json({{"zCrystalNum", 0}}));
    // The request for None adds 0 crystals but still sends its event and saves, so both counts
    // reach two.
    EXPECT_EQ(saves, 2);
}

// Connect is deliberately left out. The caller still gets an answer, and it is the cancel callback
// and not the error one.
TEST_F(IapCenterTest, WithoutAFacadeTheRequestEndsInCancel) {
    testing_support::ExpectLogError logged("NowPurchaseProduct: no advert facade");
    EXPECT_EQ(AdverraEasy::instance(), nullptr);
    const int before = Crystals();
    EXPECT_EQ(Buy(Iap::Cent1999), std::vector<std::string>{"cancel Cent1999"});
    EXPECT_EQ(Crystals(), before);
    EXPECT_EQ(saves, 0);
}

// The centre holds one request at a time: a second call replaces the pack and the callbacks of the
// first, and whatever result arrives then goes to the second.
TEST_F(IapCenterTest, ALateResultCountsForTheNewerRequest) {
    ServeConfig(Config());
    AdvertSdk::Current().loads = true;
    // A longer show keeps the first video running after the second request has been made.
    AdvertSdk::Current().show_frames = 3;
    Connect();
    Frames(3);
    std::vector<std::string> outcomes;
    auto note = [&outcomes](const char* what) {
        return [&outcomes, what](Iap got) { outcomes.push_back(std::string(what) + " " + IapCenter::IdName(got)); };
    };
    const int before = Crystals();
    center->NowPurchaseProduct(Iap::Cent99, "1", note("first success"), nullptr, note("first cancel"));
    // The queue is empty by now, so this request is cancelled at once. When the first video is
    // earned, its true still reports "second success Cent999", and its closing reports "second
    // cancel Cent999".
    center->NowPurchaseProduct(Iap::Cent999, "1", note("second success"), nullptr, note("second cancel"));
    Frames(6);
    // The one queued advert plays for the first request and is credited as the second's pack.
    EXPECT_NE(std::find(outcomes.begin(), outcomes.end(), "second success Cent999"), outcomes.end());
    // rfind with position 0 tests for a beginning, so this proves that none of the first request's
    // callbacks ran.
    for (const std::string& outcome : outcomes) EXPECT_EQ(outcome.rfind("second ", 0), 0u) << outcome;
    // 350 is the Cent999 pack; the 25 of the first request's Cent99 are not added.
    EXPECT_EQ(Crystals() - before, 350);
    EXPECT_EQ(events.size(), 1u);
}

} // namespace
