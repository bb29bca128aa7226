// The shop's settings and promotion panels as they ship: the music and sound switches read from
// and stored by the audio kit, the credits picture scaled for the screen, the store and support
// pages, the promotion button that stands only while no panel is open and its six store pages;
// and the two scene scripts no screen leads to (the gift-code test screen, the avatar picture).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "audio/ZAudioManager.h"
#include "data/GameDefine.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "frontend/SceneTestScripts.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopSettingsPanels.h"
#include "services/GameServiceRequests.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tools/game-service/GameService.h"
#include "ui/ZUIMeshSprite.h"

namespace {

using engine::Vector3;
// Clicks take a path from the scene's top, while the fixture's lookups start at the controls root.
// With this prefix the same short path, such as "SettingsPanel/Music", serves both.
const std::string kControls = "ZUI/ZUIControls/";

// Loads the shop for each test and finds the settings panel under the controls root. Tests press
// buttons by path through the screen, or call a handler directly, and then compare the panel
// stack, what is visible, the stored settings, the opened pages and the sounds asked for.
class SettingsPanels : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("settings_panels");
        ASSERT_TRUE(world->LoadScene("UIShop"));
        shop = UIShopSceneController::Instance();
        ASSERT_NE(shop, nullptr);
        Tick(20);
        settings = Find<UIShopSettingsPanelController>("SettingsPanel");
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override { frontend_test::CloseFrontendWorld(world); }
    void Tick(int frames = 1) { frontend_test::Tick(*world, frames); }
    // Below the controls root, shown or not.
    engine::GameObject* Object(const std::string& path) const {
        engine::Transform* t = shop->ZUIControls->transform->Find(path);
        return t ? t->game_object : nullptr;
    }
    // Null covers both a missing object and an object without the component, so a test that goes
    // on to use the result asserts it first.
    template <class T> T* Find(const std::string& path) const {
        engine::GameObject* g = Object(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    ::testing::AssertionResult Click(const std::string& path) {
        return frontend_test::ClickByName(*world, kControls + path);
    }
    // A path that does not exist also reads as not shown, so a misspelt path would satisfy an
    // expectation of false.
    bool Shown(const std::string& path) const {
        engine::GameObject* g = Object(path);
        return g && g->ActiveInHierarchy();
    }
    // Names from the bottom of the stack to the top. A panel hidden under another one is still
    // listed.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (auto& p : shop->PanelStack) names.push_back(p->game_object->name);
        return names;
    }

    std::unique_ptr<engine::World> world;
    UIShopSceneController* shop = nullptr;
    UIShopSettingsPanelController* settings = nullptr;
};

// Takes each switch from off to on and back, checking the kit, the stored value, the button's
// state and its two pictures together. The stored keys are negative: "MusicOff" is 1 while the
// music is off.
TEST_F(SettingsPanels, SwitchesShowTheAudioKitAndPressingStoresTheSetting) {
    struct Case {
        const char* button;
        const char* key;
        // The kit reads and writes through overloads of one name, so each is wrapped in a lambda
        // without captures, which converts to a plain function pointer.
        bool (*on)();
        void (*set)(bool);
    } cases[] = {
        {"Music", "MusicOff", [] { return ZAudioManager::instance()->isMusicOn(); },
         [](bool v) { ZAudioManager::instance()->isMusicOn(v); }},
        {"Sound", "SoundOff", [] { return ZAudioManager::instance()->isSoundOn(); },
         [](bool v) { ZAudioManager::instance()->isSoundOn(v); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Starts from off whatever was stored before, so the first press has to switch on.
        c.set(false);
        // The default of -1 tells a key that was never written from a stored 0.
        ASSERT_EQ(engine::Settings::GetInt(c.key, -1), 1);
        ASSERT_TRUE(Click("SettingsButton"));
        ASSERT_EQ(Stack(), std::vector<std::string>{"SettingsPanel"});
        EXPECT_EQ(shop->BackButton->transform->Parent(), settings->transform) << "the panel takes the back button";
        EXPECT_EQ(Find<ZUIMeshSprite>("SettingsPanel/BackButton/Mask")->texture(), "Mask");
        const std::string path = std::string("SettingsPanel/") + c.button;
        ZUIButtonPush* button = Find<ZUIButtonPush>(path);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->m_bPressed) << "off shows released";
        EXPECT_TRUE(Shown(path + "/Off"));
        EXPECT_FALSE(Shown(path + "/On"));
        ASSERT_TRUE(Click(path));
        EXPECT_TRUE(c.on());
        EXPECT_EQ(engine::Settings::GetInt(c.key, -1), 0);
        EXPECT_TRUE(button->m_bPressed);
        EXPECT_TRUE(Shown(path + "/On"));
        EXPECT_FALSE(Shown(path + "/Off"));
        ASSERT_TRUE(Click(path));
        EXPECT_FALSE(c.on());
        EXPECT_EQ(engine::Settings::GetInt(c.key, -1), 1);
        EXPECT_FALSE(button->m_bPressed);
        // Switched elsewhere while the panel was closed, the next Show reads it again.
        settings->Hide(true);
        c.set(true);
        ASSERT_TRUE(Click("SettingsButton"));
        // The last press left the setting off, so the pressed state here can come only from the
        // panel reading the kit again as it opens.
        EXPECT_TRUE(button->m_bPressed);
        // Closed again, since the next switch expects its click to leave the settings panel alone
        // on the stack.
        settings->Hide(true);
    }
}

// Opens the credits at several screen sizes and compares the picture's scale. The expected figures
// are ratios to 1136: 960 / 1136 = 0.8450704 and 1024 / 1136 = 0.90140843.
TEST_F(SettingsPanels, CreditsOpenOverTheSettingsWithThePictureScaledForTheScreen) {
    const struct {
        int w, h;
        Vector3 scale;
    } screens[] = {
        {960, 640, {0.8450704f, 0.8450704f, 1}}, {640, 960, {0.8450704f, 0.8450704f, 1}}, // the longer side counts
        {1024, 768, {0.90140843f, 1, 1}},        {1136, 640, {0.5f, 0.75f, 1}}, // any other size keeps the scale
        {2048, 1536, {0.5f, 0.75f, 1}},
    };
    ASSERT_NE(Object("CreditPanel/image"), nullptr);
    engine::Transform* image = Object("CreditPanel/image")->transform;
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        engine::Screen::SetSize(s.w, s.h);
        // A scale that none of the resized cases expects, set anew each time, so a size that must
        // leave the picture alone is told apart from one that left an earlier result in place.
        image->SetLocalScale({0.5f, 0.75f, 1});
        settings->Show();
        // Called directly, so no case depends on where the button lies at that screen size.
        settings->OnButtonCreditEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
        EXPECT_EQ(Stack(), (std::vector<std::string>{"SettingsPanel", "CreditPanel"}));
        EXPECT_TRUE(Shown("CreditPanel"));
        EXPECT_FALSE(Shown("SettingsPanel")) << "hidden under the credits, still on the stack";
        EXPECT_EQ(image->LocalScale(), s.scale);
        // Empties the stack; the next size expects just the settings and the credits on it.
        shop->HidePanels();
    }
    // On the shipped screen, by its button; the back button closes the credits to the settings.
    engine::Screen::SetSize(960, 640);
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(Click("SettingsPanel/CreditButton"));
    // The loop's last size left the picture at 0.5 by 0.75, so this value has to come from the
    // click just made.
    EXPECT_EQ(image->LocalScale(), Vector3(0.8450704f, 0.8450704f, 1));
    // Back takes off the top panel alone. The settings below must reappear and get the shared back
    // button again.
    shop->InputController->OnBackToSceneEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
    EXPECT_EQ(Stack(), std::vector<std::string>{"SettingsPanel"});
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_EQ(shop->BackButton->transform->Parent(), settings->transform);
}

TEST_F(SettingsPanels, ReviewAndSupportOpenTheirPages) {
    ASSERT_TRUE(Click("SettingsButton"));
    // The list of opened pages is shared and may already hold entries, so the new ones are counted
    // from here.
    const size_t before = engine::UrlOpener::Opened().size();
    ASSERT_TRUE(Click("SettingsPanel/ReviewButton"));
    ASSERT_TRUE(Click("SettingsPanel/SupportButton"));
    const auto& opened = engine::UrlOpener::Opened();
    ASSERT_EQ(opened.size(), before + 2);
    EXPECT_EQ(opened[before], GameDefine::review_url());
    EXPECT_EQ(opened[before + 1], GameDefine::GetSupportUrl());
    // Matched in pieces, which leaves the country value between them open.
    EXPECT_NE(opened[before + 1].find("/support/support.html?&country="), std::string::npos);
    EXPECT_NE(opened[before + 1].find("&game=Morbrik&gamever=2.1.8"), std::string::npos);
}

// Walks through every depth of the stack: the button has to stay hidden when a back still leaves a
// panel open, and return once the stack is empty.
TEST_F(SettingsPanels, PromotionButtonStandsOnlyWhileNoPanelIsOpen) {
    UIPromotionPanelController* promotion = shop->PromotionPanel.Get();
    ASSERT_NE(promotion, nullptr);
    // The controller must hold the same object that the path finds, or the visibility checks below
    // would watch the wrong button.
    ASSERT_EQ(promotion->Promotion_Button.Get(), Object("PromotionButton"));
    EXPECT_TRUE(Shown("PromotionButton"));
    auto back = [&] { shop->InputController->OnBackToSceneEvent(ZUIEvent{nullptr, 3, 0, 0, {}}); };
    // Settings, credits over them, back to the settings, back to the room.
    ASSERT_TRUE(Click("SettingsButton"));
    EXPECT_FALSE(Shown("PromotionButton"));
    ASSERT_TRUE(Click("SettingsPanel/CreditButton"));
    EXPECT_FALSE(Shown("PromotionButton"));
    back();
    // This back closed the credits, but the settings are still open beneath them.
    EXPECT_FALSE(Shown("PromotionButton"));
    back();
    EXPECT_TRUE(Shown("PromotionButton"));
    // The premium panel and the promotion panel itself hide it too.
    Find<UIShopPanelController>("IapPanel")->Show();
    EXPECT_FALSE(Shown("PromotionButton"));
    back();
    EXPECT_TRUE(Shown("PromotionButton"));
    ASSERT_TRUE(Click("PromotionButton"));
    // Its own panel stands alone on the stack, opened straight from the room.
    EXPECT_EQ(Stack(), std::vector<std::string>{"PromotionPanel"});
    EXPECT_FALSE(Shown("PromotionButton"));
    back();
    EXPECT_TRUE(Shown("PromotionButton"));
}

TEST_F(SettingsPanels, EachGameButtonOpensItsOwnStorePageFromTheSettings) {
    ASSERT_TRUE(Click("PromotionButton"));
    std::vector<std::string> urls;
    // Games are numbered from 1, and the last number is included.
    for (int n = 1; n <= UIPromotionPanelController::kGameCount; ++n) {
        SCOPED_TRACE(n);
        const std::string url = UIPromotionPanelController::GameUrl(n);
        EXPECT_TRUE(engine::UrlOpener::IsOpenable(url)) << url;
        const size_t before = engine::UrlOpener::Opened().size();
        ASSERT_TRUE(Click("PromotionPanel/Game" + std::to_string(n)));
        // Exactly one page for each press, so a button wired twice fails even if its address is
        // right.
        ASSERT_EQ(engine::UrlOpener::Opened().size(), before + 1);
        EXPECT_EQ(engine::UrlOpener::Opened().back(), url);
        urls.push_back(url);
    }
    // std::unique drops only neighbouring duplicates, so the list is sorted first.
    std::sort(urls.begin(), urls.end());
    EXPECT_EQ(std::unique(urls.begin(), urls.end()), urls.end()) << "six different games";
    // They are settings: a build that names another page opens that one.
    engine::BuildSettings::Override("promotion_url_4", "https://store.example.invalid/other");
    // The panel was already open when the setting changed, so the address must be read at the
    // press and not kept from the opening.
    ASSERT_TRUE(Click("PromotionPanel/Game4"));
    EXPECT_EQ(engine::UrlOpener::Opened().back(), "https://store.example.invalid/other");
}

// Records the audio events each press asks for. A silent button must give an empty list, and a
// clicking one exactly one "UI_click".
TEST_F(SettingsPanels, TheirButtonsClickButTheSwitchesAndStorePagesPlayNothing) {
    std::vector<std::string> sounds;
    shop->SceneAudio->SetAudioEventPlayDelegate([&](std::string& name) { sounds.push_back(name); });
    // The order matters: the first press opens the panel that holds the others, and the credits
    // come last because they hide it.
    const struct {
        const char* button;
        bool clicks;
    } presses[] = {
        {"SettingsButton", true},
        {"SettingsPanel/Music", false},
        {"SettingsPanel/Sound", false},
        {"SettingsPanel/ReviewButton", true},
        {"SettingsPanel/SupportButton", true},
        {"SettingsPanel/CreditButton", true},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.button);
        sounds.clear();
        ASSERT_TRUE(Click(p.button));
        EXPECT_EQ(sounds, p.clicks ? std::vector<std::string>{"UI_click"} : std::vector<std::string>{});
    }
    // The promotion button is hidden while a panel is open, so the panels are closed first. The
    // record is cleared afterwards, which drops anything the closing played.
    shop->HidePanels();
    sounds.clear();
    ASSERT_TRUE(Click("PromotionButton"));
    EXPECT_EQ(sounds, std::vector<std::string>{"UI_click"});
    sounds.clear();
    ASSERT_TRUE(Click("PromotionPanel/Game1"));
    EXPECT_TRUE(sounds.empty());
}

// The scene scripts no screen leads to -----------------------------------------------------------

TEST_F(SettingsPanels, TheGiftCodeTestScreenSendsOneRequestAndLogsTheReply) {
    // The service and the game are given the same key, and the request is later checked as valid
    // under it.
    const std::string key = "TestScreenKey-01";
    game_service::Options options;
    options.service_key = key;
    game_service::GameService service(options);
    ASSERT_TRUE(service.Start());
    engine::BuildSettings::Override("service_key", key);
    engine::BuildSettings::Override("test_redeem_url",
                                    service.BaseUrl() + std::string(GameServiceRequests::kRedeemGetPath));
    // The value 25 registered here is what the logged reply must show as "val:25".
    service.AddGiftCode(TestUIController::TestCode, 25);
    auto* screen = engine::GameObject::Create("TestScreen")->AddComponent<TestUIController>();
    // Counts this route alone, so other requests reaching the service do not disturb the figure.
    auto requests = [&] {
        size_t n = 0;
        for (const auto& r : service.Received()) n += r.route == game_service::Route::GiftGet;
        return n;
    };
    // Runs a frame and then pauses for 2 ms, up to 2000 times, because the reply comes over a real
    // connection and frames alone give it no time. The condition is tested before each frame and
    // once more at the end.
    auto wait_for = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    {
        // Capturing starts before the press, as the upload line is expected in the log before a
        // single frame has run.
        engine::LogCapture log;
        screen->OnTestButton(ZUIEvent{nullptr, 3, 0, 0, {}});
        EXPECT_TRUE(log.Contains("upload_data_str:{\"gcode\":\"MORBRIK-TEST1\"}"));
        ASSERT_TRUE(wait_for([&] { return log.Contains("OnTestFinish:"); }));
        EXPECT_TRUE(log.Contains(" code:0 val:25"));
        ASSERT_EQ(requests(), 1u);
        EXPECT_TRUE(service.Received().back().valid);
        EXPECT_EQ(service.Received().back().json, nlohmann::json({{"gcode", "MORBRIK-TEST1"}}));
    }
    {
        // A reply the cipher refuses, and none at all.
        service.SetFault("/gameapi/morbrikb.do", game_service::Fault(game_service::Fault::Kind::Garbage));
        engine::LogCapture log;
        screen->Test();
        // The refused reply has to end in the error line and not in a second attempt, which the
        // count of requests below confirms.
        ASSERT_TRUE(wait_for([&] { return log.Contains("gcode error!"); }));
        testing_support::ExpectLogError empty("OnTestFinish:sendCode result_data error");
        // Hands an empty reply straight to the finish handler, which takes no round trip and so
        // adds no request.
        screen->OnTestFinish("sendCode", {});
    }
    // One request from the button and one from Test().
    EXPECT_EQ(requests(), 2u) << "nothing is accepted or repeated";
    // The service is local to this test and the fixture does not know of it, so it is stopped
    // here.
    service.Stop();
}

// Tries the picture first without the camera and then with it. The order matters, because the
// camera stays in the scene once it has been created.
TEST_F(SettingsPanels, TheAvatarPictureShowsTheAvatarCamerasRenderTexture) {
    engine::GameObject* controls = engine::GameObject::Find("ZUI/ZUIControls");
    auto make_picture = [&](const std::string& name) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform->SetParent(controls->transform, false);
        g->SetLayer(8);
        // A known frame is set before the script is added, so the test can tell whether the script
        // left it alone.
        g->AddComponent<ZUIMeshSprite>()->SetTexture("white");
        g->AddComponent<ZS_FindAvatarTexture>();
        return g->GetComponent<ZUIMeshSprite>();
    };
    {
        // No "AvatarCamera": the sprite keeps its frame.
        engine::LogCapture log;
        ZUIMeshSprite* sprite = make_picture("NoCameraPicture");
        Tick(2);
        EXPECT_FALSE(sprite->UseCustomize());
        EXPECT_EQ(sprite->texture(), "white");
        EXPECT_TRUE(log.Contains("avatar picture: no render texture on AvatarCamera"));
    }
    auto* camera = engine::GameObject::Create("AvatarCamera")->AddComponent<engine::Camera>();
    auto texture = std::make_shared<engine::RenderTexture>(256, 128);
    // The camera gets its texture before the second picture is made, so the texture is there when
    // that picture's script first runs.
    camera->target_texture = texture;
    ZUIMeshSprite* sprite = make_picture("AvatarPicture");
    Tick(2);
    EXPECT_TRUE(sprite->UseCustomize());
    // Compares shared pointers, so the sprite must show the camera's own texture and not a copy of
    // it.
    EXPECT_EQ(sprite->CustomizeTexture(), texture);
    // The whole texture is shown. The sides differ, 256 by 128, so swapping width and height would
    // be noticed.
    EXPECT_EQ(sprite->CustomizeRect(), (engine::Rect{0, 0, 256, 128}));
}

} // namespace
