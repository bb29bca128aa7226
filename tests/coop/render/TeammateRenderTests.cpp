// A teammate and its bar drawn by OpenGL on a 480 x 320 window (one UI unit a pixel, the UI origin
// in the middle): the teammate stands where the camera looks, the bar sits at the bar root's
// place at the left of the HUD, its icon first and its health fill cut to the member's health
// about the rectangle's middle. Needs a display; without one the tests skip.
#include <cstdlib>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tests/coop/TeammateTestSupport.h"
#include "tests/scene/RenderCheck.h"
#include "ui/ZUI.h"
#include "ui/ZUIControlManager.h"
#include "ui/ZUITextureManager.h"

namespace {

using engine::Vector3;
using render_check::kHeight;
using render_check::kWidth;
using teammate_test::TeammateWorld;

class TeammateRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!render_check::OpenWindow(window, "teammate_render_tests")) GTEST_SKIP() << render_check::NoDisplay(window);
        w = std::make_unique<TeammateWorld>();
        engine::GameObject* cam = w->world->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform->SetPosition({0, 1.3f, -3.2f});
        cam->transform->LookAt(Vector3(0, 0.9f, 0));
        cam->AddComponent<engine::Camera>()->field_of_view = 50;
        // The HUD: its root on the UI layer with the HUD atlas, the bar root where the driver's is.
        engine::GameObject* ui = w->world->CreateObject("ZUI");
        ui->SetActive(false);
        ZUI* root = ui->AddComponent<ZUI>();
        root->textureXml.path = "UI/Atlas/UIBase";
        engine::GameObject* hud_atlas = w->world->CreateObject("HudAtlas");
        hud_atlas->transform->SetParent(ui->transform, false);
        auto* atlas = hud_atlas->AddComponent<ZUITextureManager>();
        atlas->textureXml.path = "UI/Atlas/UIHud";
        atlas->autoLoadWhenAwake = true;
        ui->SetActive(true);
        engine::GameObject* bars = w->world->CreateObject("team_bar_root");
        bars->SetLayer(8);
        bars->transform->SetParent(root->ControlManager()->transform, false);
        bars->transform->SetLocalPosition(kBarRoot);
        w->hooks.bar_root = bars->transform;
    }
    void TearDown() override {
        w.reset();
        window.Close();
        engine::Screen::SetSize(960, 640);
    }
    // Pixel of a UI point (origin bottom left).
    static engine::Color32 At(const engine::Texture2D& f, float x, float y) {
        return f.GetPixel32(int(kWidth / 2 + x), int(kHeight / 2 + y));
    }

    static constexpr Vector3 kBarRoot{-200, 100, 0};
    testing_support::GlWindow window;
    std::unique_ptr<TeammateWorld> w;
};

TEST_F(TeammateRender, TheTeammateStandsInViewAndItsBarSitsAtTheBarRootWithItsHealth) {
    PlayerCoopController* m = w->Make(TeammateWorld::Var(AvatarType::Cowboy, 2, "AK47"));
    ASSERT_NE(m, nullptr);
    UITeammateBar* bar = m->ui_teammate_bar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->hp_bar_icon->texture(), "Cowboy_02_icon_s");
    w->Run(0.6f);
    auto full = render_check::Grab("teammate_full");
    auto no_mate = render_check::GrabWithout(m->game_object);
    auto no_bar = render_check::GrabWithout(bar->game_object);
    ASSERT_TRUE(full && no_mate && no_bar);

    // The avatar: a tall figure in the middle of the view.
    const render_check::Change body = render_check::ChangedIn(*full, *no_mate);
    EXPECT_GT(body.count, 2000);
    EXPECT_NEAR(body.x, kWidth / 2.0f, 30);
    // The bar only changes its own corner: the icon at the root, the fill to its right.
    const render_check::Change hud = render_check::ChangedIn(*full, *no_bar);
    EXPECT_GT(hud.count, 300);
    EXPECT_NEAR(hud.x, kWidth / 2.0f + kBarRoot.x + 40, 25);
    EXPECT_NEAR(hud.y, kHeight / 2.0f + kBarRoot.y, 15);
    EXPECT_LE(hud.right, int(kWidth / 2.0f + kBarRoot.x + 44 + 48)) << "nothing beyond the bar's right end";
    const render_check::Change icon =
        render_check::ChangedIn(*full, *no_bar, int(kWidth / 2 + kBarRoot.x - 12), int(kHeight / 2 + kBarRoot.y - 12),
                                int(kWidth / 2 + kBarRoot.x + 12), int(kHeight / 2 + kBarRoot.y + 12));
    EXPECT_GT(icon.count, 200) << "the icon at the root's place";

    // Half health: the fill keeps its middle and leaves both ends to the back.
    const float fill_y = kBarRoot.y - 8, middle = kBarRoot.x + 44, end = middle + 37;
    const engine::Color32 full_end = At(*full, end, fill_y), full_middle = At(*full, middle, fill_y);
    m->OnRemoteInjured(m->avatar_data->hp_capacity / 2, m->avatar_data->hp_capacity);
    w->Run(0.6f);
    auto half = render_check::Grab("teammate_half");
    ASSERT_TRUE(half);
    EXPECT_LT(render_check::Diff(At(*half, middle, fill_y), full_middle), 24) << "the middle stays filled";
    EXPECT_GT(render_check::Diff(At(*half, end, fill_y), full_end), 40) << "the right end is empty";
    EXPECT_LT(render_check::Diff(At(*half, end, fill_y), At(*no_bar, end, fill_y)), 400);
}

} // namespace
