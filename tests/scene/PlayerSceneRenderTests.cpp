// The avatar in the player test scene, drawn by OpenGL after it walked from the spawn point:
// its pixels stand out from the floor around where the camera projects it. Needs a display;
// without one the test skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/model/Model.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "player/PlatformInputController.h"
#include "player/PlayerController.h"
#include "player/PlayerTypes.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/support/TestSupport.h"

#include "tests/support/GlLeaks.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 240;

int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(PlayerSceneRender, TheAvatarStandsInTheSceneWhereTheCameraSeesIt) {
    GL_LEAKS_IGNORED_BEGIN();
    RegisterModelTypes();
    RegisterPhysicsTypes();
    RegisterPlayerTypes();
    RegisterSceneTypes();
    sdl::SdlWindow::Options o;
    o.title = "player_scene_render_tests";
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto window = sdl::SdlWindow::Open(o, &error);
    if (!window) {
        GL_LEAKS_IGNORED_END();
        GTEST_SKIP() << "no OpenGL context (" << error << "): set DISPLAY, or run ./test, which starts Xvfb";
    }
    testing_support::FreshSaveDir("player_render");
    BuildSettings::Override("platform", "android");
    Screen::SetSize(kWidth, kHeight);
    Physics::ReloadLayerMatrix();
    {
        auto world = mission_test::OpenMissionWorld("player_render"); // the tables and a profile that sends nothing
        ASSERT_TRUE(world->LoadScene("PlayerTest"));
        GameSceneController* scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 20 && !scene->player_controller; ++i) world->Tick(1.0f / 30);
        PlayerController* player = scene->player_controller;
        ASSERT_NE(player, nullptr);
        // A second's walk forward.
        scene->input_controller->moveY = 40;
        for (int i = 0; i < 30; ++i) world->Tick(1.0f / 30);
        scene->input_controller->moveY = 0;
        world->Tick(1.0f / 30);
        EXPECT_GT(player->transform->Position().z, 0.5f);

        Graphics::RenderFrame();
        auto with = Graphics::ReadPixels();
        player->game_object->SetActive(false);
        Graphics::RenderFrame();
        auto without = Graphics::ReadPixels();
        ASSERT_NE(with, nullptr);
        ASSERT_NE(without, nullptr);

        // The avatar's pixels: those that change when it is hidden.
        int changed = 0;
        float sx = 0, sy = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (Diff(with->GetPixel32(x, y), without->GetPixel32(x, y)) > 24) {
                    ++changed;
                    sx += x;
                    sy += y;
                }
            }
        if (std::getenv("MORBRIK_SAVE_FRAMES")) with->SavePNG(testing::TempDir() + "PlayerScene.png");
        // About 15 x 55 pixels of avatar at this distance.
        ASSERT_GT(changed, 250) << "the avatar is drawn";
        // Around where the camera projects its middle.
        Vector3 mid = Camera::Main()->WorldToScreenPoint(player->transform->Position() + Vector3(0, 0.9f, 0));
        EXPECT_NEAR(sx / changed, mid.x, kWidth * 0.08f);
        EXPECT_NEAR(sy / changed, mid.y, kHeight * 0.12f);
        // The room draws itself where its colliders are: the floor round the avatar and the
        // north wall ahead, each in its own colour, none the camera's background.
        const Camera* cam = Camera::Main();
        const Color32 background = Color32::FromColor(Color(0.3f, 0.32f, 0.38f, 1));
        const auto pixel_at = [&](const Vector3& world_point) {
            const Vector3 p = cam->WorldToScreenPoint(world_point);
            EXPECT_GT(p.z, 0) << "in front of the camera";
            return without->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        const Vector3 at = player->transform->Position();
        const Color32 floor = pixel_at(Vector3(at.x + 1, 0, at.z + 1)), wall = pixel_at(Vector3(at.x, 1.5f, 5.5f));
        EXPECT_GT(Diff(floor, background), 30) << "the floor is drawn";
        EXPECT_GT(Diff(wall, background), 30) << "the north wall is drawn";
        EXPECT_GT(Diff(wall, floor), 10) << "the wall stands out from the floor";
        world.reset();
    }
    BuildSettings::ClearOverrides();
    window.reset();
    GL_LEAKS_IGNORED_END();
}

} // namespace
