// The desktop window's events as the game sees them: the application's pause, resume and quit,
// and the mouse as a touch. Needs a display (./test starts Xvfb); skipped without one.
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "tests/support/GlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Pushes made-up SDL events into the queue of a real window and checks what the application state,
// the components and the touch input make of them. The fixture opens a 320 by 200 window for each
// test and empties the queue, so that just the test's own events are seen. Pushing only queues an
// event: PumpEvents has to run before pause or quit changes, and the touch tests also tick the
// world before reading touches.
class PauseSpy : public Component {
    ENGINE_COMPONENT(PauseSpy, Component)
public:
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdl::SdlWindow::Options o;
        o.width = 320;
        o.height = 200;
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, so Close is
        // also called on a window that did not open.
        if (!window_.Open(o)) GTEST_SKIP() << "no window (" << window_.error() << ")";
        Input::Reset();
        // Flushing drops only what is already queued, so pending system events are pumped in
        // first. A stray focus event left over could add a pause the tests do not expect.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // what the window manager sent at opening
    }
    void TearDown() override { window_.Close(); }

    static void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    static void PushButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    World world; // made before the window opens and destroyed after it closes
    testing_support::GlWindow window_;
};

} // namespace

ENGINE_DEFINE_COMPONENT(PauseSpy) {}

TEST_F(SdlWindowTest, FocusAndMinimisePauseAndResumeClosingAsksToQuit) {
    auto* spy = world.CreateObject("spy")->AddComponent<PauseSpy>();
    struct Step { Uint8 event; bool paused; };
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    for (const Step& s : steps) {
        PushWindowEvent(s.event);
        EXPECT_TRUE(window_->PumpEvents());
        EXPECT_EQ(Application::IsPaused(), s.paused) << "after event " << int(s.event);
    }
    // Six events make four calls, because a component hears only changes: losing focus and then
    // being minimised is one pause, and restoring and then gaining focus is one resume.
    EXPECT_EQ(spy->seen, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(Application::QuitRequested());
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // PumpEvents returns false once closing has been asked for; for the events above it returned
    // true.
    EXPECT_FALSE(window_->PumpEvents());
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(SdlWindowTest, ThePrimaryButtonIsATouchInScreenPixels) {
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    window_->PumpEvents();
    world.Tick(0.016f);
    ASSERT_EQ(Input::TouchCount(), 1);
    // The height check below scales the point, as screen pixels may be denser than window points:
    // y 20 of 200 on a 200 pixel screen is 180, and on a 400 pixel one 360.
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.finger_id, Input::kMouseFingerId);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // Window points from the top-left; screen pixels from the bottom-left.
    EXPECT_FLOAT_EQ(t.position.y, static_cast<float>(Screen::Height()) - 20.0f * Screen::Height() / 200.0f);
    PushButton(SDL_MOUSEBUTTONUP, 10, 20);
    window_->PumpEvents();
    world.Tick(0.016f);
    // The released touch is still listed for this one frame, so that its end can be read.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlWindowTest, AWorldMadeAfterTheWindowOpensReadsTheMouseAsATouchUntilTheWindowCloses) {
    // As the game starts: the window first, then the world.
    {
        // The inner scope destroys this world while the window is still open; the fixture's own
        // world outlives it.
        World later;
        later.MakeCurrent();
        PushButton(SDL_MOUSEBUTTONDOWN, 30, 40);
        window_->PumpEvents();
        later.Tick(0.016f);
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).finger_id, Input::kMouseFingerId);
        PushButton(SDL_MOUSEBUTTONUP, 30, 40);
        window_->PumpEvents();
        later.Tick(0.016f);
    }
    // The world made current above is gone by now, so the fixture's takes its place before the
    // window closes.
    world.MakeCurrent();
    window_.Close();
    EXPECT_FALSE(Input::MousePresent());
}
