// The application's pause, resume and quit as the window back end raises them.
#include "engine/core/World.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Keeps the flag of every pause message in order of arrival, so a repeated message would show as
// an extra entry.
class PauseListener : public Component {
    ENGINE_COMPONENT(PauseListener, Component)
public:
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

} // namespace

ENGINE_DEFINE_COMPONENT(PauseListener) {}

TEST(ApplicationTest, PauseAndResumeReachTheComponentsOncePerChange) {
    World w;
    auto* a = w.CreateObject("a")->AddComponent<PauseListener>();
    auto* b = w.CreateObject("b")->AddComponent<PauseListener>();
    // Focus lost and then minimised: one pause; restored and focused: one resume.
    Application::Pause();
    Application::Pause();
    EXPECT_TRUE(Application::IsPaused());
    Application::Resume();
    Application::Resume();
    EXPECT_FALSE(Application::IsPaused());
    // Two calls each way leave one true and one false, in that order, on both objects.
    for (PauseListener* l : {a, b}) EXPECT_EQ(l->seen, (std::vector<bool>{true, false}));
}

TEST(ApplicationTest, QuitIsRequestedOnceAndBelongsToTheWorld) {
    {
        World w;
        EXPECT_FALSE(Application::QuitRequested());
        Application::RequestQuit();
        EXPECT_TRUE(Application::QuitRequested());
        Application::Reset();
        EXPECT_FALSE(Application::QuitRequested());
        // Left pending on purpose when the world ends, with no Reset. The checks below then show
        // that a new world does not inherit the request.
        Application::RequestQuit();
    }
    World fresh;
    EXPECT_FALSE(Application::QuitRequested()) << "a new world starts running";
    EXPECT_FALSE(Application::IsPaused());
}
