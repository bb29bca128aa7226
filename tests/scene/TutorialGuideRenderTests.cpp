// The tutorial's first guide page drawn by OpenGL at 960 x 640: the dark mask over the arena
// with the move area cut out of it on the left, the page text and the button. Each check compares
// the frame with the same frame drawn without the overlay, inside the screen rectangle where the
// UI camera puts the part checked. Needs a display; without one the test skips.
// MORBRIK_SAVE_FRAMES keeps the frames as PNG files in the test temp folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "tests/scene/TutorialRun.h"
#include "tests/support/GlWindow.h"
#include "ui/ZUI.h"
#include "ui/ZUICamera.h"

using namespace engine;

namespace {

struct Box {
    int x0, y0, x1, y1;
};

int Brightness(Color32 c) { return c.r + c.g + c.b; }

TEST(TutorialGuideRender, TheMovePageDarkensAllButItsAreaAndShowsItsTextAndButton) {
    constexpr int w = 960, h = 640;
    testing_support::GlWindow window;
    sdl::SdlWindow::Options o;
    o.title = "tutorial_guide_render_tests";
    o.width = w;
    o.height = h;
    o.vsync = false;
    if (!window.Open(o)) GTEST_SKIP() << "no OpenGL context (" << window.error() << "): set DISPLAY";
    Screen::SetSize(w, h);
    {
        tutorial_run::TutorialRun t;
        t.tap_pages = false;
        ASSERT_TRUE(t.run.Loaded());
        ASSERT_TRUE(t.RunUntil([&] { return t.PageShown(); }));
        // A few frames for the overlay's meshes to be built.
        const int shown = t.run.Frames();
        ASSERT_TRUE(t.RunUntil([&] { return t.run.Frames() >= shown + 3; }));
        GuideController* guide = t.Guide();
        ZUICamera* camera = GameObject::Find("ZUI")->GetComponent<ZUI>()->Camera();
        ASSERT_NE(camera, nullptr);

        Graphics::RenderFrame();
        std::shared_ptr<Texture2D> full = Graphics::ReadPixels();
        guide->game_object->SetActive(false);
        Graphics::RenderFrame();
        std::shared_ptr<Texture2D> bare = Graphics::ReadPixels();
        guide->game_object->SetActive(true);
        ASSERT_TRUE(full && bare);
        if (std::getenv("MORBRIK_SAVE_FRAMES")) full->SavePNG(testing::TempDir() + "TutorialMovePage.png");

        const auto on = [&](const Vector3& at, float half_w, float half_h) {
            const Vector3 lo = camera->UIToScreenPoint(at - Vector3(half_w, half_h, 0));
            const Vector3 hi = camera->UIToScreenPoint(at + Vector3(half_w, half_h, 0));
            return Box{int(lo.x), int(lo.y), int(hi.x) + 1, int(hi.y) + 1};
        };
        // The share of a box's pixels the overlay made darker, and the share it changed at all.
        const auto darker = [&](const Box& b) {
            int n = 0, all = 0;
            for (int y = std::max(b.y0, 0); y < std::min(b.y1, h); ++y)
                for (int x = std::max(b.x0, 0); x < std::min(b.x1, w); ++x, ++all)
                    n += Brightness(full->GetPixel32(x, y)) + 20 < Brightness(bare->GetPixel32(x, y));
            return all ? float(n) / float(all) : 0.0f;
        };
        const auto changed = [&](const Box& b) {
            int n = 0;
            for (int y = std::max(b.y0, 0); y < std::min(b.y1, h); ++y)
                for (int x = std::max(b.x0, 0); x < std::min(b.x1, w); ++x) {
                    const Color32 a = full->GetPixel32(x, y), c = bare->GetPixel32(x, y);
                    n += std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) > 30;
                }
            return n;
        };
        const Vector3 root = guide->transform->Position();
        // The area's middle, clear of the button and the text, is left as it was.
        EXPECT_LT(darker(on(root + Vector3(-120, -60, 0), 60, 60)), 0.05f);
        // The right half of the screen lies under the mask.
        EXPECT_GT(darker(on(root + Vector3(150, -60, 0), 60, 60)), 0.9f);
        // The button's face and the text are drawn where the page put them.
        const Transform* button = guide->Event_button->transform;
        EXPECT_EQ(button->LocalPosition(), Vector3(-240, 120, -6));
        EXPECT_GT(changed(on(button->Position(), 40, 12)), 300);
        EXPECT_GT(changed(on(guide->Content->transform->Position(), 150, 8)), 200);
    }
    window.Close();
    Screen::SetSize(960, 640);
}

} // namespace
