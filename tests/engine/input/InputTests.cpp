// The frame's touches from platform events, and the mouse and key edges.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Exercises Input directly, without ticking a world: BeginFrame opens a frame, events are fed
// after it, and reads see them at once. Opening the next frame drops the edges, deltas and typed
// text of the last one and lets go of touches that have ended. Input is reached through static
// calls, so the fixture resets it on both sides to keep held state from leaking between tests.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    struct Step {
        std::function<void()> events;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // One finger is followed through all rows. The delta covers the whole frame, not the last
    // event: from (12, 10) through (15, 14) to (16, 14) it is (4, 4). A move in the frame of the
    // touch down shifts position and delta but leaves the phase at Began.
    const Step steps[] = {
        {[] { Input::TouchDown(7, {10, 10}); Input::TouchMove(7, {12, 10}); }, TouchPhase::Began, {12, 10}, {2, 0}},
        {[] {}, TouchPhase::Stationary, {12, 10}, {0, 0}},
        {[] { Input::TouchMove(7, {15, 14}); Input::TouchMove(7, {16, 14}); }, TouchPhase::Moved, {16, 14}, {4, 4}},
        {[] { Input::TouchUp(7, {16, 20}); }, TouchPhase::Ended, {16, 20}, {0, 6}},
    };
    for (const Step& s : steps) {
        Input::BeginFrame();
        s.events();
        ASSERT_EQ(Input::TouchCount(), 1);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.finger_id, 7);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Events faster than the frame rate: every touch still shows its begin and its end.
TEST_F(InputTest, AFingerChangesPhaseOnceAFrame) {
    using Frames = std::vector<std::vector<std::pair<int, TouchPhase>>>;
    struct Case {
        const char* what;
        std::function<void()> events;
        Frames expected; // (finger, phase) per frame, starting with the frame of the events
    };
    // An up or cancel that arrives in the frame of its own down waits for the next frame, and
    // later events of that finger queue behind it. Two taps therefore take four frames: Began,
    // Ended, Began, Ended. The empty frame at the end checks that the finger is gone.
    const Case cases[] = {
        {"a tap within one frame", [] { Input::TouchDown(1, {5, 5}); Input::TouchUp(1, {6, 5}); },
         {{{1, TouchPhase::Began}}, {{1, TouchPhase::Ended}}, {}}},
        {"a cancel within one frame", [] { Input::TouchDown(1, {5, 5}); Input::TouchCancel(1); },
         {{{1, TouchPhase::Began}}, {{1, TouchPhase::Canceled}}, {}}},
        {"two taps of one finger within one frame",
         [] { Input::TouchDown(1, {5, 5}); Input::TouchUp(1, {5, 5}); Input::TouchDown(1, {9, 9}); Input::TouchUp(1, {9, 9}); },
         {{{1, TouchPhase::Began}}, {{1, TouchPhase::Ended}}, {{1, TouchPhase::Began}}, {{1, TouchPhase::Ended}}, {}}},
        {"a second finger is not held back", [] { Input::TouchDown(1, {5, 5}); Input::TouchUp(1, {5, 5}); Input::TouchDown(2, {7, 7}); },
         {{{1, TouchPhase::Began}, {2, TouchPhase::Began}}, {{1, TouchPhase::Ended}, {2, TouchPhase::Stationary}},
          {{2, TouchPhase::Stationary}}}},
    };
    for (const Case& c : cases) {
        Input::Reset();
        Input::BeginFrame();
        c.events();
        for (size_t f = 0; f < c.expected.size(); ++f) {
            // Frame 0 was opened before the events were fed. Later frames are opened with no new
            // events, so whatever changes in them comes from what was held back.
            if (f > 0) Input::BeginFrame();
            ASSERT_EQ(Input::TouchCount(), static_cast<int>(c.expected[f].size())) << c.what << ", frame " << f;
            for (size_t i = 0; i < c.expected[f].size(); ++i) {
                EXPECT_EQ(Input::GetTouch(static_cast<int>(i)).finger_id, c.expected[f][i].first) << c.what << ", frame " << f;
                EXPECT_EQ(Input::GetTouch(static_cast<int>(i)).phase, c.expected[f][i].second) << c.what << ", frame " << f;
            }
        }
    }
    // The held-back up keeps its position.
    Input::Reset();
    Input::BeginFrame();
    Input::TouchDown(3, {1, 1});
    Input::TouchUp(3, {4, 1});
    Input::BeginFrame();
    // The delayed up brings its own movement along: 4 - 1 = 3 along x, reported in the frame that
    // shows the end.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(4, 1));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 0));
}

TEST_F(InputTest, FingersKeepTheOrderTheyCameInAndCancelsEndThem) {
    Input::BeginFrame();
    Input::TouchDown(3, {1, 1});
    Input::TouchDown(1, {2, 2});
    Input::TouchMove(99, {5, 5}); // an unknown finger is ignored
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).finger_id, 3);
    // An index past the last touch is answered with finger id 0, so callers should go by
    // TouchCount and not by the id.
    EXPECT_EQ(Input::GetTouch(5).finger_id, 0);
    Input::BeginFrame();
    Input::TouchCancel(3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // Once the canceled finger leaves, finger 1 moves from index 1 to index 0. An index holds only
    // within a frame; the finger id is what identifies a touch across frames.
    Input::BeginFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).finger_id, 1);
}

TEST_F(InputTest, ButtonAndKeyEdgesLastOneFrame) {
    Input::BeginFrame();
    Input::SetMouseButton(0, true);
    Input::SetKey(KeyCode::Escape, true);
    Input::AddInputText("ab");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::InputString(), "ab");
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Typed text lasts one frame like an edge, while the button above stays held until it is
    // released.
    EXPECT_EQ(Input::InputString(), "");
    Input::SetMouseButton(0, false);
    Input::SetKey(KeyCode::Escape, false);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, GenerationChangesWithEveryFeed) {
    uint64_t g = Input::Generation();
    // Even an empty touch list counts as a feed. Only inequality is tested, so callers may compare
    // generations for change but not rely on the size of the step.
    Input::SetTouches({});
    EXPECT_NE(Input::Generation(), g);
    g = Input::Generation();
    Input::Reset();
    EXPECT_NE(Input::Generation(), g);
}

} // namespace
