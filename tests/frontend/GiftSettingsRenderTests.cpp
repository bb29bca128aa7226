// The cover's gift-code panels and the shop's settings panel drawn by OpenGL on their shipped
// scenes: each check reads the frame where the screen shows the control checked. Needs a
// display; without one the tests skip. MORBRIK_SAVE_FRAMES keeps the frames as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/ZAudioManager.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "frontend/GameCoverUIController.h"
#include "frontend/UIShopSceneController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tests/support/GlWindow.h"

using engine::Color32;

namespace {

// Adds the distances of red, green and blue, so 0 is the same colour; alpha does not count. The
// panels' grey {64,64,71} and the released toggle's {77,77,87} give 13 + 13 + 16 = 42, so the
// default tolerance of 30 keeps them apart.
int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Pixels within `tolerance` of `colour` in the box of half size (hw, hh) around `at`.
int CountNear(const engine::Texture2D& frame, engine::Vector2 at, int hw, int hh, Color32 colour, int tolerance = 30) {
    int n = 0;
    // The upper bounds are exclusive, so the box holds 2*hw by 2*hh pixels: half sizes 60 and 20
    // cover 120 x 40 = 4800. The checks that ask for more than hw * hh therefore want over a
    // quarter of the box, which leaves room for a caption. The box is not clipped to the frame.
    for (int y = static_cast<int>(at.y) - hh; y < static_cast<int>(at.y) + hh; ++y)
        for (int x = static_cast<int>(at.x) - hw; x < static_cast<int>(at.x) + hw; ++x)
            n += Diff(frame.GetPixel32(x, y), colour) < tolerance;
    return n;
}

// Clearly green pixels (the switched-on toggle's gradient) in the box.
int GreenNear(const engine::Texture2D& frame, engine::Vector2 at, int hw, int hh) {
    int n = 0;
    for (int y = static_cast<int>(at.y) - hh; y < static_cast<int>(at.y) + hh; ++y)
        for (int x = static_cast<int>(at.x) - hw; x < static_cast<int>(at.x) + hw; ++x) {
            const Color32 c = frame.GetPixel32(x, y);
            // Green must lead both other channels by more than 60, whatever the brightness, so a
            // gradient counts along its length while greys and white text do not. The two
            // comparisons give one bool, which adds 0 or 1.
            n += c.g > c.r + 60 && c.g > c.b + 60;
        }
    return n;
}

// Near-white pixels (text) in the box.
int TextNear(const engine::Texture2D& frame, engine::Vector2 at, int hw, int hh) {
    int n = 0;
    for (int y = static_cast<int>(at.y) - hh; y < static_cast<int>(at.y) + hh; ++y)
        for (int x = static_cast<int>(at.x) - hw; x < static_cast<int>(at.x) + hw; ++x) {
            const Color32 c = frame.GetPixel32(x, y);
            // All three channels must be above 200, which leaves out the greys, the greens and the
            // red that the captions stand on.
            n += c.r > 200 && c.g > 200 && c.b > 200;
        }
    return n;
}

// Gives each test a fresh frontend world and an open GL window of the same size as the engine's
// screen. The tests change state through the controllers, tick the world so that the change takes
// effect, then render and count pixels.
class GiftSettingsRender : public ::testing::Test {
protected:
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("gift_settings_render");
        // Copies every remote version into the local set, so the two agree on each name before a
        // scene is loaded.
        for (auto& [name, version] : GameConfig::Instance()->Remote_Config_Version_Set)
            GameConfig::Instance()->Config_Version_Set.Set(name, version);
        engine::sdl::SdlWindow::Options o;
        o.title = "gift_settings_render_tests";
        o.width = w;
        o.height = h;
        o.vsync = false;
        // Skipping in SetUp keeps the test body from running, but gtest still calls TearDown, so
        // the world is closed on this path too.
        if (!window.Open(o)) GTEST_SKIP() << "no OpenGL context (" << window.error() << "): set DISPLAY";
        // The screen takes the window's size, so that a control's screen point can be used
        // directly as a pixel position in the frame.
        engine::Screen::SetSize(w, h);
    }
    // The world is closed first, while the window is still open.
    void TearDown() override {
        frontend_test::CloseFrontendWorld(world);
        window.Close();
    }
    // Draws the world as it stands, without advancing it, so callers tick first. ASSERT macros
    // cannot be used in a function that returns a value, so a failed read is recorded here and
    // returned as null; each caller then stops on its own ASSERT_TRUE.
    std::shared_ptr<engine::Texture2D> Render(const std::string& name) {
        engine::Graphics::RenderFrame();
        auto frame = engine::Graphics::ReadPixels();
        EXPECT_TRUE(frame);
        // The variable only has to exist; its value is not looked at. The files go to gtest's
        // temporary directory under the given name.
        if (frame && std::getenv("MORBRIK_SAVE_FRAMES")) frame->SavePNG(testing::TempDir() + name + ".png");
        return frame;
    }
    // Looks up where a control stands on screen. A path that is not found fails the test with the
    // path in the message, but the test goes on with the returned point.
    static engine::Vector2 At(const std::string& path) {
        engine::Vector2 at{0, 0};
        EXPECT_TRUE(frontend_test::ScreenPointOfControl(path, at)) << path;
        return at;
    }

    // The pixel numbers in the tests belong to this size: box sizes, text counts and the distances
    // of the credits' frame would all need new values with another one.
    const int w = 960, h = 640;
    testing_support::GlWindow window;
    // Declared after the window, so it is destroyed before the window if it still holds a world at
    // that point.
    std::unique_ptr<engine::World> world;
};

// Takes four frames in a row: bare cover, code entered, code emptied, award. Each is judged partly
// against an earlier one, so the order of the steps matters.
TEST_F(GiftSettingsRender, TheGiftPanelsDrawOverTheCoverWithTheCodeAndTheAmount) {
    ASSERT_TRUE(world->LoadScene("GameCover"));
    frontend_test::Tick(*world, 30);
    GameCoverUIController* cover = GameCoverUIController::Instance();
    ASSERT_NE(cover, nullptr);
    const Color32 start_red{140, 20, 15, 255}, ok_green{38, 115, 51, 255}, grey{64, 64, 71, 255};
    const engine::Vector2 start = At("ZUI/ZUIControls/StartButton");
    // The frame before any panel is the reference. Without it, a later count of no red pixels
    // would also pass if the start button were never drawn or the point were wrong.
    auto bare = Render("CoverBare");
    ASSERT_TRUE(bare);
    // The box holds 100 x 30 = 3000 pixels, so a third of it has to be red.
    ASSERT_GT(CountNear(*bare, start, 50, 15, start_red, 40), 1000) << "the start button shows before";

    // The window's mouse stands in for touches here, so the buttons' handlers are called.
    cover->OnRedeemButton(ZUIEvent{nullptr, 3, 0, 0, {}});
    cover->redeem_panel->SetCode("SPRING-25");
    frontend_test::Tick(*world);
    auto entry = Render("GiftEntry");
    ASSERT_TRUE(entry);
    // The shade dims the cover behind the panel: the start button's red is gone.
    EXPECT_EQ(CountNear(*entry, start, 50, 15, start_red, 40), 0);
    const engine::Vector2 ok = At("ZUI/ZUIControls/RedeemPanel/OkButton");
    const engine::Vector2 cancel = At("ZUI/ZUIControls/RedeemPanel/CancelButton");
    const engine::Vector2 code = At("ZUI/ZUIControls/RedeemPanel/EditButton");
    EXPECT_GT(ok.x, cancel.x) << "OK stands right of Cancel";
    EXPECT_GT(CountNear(*entry, ok, 60, 20, ok_green), 60 * 20) << "the green OK button";
    EXPECT_GT(CountNear(*entry, cancel, 60, 20, grey), 60 * 20) << "the grey Cancel button";
    EXPECT_GT(CountNear(*entry, code, 150, 25, grey), 150 * 25) << "the code's field";
    // Kept as the measure for the empty field below, so that check does not depend on the font's
    // exact pixel count.
    const int typed = TextNear(*entry, code, 150, 25);
    EXPECT_GT(typed, 150) << "the code shows in its field";

    cover->redeem_panel->SetCode("");
    frontend_test::Tick(*world);
    auto empty = Render("GiftEntryEmpty");
    ASSERT_TRUE(empty);
    // A tenth rather than zero allows a few light pixels that are not text. With 400 text pixels
    // before, fewer than 40 may remain.
    EXPECT_LT(TextNear(*empty, code, 150, 25), typed / 10) << "an empty code shows nothing";

    // The award panel over it all, with the amount beside the crystal.
    cover->redeem_panel->Hide();
    // The panel is shown and its label filled directly, so this part checks the drawing alone and
    // no code is redeemed.
    cover->redeem_award_panel->Show();
    cover->redeem_award_cout_label->SetText("25");
    frontend_test::Tick(*world);
    auto award = Render("GiftAward");
    ASSERT_TRUE(award);
    const engine::Vector2 count = At("ZUI/ZUIControls/RedeemAwardPanel/Count");
    EXPECT_GT(TextNear(*award, count, 30, 15), 40) << "the amount shows";
    EXPECT_GT(CountNear(*award, At("ZUI/ZUIControls/RedeemAwardPanel/OkButton"), 60, 20, ok_green), 60 * 20);
    EXPECT_EQ(CountNear(*award, start, 50, 15, start_red, 40), 0);
}

// Sets the audio switches first, then opens the panel and compares what it draws, and last presses
// a switch and opens the credits from the same panel.
TEST_F(GiftSettingsRender, TheSettingsPanelShowsTheSwitchesAsTheAudioKitHoldsThem) {
    ASSERT_TRUE(world->LoadScene("UIShop"));
    frontend_test::Tick(*world, 30);
    // One switch is off and the other on, so a panel that drew both alike, or swapped them, would
    // fail.
    ZAudioManager::instance()->isMusicOn(false);
    ZAudioManager::instance()->isSoundOn(true);
    const Color32 toggle_off{77, 77, 87, 255}, grey{64, 64, 71, 255};
    const engine::Vector2 promotion = At("ZUI/ZUIControls/PromotionButton");
    auto room = Render("ShopRoom");
    ASSERT_TRUE(room);
    // Counted before the panel opens, to compare with the same spot afterwards.
    const int standing = CountNear(*room, promotion, 60, 20, grey);
    EXPECT_GT(standing, 60 * 20) << "the promotion button stands in the room";

    // Reaches the controller through the object that the settings button invokes, so the button's
    // wiring in the scene is exercised as well.
    UIShopSettingsPanelController* settings = engine::GameObject::Find("ZUI/ZUIControls/SettingsButton")
                                                  ->GetComponent<ZUIButtonClick>()
                                                  ->invokeObject->GetComponent<UIShopSettingsPanelController>();
    ASSERT_NE(settings, nullptr);
    settings->OnButtonSettingsEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
    frontend_test::Tick(*world);
    auto frame = Render("Settings");
    ASSERT_TRUE(frame);
    const engine::Vector2 music = At("ZUI/ZUIControls/SettingsPanel/Music");
    const engine::Vector2 sound = At("ZUI/ZUIControls/SettingsPanel/Sound");
    EXPECT_GT(CountNear(*frame, music, 36, 18, toggle_off), 36 * 18) << "music off: released";
    // Each toggle is checked both ways, for the colour it should have and for none of the other,
    // so a toggle showing parts of both states fails.
    EXPECT_EQ(GreenNear(*frame, music, 36, 18), 0);
    EXPECT_GT(GreenNear(*frame, sound, 36, 18), 36 * 18) << "sound on: pressed";
    EXPECT_EQ(CountNear(*frame, sound, 36, 18, toggle_off), 0);
    for (const char* button : {"CreditButton", "ReviewButton", "SupportButton"}) {
        const engine::Vector2 at = At(std::string("ZUI/ZUIControls/SettingsPanel/") + button);
        EXPECT_GT(CountNear(*frame, at, 60, 20, grey), 60 * 20) << button;
        EXPECT_GT(TextNear(*frame, at, 60, 20), 40) << button << " has its caption";
    }
    // The bound follows the earlier count: with 2000 grey pixels before, fewer than 500 may be
    // left.
    EXPECT_LT(CountNear(*frame, promotion, 60, 20, grey), standing / 4) << "the promotion button is put away";

    // Pressing the music switch turns it green.
    settings->OnButtonMusicEvent(ZUIEvent{nullptr, ZUIButtonPush::CommandDown, 0, 0, {}});
    frontend_test::Tick(*world);
    auto pressed = Render("SettingsMusicOn");
    ASSERT_TRUE(pressed);
    EXPECT_GT(GreenNear(*pressed, music, 36, 18), 36 * 18);
    EXPECT_EQ(CountNear(*pressed, music, 36, 18, toggle_off), 0);

    // The credits, drawn for a 1136-pixel side, scaled to reach across this 960-pixel screen:
    // their frame stands at both side edges and 270 pixels above and below the middle.
    settings->OnButtonCreditEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
    frontend_test::Tick(*world);
    auto credits = Render("Credits");
    ASSERT_TRUE(credits);
    // The frame's light edge, dimmed like every panel's back by the back button's mask.
    const Color32 frame_edge{54, 56, 66, 255};
    // With a 960 x 640 screen the points are (12, 320), (947, 320), (480, 582) and (480, 58): 12
    // pixels in from each side, and 8 inside the 270 above and below. Writing out the first pair
    // gives the list its type, so the others can be plain braces.
    for (auto [x, y] : {std::pair{12, h / 2}, {w - 13, h / 2}, {w / 2, h / 2 + 262}, {w / 2, h / 2 - 262}})
        EXPECT_LT(Diff(credits->GetPixel32(x, y), frame_edge), 15) << x << "," << y;
    // The counter-check: 290 is 20 pixels beyond the frame, while 200 and x = 60 lie inside it.
    // These points must differ clearly, or the edge colour could simply be filling the whole
    // picture.
    for (auto [x, y] : {std::pair{w / 2, h / 2 + 290}, {w / 2, h / 2 - 290}, {w / 2, h / 2 + 200}, {60, h / 2}})
        EXPECT_GT(Diff(credits->GetPixel32(x, y), frame_edge), 60) << x << "," << y << " is no edge";
    EXPECT_GT(TextNear(*credits, At("ZUI/ZUIControls/CreditPanel/image/Line1"), 60, 15), 40) << "the title";
}

} // namespace
