// A mission arena drawn by OpenGL once its driver has come up: the avatar stands where the camera
// projects it, on the arena's floor, in front of the inner wall. Needs a display; without one the
// test skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "audio/AudioTypes.h"
#include "audio/EffectScripts.h"
#include "data/GameData.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "player/PlayerController.h"
#include "player/PlayerTypes.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/SceneTypes.h"
#include "tests/scene/MissionTestWorld.h"
#include "tests/support/TestSupport.h"
#include "ui/UiTypes.h"
#include "weapons/WeaponTypes.h"

#include "tests/support/GlLeaks.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 240;

int Diff(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(MissionSceneRender, TheAvatarStandsInTheArenaWhereTheCameraSeesIt) {
    GL_LEAKS_IGNORED_BEGIN();
    RegisterUiTypes();
    RegisterModelTypes();
    RegisterAudioTypes();
    RegisterEffectScriptTypes();
    RegisterWeaponTypes();
    RegisterPhysicsTypes();
    RegisterNavTypes();
    RegisterPlayerTypes();
    RegisterSceneTypes();
    sdl::SdlWindow::Options o;
    o.title = "mission_scene_render_tests";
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
    testing_support::FreshSaveDir("mission_render");
    BuildSettings::Override("platform", "android");
    Screen::SetSize(kWidth, kHeight);
    Physics::ReloadLayerMatrix();
    {
        auto world = mission_test::OpenMissionWorld("mission_render"); // the tables and a profile that sends nothing
        ASSERT_TRUE(world->LoadScene("Depot"));
        GameSceneController* scene = GameSceneController::Instance();
        ASSERT_NE(scene, nullptr);
        for (int i = 0; i < 40 && !scene->Inited(); ++i) world->Tick(1.0f / 30);
        ASSERT_TRUE(scene->Inited());
        for (int i = 0; i < 10; ++i) world->Tick(1.0f / 30);
        PlayerController* player = scene->player_controller;
        ASSERT_NE(player, nullptr);
        // The HUD is another layer of drawing; the arena and the avatar are what is checked here.
        if (GameObject* ui = GameObject::Find("ZUI")) ui->SetActive(false);

        Graphics::RenderFrame();
        auto with = Graphics::ReadPixels();
        player->game_object->SetActive(false);
        Graphics::RenderFrame();
        auto without = Graphics::ReadPixels();
        ASSERT_NE(with, nullptr);
        ASSERT_NE(without, nullptr);
        if (std::getenv("MORBRIK_SAVE_FRAMES")) with->SavePNG(testing::TempDir() + "MissionScene.png");

        int changed = 0;
        float sx = 0, sy = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Diff(with->GetPixel32(x, y), without->GetPixel32(x, y)) > 24) {
                    ++changed;
                    sx += x;
                    sy += y;
                }
        ASSERT_GT(changed, 200) << "the avatar is drawn";
        const Vector3 mid = Camera::Main()->WorldToScreenPoint(player->transform->Position() + Vector3(0, 0.9f, 0));
        EXPECT_NEAR(sx / changed, mid.x, kWidth * 0.08f);
        EXPECT_NEAR(sy / changed, mid.y, kHeight * 0.12f);
        // The floor fills the bottom of the frame and differs from the sky at the top corner.
        const Color32 bottom = without->GetPixel32(kWidth / 2, 2), top = without->GetPixel32(2, kHeight - 2);
        EXPECT_GT(Diff(bottom, top), 30) << "the floor is drawn";
        world.reset();
    }
    BuildSettings::ClearOverrides();
    window.reset();
    GL_LEAKS_IGNORED_END();
}

} // namespace
