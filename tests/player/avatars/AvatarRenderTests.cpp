// The five avatars side by side, drawn by OpenGL: each one's pixels stand out where the camera
// projects it, and no two wear the same colours. Needs a display; without one the test skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "tests/player/avatars/AvatarTestSupport.h"

#include "tests/support/GlLeaks.h"

using namespace avatar_test;

namespace {

constexpr int kWidth = 480, kHeight = 240;

TEST(AvatarRender, TheFiveAvatarsStandSideBySide) {
    GL_LEAKS_IGNORED_BEGIN();
    engine::sdl::SdlWindow::Options o;
    o.title = "avatars_render_tests";
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto window = engine::sdl::SdlWindow::Open(o, &error);
    if (!window) {
        GL_LEAKS_IGNORED_END();
        GTEST_SKIP() << "no OpenGL context (" << error << "): set DISPLAY, or run ./test, which starts Xvfb";
    }
    engine::Screen::SetSize(kWidth, kHeight);
    {
        AvatarOptions opts;
        opts.make_player = false;
        AvatarWorld w(opts);
        // The driver's own avatar would stand in the middle: no driver here.
        w.scene->SetEnabled(false);
        w.camera->SetEnabled(false);
        w.view->transform->SetPosition({0, 1.1f, -6.5f});
        w.view->transform->LookAt(Vector3(0, 0.9f, 0));
        engine::GameObject* sun = w.world->CreateObject("Sun");
        sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;
        sun->transform->SetEulerAngles({40, 20, 0});

        const AvatarType types[] = {AvatarType::Human, AvatarType::Doctor, AvatarType::Swat, AvatarType::Mike, AvatarType::Cowboy};
        std::vector<PlayerController*> avatars;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* spot = w.world->CreateObject("Spot");
            spot->transform->SetPosition({(static_cast<float>(i) - 2) * 1.4f, 0, 0});
            spot->transform->SetEulerAngles({0, 180, 0});
            PlayerController* p = AvatarFactory::CreateAvatar(types[i], {spot->transform});
            ASSERT_NE(p, nullptr) << AvatarName(types[i]);
            avatars.push_back(p);
        }
        w.Tick(3);

        engine::Graphics::RenderFrame();
        auto all = engine::Graphics::ReadPixels();
        ASSERT_NE(all, nullptr);
        if (std::getenv("MORBRIK_SAVE_FRAMES")) all->SavePNG(testing::TempDir() + "Avatars.png");
        std::vector<engine::Color32> shirts;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(AvatarName(types[i]));
            avatars[static_cast<size_t>(i)]->game_object->SetActive(false);
            engine::Graphics::RenderFrame();
            auto without = engine::Graphics::ReadPixels();
            avatars[static_cast<size_t>(i)]->game_object->SetActive(true);
            int changed = 0;
            float sx = 0, sy = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    engine::Color32 a = all->GetPixel32(x, y), b = without->GetPixel32(x, y);
                    if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) {
                        ++changed;
                        sx += static_cast<float>(x);
                        sy += static_cast<float>(y);
                    }
                }
            ASSERT_GT(changed, 300) << "the avatar is drawn";
            const Vector3 mid = w.view->WorldToScreenPoint(avatars[static_cast<size_t>(i)]->transform->Position() + Vector3(0, 0.9f, 0));
            EXPECT_NEAR(sx / static_cast<float>(changed), mid.x, kWidth * 0.05f);
            EXPECT_NEAR(sy / static_cast<float>(changed), mid.y, kHeight * 0.12f);
            // The chest, a little above the middle.
            const Vector3 chest = w.view->WorldToScreenPoint(avatars[static_cast<size_t>(i)]->transform->Position() + Vector3(0, 1.3f, 0));
            shirts.push_back(all->GetPixel32(static_cast<int>(chest.x), static_cast<int>(chest.y)));
        }
        for (size_t a = 0; a < shirts.size(); ++a)
            for (size_t b = a + 1; b < shirts.size(); ++b)
                EXPECT_GT(std::abs(shirts[a].r - shirts[b].r) + std::abs(shirts[a].g - shirts[b].g) +
                              std::abs(shirts[a].b - shirts[b].b), 20)
                    << AvatarName(types[a]) << " and " << AvatarName(types[b]) << " look alike";
    }
    engine::BuildSettings::ClearOverrides();
    window.reset();
    GL_LEAKS_IGNORED_END();
}

} // namespace
