#pragma once
// What the arena render tests share: a small hidden window, frames drawn and read back, the
// pixels that differ between two frames, and the boss of a boss mission waited for.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "scene/missions/BossMissionController.h"
#include "tests/scene/CleanerRun.h"
#include "tests/support/GlWindow.h"

namespace render_check {

constexpr int kWidth = 480, kHeight = 320;

// The sum of the three channels' differences.
inline int Diff(engine::Color32 a, engine::Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The pixels that differ by more than 24 between two frames inside a rectangle (clipped to the
// frame): how many, their centre and the rightmost column holding one.
struct Change {
    int count = 0;
    float x = 0, y = 0;
    int right = -1;
};

inline Change ChangedIn(const engine::Texture2D& a, const engine::Texture2D& b, int x0 = 0, int y0 = 0, int x1 = kWidth,
                        int y1 = kHeight) {
    Change c;
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
            if (Diff(a.GetPixel32(x, y), b.GetPixel32(x, y)) > 24) {
                ++c.count;
                c.x += float(x);
                c.y += float(y);
                c.right = std::max(c.right, x);
            }
    if (c.count) {
        c.x /= float(c.count);
        c.y /= float(c.count);
    }
    return c;
}

// Opens a kWidth x kHeight window and sizes the screen to it; false when there is no display
// (the test skips with NoDisplay's words).
inline bool OpenWindow(testing_support::GlWindow& window, const char* title) {
    engine::sdl::SdlWindow::Options o;
    o.title = title;
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    if (!window.Open(o)) return false;
    engine::Screen::SetSize(kWidth, kHeight);
    return true;
}

inline std::string NoDisplay(const testing_support::GlWindow& window) {
    return "no OpenGL context (" + window.error() + "): set DISPLAY, or run ./test, which starts Xvfb";
}

// One frame drawn and read back; kept as <temp dir>/<save_as>.png when MORBRIK_SAVE_FRAMES is set.
inline std::shared_ptr<engine::Texture2D> Grab(const char* save_as = nullptr) {
    engine::Graphics::RenderFrame();
    auto frame = engine::Graphics::ReadPixels();
    if (frame && save_as && std::getenv("MORBRIK_SAVE_FRAMES"))
        frame->SavePNG(testing::TempDir() + save_as + ".png");
    return frame;
}

// One frame drawn with g hidden; g is shown again after.
inline std::shared_ptr<engine::Texture2D> GrabWithout(engine::GameObject* g) {
    g->SetActive(false);
    auto frame = Grab();
    g->SetActive(true);
    return frame;
}

// Holds the player's fire, stops the camera's roam and runs frames (30 s at most) until the boss
// mission has its boss, of kind Boss; null when it never comes.
template <class Boss>
Boss* AwaitBoss(cleaner_run::ScriptedCleanerRun& run) {
    GameSceneController* scene = run.Scene();
    run.hold_fire = true;
    run.Frame();
    scene->StopCameraRoam();
    Boss* boss = nullptr;
    for (int i = 0; i < 30 * 30 && !boss; ++i) {
        run.Frame();
        auto* kind = dynamic_cast<BossMissionController*>(scene->mission_controller);
        boss = kind ? dynamic_cast<Boss*>(kind->MissionBoss()) : nullptr;
    }
    return boss;
}

} // namespace render_check
