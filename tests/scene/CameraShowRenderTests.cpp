// The arena's opening show drawn by OpenGL: black under the fade overlay as it starts, and in the
// middle of its first roam the overlay is clear and the camera, high over the south wall, sees
// the yard's floor below the far wall and the sky. Needs a display; without one the test skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "scene/SceneTypes.h"
#include "scene/roam/CameraFade.h"
#include "tests/support/GlWindow.h"
#include "tests/support/QuietProfile.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 240;

int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

float MeanBrightness(const Texture2D& t) {
    double sum = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color32 c = t.GetPixel32(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return static_cast<float>(sum / (kWidth * kHeight));
}

TEST(CameraShowRender, TheOpeningShowFadesInAndSweepsTheYard) {
    sdl::SdlWindow::Options o;
    o.title = "camera_show_render_tests";
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    testing_support::GlWindow window;
    if (!window.Open(o))
        GTEST_SKIP() << "no OpenGL context (" << window.error() << "): set DISPLAY, or run ./test, which starts Xvfb";
    testing_support::FreshSaveDir("camera_show_render");
    BuildSettings::Override("platform", "android");
    Screen::SetSize(kWidth, kHeight);
    RegisterMissionSceneTypes();
    Physics::ReloadLayerMatrix();
    {
        auto world = std::make_unique<World>();
        world->MakeCurrent();
        GameConfig::CheckGameConfig();
        testing_support::CheckGameDataQuietly();
        auto quest = std::make_shared<QuestInfo>();
        quest->scene_name = "Depot";
        quest->mission_type = MissionType::Cleaner;
        quest->mission_day_type = MissionDayType::Side;
        quest->camera_roam_enable = true;
        GameData::Instance()->statistics_url.clear();
        GameData::Instance()->cur_quest_info = quest;
        ASSERT_TRUE(world->LoadScene("Depot"));
        GameSceneController* scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 60 && !scene->Inited(); ++i) world->Tick(1.0f / 32);
        ASSERT_TRUE(scene->Inited());
        ASSERT_EQ(scene->GamePlayingState, GameSceneController::PlayingState::CG);
        // The HUD is another layer of drawing; the show's picture is what is checked here.
        if (GameObject* ui = GameObject::Find("ZUI")) ui->SetActive(false);

        Graphics::RenderFrame();
        auto start = Graphics::ReadPixels();
        ASSERT_NE(start, nullptr);
        EXPECT_LT(MeanBrightness(*start), 8) << "the show starts black";

        // The middle of the show: two seconds into the first roam's four.
        for (int i = 0; i < 64; ++i) world->Tick(1.0f / 32);
        ASSERT_TRUE(CameraFade::fade);
        EXPECT_EQ(CameraFade::fade->color.a, 0);
        Graphics::RenderFrame();
        auto mid = Graphics::ReadPixels();
        ASSERT_NE(mid, nullptr);
        if (std::getenv("MORBRIK_SAVE_FRAMES")) mid->SavePNG(testing::TempDir() + "CameraShowMiddle.png");
        EXPECT_GT(MeanBrightness(*mid), 40) << "the overlay is clear";
        const Transform* cam = Camera::Main()->transform;
        EXPECT_GT(cam->Position().y, 7) << "high over the south wall";
        EXPECT_LT(cam->Position().z, -25);
        // The floor fills the bottom of the frame and differs from the sky at the top.
        const Color32 bottom = mid->GetPixel32(kWidth / 2, 4), top = mid->GetPixel32(kWidth / 2, kHeight - 3);
        EXPECT_GT(Diff(bottom, top), 30);
        // The yard's middle, where the camera looks, is on screen.
        const Vector3 centre = Camera::Main()->WorldToScreenPoint({0, 0, 0});
        EXPECT_GT(centre.z, 0);
        EXPECT_GT(centre.x, 0);
        EXPECT_LT(centre.x, kWidth);
        EXPECT_GT(centre.y, 0);
        EXPECT_LT(centre.y, kHeight);
        world.reset();
    }
    BuildSettings::ClearOverrides();
}

} // namespace
