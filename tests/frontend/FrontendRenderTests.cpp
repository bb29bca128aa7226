// The front end drawn by OpenGL: the cover at the three aspects its pictures are made for, the
// loading card over the next scene, and the shop's room with the current avatar outlined. Each
// check reads the frame where the screen shows the thing checked. Needs a display; without one
// the tests skip. MORBRIK_SAVE_FRAMES keeps the frames as PNG files in the test temp folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "frontend/GameCoverUIController.h"
#include "frontend/LoadingUIController.h"
#include "frontend/UIShopSceneController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tests/support/GlWindow.h"

using engine::Color32;

namespace {

int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class FrontendRender : public ::testing::Test {
protected:
    void Open(int width, int height) {
        w = width;
        h = height;
        window.Close();
        engine::sdl::SdlWindow::Options o;
        o.title = "frontend_render_tests";
        o.width = w;
        o.height = h;
        o.vsync = false;
        if (!window.Open(o)) GTEST_SKIP() << "no OpenGL context (" << window.error() << "): set DISPLAY";
        engine::Screen::SetSize(w, h);
    }
    void SetUp() override {
        world = frontend_test::OpenFrontendWorld("frontend_render");
        for (auto& [name, version] : GameConfig::Instance()->Remote_Config_Version_Set)
            GameConfig::Instance()->Config_Version_Set.Set(name, version);
    }
    void TearDown() override {
        frontend_test::CloseFrontendWorld(world);
        window.Close();
    }
    std::shared_ptr<engine::Texture2D> Render(const std::string& name) {
        engine::Graphics::RenderFrame();
        auto frame = engine::Graphics::ReadPixels();
        EXPECT_TRUE(frame);
        if (frame && std::getenv("MORBRIK_SAVE_FRAMES"))
            frame->SavePNG(testing::TempDir() + name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        return frame;
    }

    int w = 0, h = 0;
    testing_support::GlWindow window;
    std::unique_ptr<engine::World> world;
};

TEST_F(FrontendRender, CoverFillsTheScreenAtEachAspect) {
    const Color32 black{0, 0, 0, 255}, moon{242, 230, 178, 255};
    for (auto [width, height] : {std::pair{1024, 768}, {960, 640}, {1136, 640}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Open(width, height);
        if (IsSkipped()) return;
        ASSERT_TRUE(world->LoadScene("GameCover"));
        frontend_test::Tick(*world, 30);
        auto frame = Render("Cover");
        ASSERT_TRUE(frame);
        // The picture reaches every edge of the screen: no corner shows the bare clear colour.
        for (auto [x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}})
            EXPECT_GT(Diff(frame->GetPixel32(x, y), black), 20) << x << "," << y;
        // Its moon stands where the picture puts it, not squeezed nor moved by the aspect.
        const int mx = static_cast<int>(0.78f * static_cast<float>(w)), my = static_cast<int>(0.78f * static_cast<float>(h));
        EXPECT_LT(Diff(frame->GetPixel32(mx, my), moon), 40);
        EXPECT_GT(Diff(frame->GetPixel32(static_cast<int>(0.78f * static_cast<float>(w)), static_cast<int>(0.45f * static_cast<float>(h))), moon), 200)
            << "below the moon is the sky";
    }
}

TEST_F(FrontendRender, LoadingCardCoversTheNextScene) {
    Open(960, 640);
    if (IsSkipped()) return;
    GameData::Instance()->loading_to_scene = "GameCover";
    ASSERT_TRUE(world->LoadScene("Loading"));
    frontend_test::Tick(*world, 30);
    ASSERT_EQ(world->ActiveSceneName(), "GameCover");
    ASSERT_NE(LoadingUIController::Instance(), nullptr);
    auto frame = Render("Card");
    ASSERT_TRUE(frame);
    // The first kind's figure fills the card's middle; the cover's start button does not show.
    const Color32 zombie{89, 140, 76, 255};
    int figure = 0;
    for (int y = h / 2 - 60; y < h / 2 + 60; ++y)
        for (int x = w / 2 - 40; x < w / 2 + 40; ++x) figure += Diff(frame->GetPixel32(x, y), zombie) < 30;
    EXPECT_GT(figure, 80 * 120 / 2);
    engine::Vector2 start;
    ASSERT_TRUE(frontend_test::ScreenPointOfControl("StartButton", start));
    const Color32 button{140, 20, 15, 255};
    int red = 0;
    for (int y = static_cast<int>(start.y) - 15; y < static_cast<int>(start.y) + 15; ++y)
        for (int x = static_cast<int>(start.x) - 50; x < static_cast<int>(start.x) + 50; ++x)
            red += Diff(frame->GetPixel32(x, y), button) < 40;
    EXPECT_EQ(red, 0) << "the cover stays under the card";
}

TEST_F(FrontendRender, ShopRoomOutlinesTheCurrentAvatar) {
    Open(960, 640);
    if (IsSkipped()) return;
    ASSERT_TRUE(world->LoadScene("UIShop"));
    frontend_test::Tick(*world, 30);
    UIShopSceneController* shop = UIShopSceneController::Instance();
    ASSERT_NE(shop, nullptr);
    engine::Camera* camera = shop->MainCamera->GetComponent<engine::Camera>();
    // Outline-green pixels where the camera shows an avatar.
    auto green_at = [&](const engine::Texture2D& frame, const char* name) {
        engine::Transform* t = engine::GameObject::Find(std::string("AvatarSet/") + name)->transform;
        const engine::Vector3 lo = camera->WorldToScreenPoint(t->Position() + engine::Vector3(0.6f, 0, 0));
        const engine::Vector3 hi = camera->WorldToScreenPoint(t->Position() + engine::Vector3(-0.6f, 1.9f, 0));
        int n = 0;
        for (int y = static_cast<int>(std::min(lo.y, hi.y)); y < static_cast<int>(std::max(lo.y, hi.y)); ++y)
            for (int x = static_cast<int>(std::min(lo.x, hi.x)); x < static_cast<int>(std::max(lo.x, hi.x)); ++x) {
                const Color32 c = frame.GetPixel32(x, y);
                n += c.g > c.r + 50 && c.g > c.b + 50;
            }
        return n;
    };
    auto first = Render("Shop");
    ASSERT_TRUE(first);
    EXPECT_GT(green_at(*first, "Human_1"), 40) << "the player's avatar is outlined";
    EXPECT_LT(green_at(*first, "Doctor_1"), 5);

    // Owned and made current, the doctor takes the outline and the human loses it.
    GameData::Instance()->AvatarData_Set.Find(AvatarType::Doctor)->get()->exist_state = AvatarExistState::Owned;
    shop->currentAvatar = engine::GameObject::Find("AvatarSet/Doctor_1")->GetComponent<UIShopPlayerController>();
    shop->UpdateAvatarShaders();
    auto second = Render("ShopDoctor");
    ASSERT_TRUE(second);
    EXPECT_GT(green_at(*second, "Doctor_1"), 40);
    EXPECT_LT(green_at(*second, "Human_1"), 5);
}

} // namespace
