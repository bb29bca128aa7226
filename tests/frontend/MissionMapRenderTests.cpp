// The mission map drawn by OpenGL at 960 x 640: the 3-D map under its icons, an icon's arrow at
// the screen edge, the mission and daily-mission panels, and the premium-currency panel. Each
// check compares the frame with the same frame drawn without the UI, inside the rectangle where
// the UI camera puts the thing checked. Needs a display; without one the tests skip.
// MORBRIK_SAVE_FRAMES keeps the frames as PNG files in the test temp folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "frontend/UIMapPanels.h"
#include "frontend/UIMapSceneController.h"
#include "frontend/UIShopIapPanelController.h"
#include "tests/frontend/FrontendTestWorld.h"
#include "tests/support/GlWindow.h"
#include "ui/UIMoneyController.h"
#include "ui/ZUIFade.h"

using namespace engine;

namespace {

int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct Box {
    int x0, y0, x1, y1;
    int Area() const { return (x1 - x0) * (y1 - y0); }
};

class MapRender : public ::testing::Test {
protected:
    void SetUp() override {
        sdl::SdlWindow::Options o;
        o.title = "map_render_tests";
        o.width = w;
        o.height = h;
        o.vsync = false;
        if (!window.Open(o)) GTEST_SKIP() << "no OpenGL context (" << window.error() << "): set DISPLAY";
        world = frontend_test::OpenFrontendWorld("map_render");
        GameData::Instance()->day_level = 1;
        ASSERT_TRUE(world->LoadScene("UIMap"));
        map = UIMapSceneController::Instance();
        ASSERT_NE(map, nullptr);
        frontend_test::Tick(*world, 30); // icons built, fade-in over
        ASSERT_EQ(map->Fade->state, ZUIFade::State::Idle);
        ui = GameObject::Find("ZUI");
        camera = ui->GetComponent<ZUI>()->Camera();
    }
    void TearDown() override {
        if (world) frontend_test::CloseFrontendWorld(world);
        window.Close();
    }
    void Render(const std::string& name) {
        Graphics::RenderFrame();
        full = Graphics::ReadPixels();
        ui->SetActive(false);
        Graphics::RenderFrame();
        bare = Graphics::ReadPixels();
        ui->SetActive(true);
        ASSERT_TRUE(full && bare);
        if (std::getenv("MORBRIK_SAVE_FRAMES")) full->SavePNG(testing::TempDir() + name + "_960x640.png");
    }
    Box On(const Transform* t, float half_w, float half_h) const {
        const Vector3 lo = camera->UIToScreenPoint(t->Position() - Vector3(half_w, half_h, 0));
        const Vector3 hi = camera->UIToScreenPoint(t->Position() + Vector3(half_w, half_h, 0));
        return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x) + 1, static_cast<int>(hi.y) + 1};
    }
    // The share of a box's pixels the UI changed.
    float Drawn(const Box& b) const {
        int n = 0, all = 0;
        for (int y = std::max(b.y0, 0); y < std::min(b.y1, h); ++y)
            for (int x = std::max(b.x0, 0); x < std::min(b.x1, w); ++x, ++all)
                n += Diff(full->GetPixel32(x, y), bare->GetPixel32(x, y)) > 30;
        return all ? static_cast<float>(n) / static_cast<float>(all) : 0;
    }
    std::vector<MissionIconObj*> Icons() const {
        std::vector<MissionIconObj*> icons;
        for (Transform* t : map->MissionIcons->transform->Children())
            if (MissionIconObj* i = t->game_object->GetComponent<MissionIconObj>()) icons.push_back(i);
        return icons;
    }

    const int w = 960, h = 640;
    testing_support::GlWindow window;
    std::unique_ptr<World> world;
    UIMapSceneController* map = nullptr;
    GameObject* ui = nullptr;
    ZUICamera* camera = nullptr;
    std::shared_ptr<Texture2D> full, bare;
};

TEST_F(MapRender, TheMapShowsItsGroundItsIconsAndAnArrowForAnIconOffScreen) {
    // One icon's point pushed far to the right: the icon leaves the screen, its arrow comes in.
    std::vector<MissionIconObj*> icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    MissionIconObj* away = icons[1];
    Transform* point = away->mapPoint->transform;
    point->SetLocalPosition(point->LocalPosition() + Vector3(900, 0, 0));
    frontend_test::Tick(*world);
    away->UpdateArrow();
    ASSERT_TRUE(away->Arrow->ActiveSelf());
    frontend_test::Tick(*world); // the arrow's sprite builds on its first frame
    Render("MapIcons");
    // The 3-D map fills the middle of the screen: not the camera's clear colour.
    const Color32 centre = bare->GetPixel32(w / 2, h / 2);
    EXPECT_GT(Diff(centre, Color32{26, 31, 26, 255}), 20) << "no ground under the icons";
    EXPECT_GT(Drawn(On(icons[0]->transform, 18, 18)), 0.5f) << "the icon in view";
    // The arrow sits at the right edge, pointing the icon's way, and is drawn.
    const Vector3 at = away->Arrow->transform->Position();
    EXPECT_NEAR(at.x, map->ScreenRect.XMax(), 1);
    const Box arrow = On(away->Arrow->transform, 8, 8);
    EXPECT_GT(Drawn(arrow), 0.2f);
    EXPECT_GE(arrow.x1, w - 12);
    EXPECT_GT(Drawn(On(ui->transform->Find("ZUIControls/LabelDay"), 12, 6)), 0.05f) << "Day 1";
}

TEST_F(MapRender, BothMissionPanelsDrawTheirPictureRewardsAndButtons) {
    MissionIconObj* story = Icons().at(0);
    story->OnMissionButtonEvent(ZUIEvent{nullptr, 3, 0, 0, {}});
    frontend_test::Tick(*world);
    Render("MissionPanel");
    auto* mission = static_cast<UIMapMissionPanelController*>(map->MissionPanel.Get());
    EXPECT_GT(Drawn(On(mission->SceneImage->transform, 55, 30)), 0.8f);
    ASSERT_GT(mission->Reward->transform->ChildCount(), 0);
    for (Transform* tile : mission->Reward->transform->Children()) EXPECT_GT(Drawn(On(tile, 18, 18)), 0.5f);
    EXPECT_GT(Drawn(On(mission->transform->Find("StartButton"), 36, 12)), 0.8f);
    mission->Hide(true);

    GameData::Instance()->ApplyServerDate(GameData::DateTime{2026, 12, 30, 12, 0, 0});
    auto* daily = static_cast<UIMapMissionDailyPanelController*>(map->MissionDailyPanel.Get());
    daily->QuestInfo_ = Icons().at(1)->questInfo;
    map->OnResetServerTimeFinish();
    frontend_test::Tick(*world);
    Render("DailyPanel");
    EXPECT_GT(Drawn(On(daily->DailyEasyMode->transform, 36, 12)), 0.8f);
    EXPECT_GT(Drawn(On(daily->DailyHardMode->transform, 36, 12)), 0.8f);
    EXPECT_GT(Drawn(On(daily->Start_->transform, 36, 12)), 0.8f);
    ASSERT_GT(daily->Reward->transform->ChildCount(), 0);
    for (Transform* tile : daily->Reward->transform->Children()) EXPECT_GT(Drawn(On(tile, 18, 18)), 0.5f);
}

TEST_F(MapRender, ThePremiumPanelDrawsTwoRowsOfTiles) {
    auto* panel = static_cast<UIShopIapPanelController*>(map->MoneyController->IapPanel.Get());
    panel->Show();
    frontend_test::Tick(*world);
    Render("PremiumPanel");
    const auto& tiles = panel->ScrollerObjList->transform->Children();
    ASSERT_EQ(tiles.size(), 12u);
    for (Transform* t : tiles) {
        const Box b = On(t, 40, 55);
        if (b.x1 > w || b.x0 < 0) continue; // scrolled beyond the screen's edge
        EXPECT_GT(Drawn(b), 0.7f) << t->LocalPosition().x << ", " << t->LocalPosition().y;
        IapDataObj* tile = t->game_object->GetComponent<IapDataObj>();
        EXPECT_GT(Drawn(On(tile->Image->transform, 20, 20)), 0.3f);
    }
}

} // namespace
