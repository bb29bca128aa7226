// The crosshair drawn over the mission scene by OpenGL and read back: the aiming camera shows
// the avatar, floor and walls, the UI camera draws the locked crosshair on top. Needs a
// display; without one the test skips.
#include <cstdlib>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "tests/player/CameraTestSupport.h"
#include "tests/player/CrosshairTestSupport.h"

#include "tests/support/GlLeaks.h"

using namespace player_test;
using engine::Color;
using engine::Color32;
using engine::Vector3;

namespace {

// A flat coloured box drawn from both sides.
void Paint(engine::GameObject* g, const Vector3& size, Color color) {
    const Vector3 h = size * 0.5f;
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(v);
    mesh->SetColors(std::vector<Color>(8, color));
    mesh->SetUV(std::vector<engine::Vector2>(8, engine::Vector2(0.5f)));
    mesh->SetTriangles({0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5});
    g->AddComponent<engine::MeshFilter>()->mesh = mesh;
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(engine::Shader::Find("Corvane/Sprite Two Sided")));
}

bool Near(Color32 a, Color32 b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

TEST(CrosshairRender, LockedCrosshairOverTheScene) {
    GL_LEAKS_IGNORED_BEGIN();
    struct Guard {
        ~Guard() { GL_LEAKS_IGNORED_END(); }
    } guard;
    engine::sdl::SdlWindow::Options o;
    o.title = "player_render_tests";
    o.width = 960;
    o.height = 640;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto window = engine::sdl::SdlWindow::Open(o, &error);
    if (!window) GTEST_SKIP() << "no OpenGL context (" << error << "): set DISPLAY, or run ./test, which starts Xvfb";
    engine::Screen::SetSize(960, 640);
    {
        CameraWorld w;
        w.view->depth = -1;
        w.view->clear_flags = engine::CameraClearFlags::SolidColor;
        w.view->background_color = Color(0.3f, 0.3f, 0.35f, 1);
        engine::GameObject* sun = w.world->CreateObject("Sun");
        sun->AddComponent<engine::Light>()->intensity = 0.9f;
        sun->transform->SetForward(glm::normalize(Vector3(-0.3f, -0.6f, -0.7f)));
        engine::GameObject* floor = w.world->CreateObject("FloorView");
        floor->transform->SetPosition({0, -0.05f, 0});
        Paint(floor, {40, 0.1f, 40}, Color(0.25f, 0.45f, 0.25f, 1));
        Paint(w.Wall({0, 2, 8}, {16, 4, 1}), {16, 4, 1}, Color(0.6f, 0.45f, 0.3f, 1));
        Paint(w.Wall({-6, 2, 3}, {1, 4, 10}), {1, 4, 10}, Color(0.5f, 0.5f, 0.55f, 1));
        w.Tick(60);

        ZUI* root = ui_test::MakeRoot("UIRoot", 8, 1);
        SightBeadScript* bead = MakeCrosshair(root, Vector3(0), 16);
        w.Tick();
        bead->SetLockColor();
        w.Tick();

        engine::Graphics::RenderFrame();
        auto frame = engine::Graphics::ReadPixels();
        ASSERT_NE(frame, nullptr);
        const std::string out = testing_support::MakeTempDir("crosshair") + "crosshair.png";
        EXPECT_TRUE(engine::Graphics::SaveFramePNG(out)) << out;

        // 2 pixels a UI unit: the arms sit 32 pixels from the centre, in the lock colour.
        const Color32 red{255, 0, 0, 255};
        for (auto [x, y] : {std::pair{480, 352}, {480, 288}, {448, 320}, {512, 320}})
            EXPECT_TRUE(Near(frame->GetPixel32(x, y), red)) << "arm at " << x << "," << y;
        // The centre stays open: the scene shows through.
        EXPECT_FALSE(Near(frame->GetPixel32(480, 320), red));
        // The scene: the far wall ahead, and the avatar standing left of the centre.
        EXPECT_TRUE(Near(frame->GetPixel32(480, 420), Color32{153, 115, 77, 255}, 12)) << "the wall ahead";
        int avatar = 0;
        for (int y = 100; y < 400; y += 4)
            for (int x = 250; x < 470; x += 4) {
                const Color32 c = frame->GetPixel32(x, y);
                if (!Near(c, Color32{153, 115, 77, 255}, 12) && !Near(c, Color32{64, 115, 64, 255}, 12) &&
                    !Near(c, Color32{77, 77, 89, 255}, 12))
                    ++avatar;
            }
        EXPECT_GT(avatar, 40) << "the avatar over the right shoulder";

        // A shot opens the arms.
        bead->Stretch(10);
        w.Tick();
        engine::Graphics::RenderFrame();
        frame = engine::Graphics::ReadPixels();
        EXPECT_TRUE(Near(frame->GetPixel32(480, 320 + 2 * 26 - 2), red));
    }
}

} // namespace
