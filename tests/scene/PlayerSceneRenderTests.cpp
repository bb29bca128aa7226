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

// The scene's boxes drawn as their colliders are, in a flat colour.
void ShowBoxes(World& world, const Color& colour) {
    auto material = std::make_shared<Material>(Shader::Find("Mobile/Diffuse"));
    material->SetColor(colour);
    for (auto& o : world.Objects()) {
        auto* box = o->GetComponent<BoxCollider>();
        if (!box) continue;
        const Vector3 h = box->Size() * 0.5f;
        auto mesh = std::make_shared<Mesh>("Box");
        std::vector<Vector3> v, n;
        std::vector<int> t;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f}) {
                Vector3 normal(0);
                normal[axis] = side;
                Vector3 u(0), w(0);
                u[(axis + 1) % 3] = 1;
                w[(axis + 2) % 3] = 1;
                if (side < 0) std::swap(u, w);
                const int base = static_cast<int>(v.size());
                for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                    v.push_back(box->Center() + (normal + u * float(a) + w * float(b)) * h);
                    n.push_back(normal);
                }
                for (int i : {0, 1, 2, 0, 2, 3}) t.push_back(base + i);
            }
        mesh->SetVertices(v);
        mesh->SetNormals(n);
        mesh->SetTriangles(t);
        o->AddComponent<MeshFilter>()->mesh = mesh;
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
}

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
        ShowBoxes(*world, Color(0.55f, 0.5f, 0.4f, 1));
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
                Color32 a = with->GetPixel32(x, y), b = without->GetPixel32(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) {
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
        // The floor is drawn below it: the bottom row is neither the background nor empty.
        Color32 bottom = without->GetPixel32(kWidth / 2, 2), top = without->GetPixel32(2, kHeight - 2);
        EXPECT_GT(std::abs(bottom.r - top.r) + std::abs(bottom.g - top.g) + std::abs(bottom.b - top.b), 30);
        world.reset();
    }
    BuildSettings::ClearOverrides();
    window.reset();
    GL_LEAKS_IGNORED_END();
}

} // namespace
