// Desktop input inside worlds: named axes and buttons through the key map, the mouse as the
// touch the UI reads, input frames that follow the world's frames, one input per world.
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks named axes and buttons, the mouse standing in as a touch, and the wheel, as seen from a
// running world. A test feeds state through the static Input setters, ticks a world so that the
// feeds become one input frame, and only then reads. Input calls act on whichever world is
// current, so tests that build a second world depend on who is current at each call. The key map
// is separate from the held state: a changed input setting counts only after ReloadKeyMap.
class DesktopInputTest : public ::testing::Test {
protected:
    // DefaultKeyMap relies on the default bindings being in force from here on. Tests that want
    // other bindings write their settings afterwards and reload the map themselves.
    void SetUp() override {
        testing_support::FreshSaveDir("desktop-input");
        Input::Reset();
        Input::ReloadKeyMap();
    }
    // The mouse's mark outlives resets: a test that stands in for one takes it away again.
    void TearDown() override { Input::SetMousePresent(false); }
    // As a member it is built before SetUp and destroyed after TearDown, so the Input calls in
    // both have a world behind them.
    World world;
};

} // namespace

TEST_F(DesktopInputTest, DefaultKeyMap) {
    // The NoSuchButton lookup at the end of the test logs an error on purpose, and this declares
    // it as expected.
    testing_support::ExpectLogError logged_error("no input axis or button named");
    struct Case {
        const char* name;
        std::vector<KeyCode> held;
        float axis;   // GetAxisRaw
        bool button;  // GetButton
    };
    // An axis is its positive side minus its negative side, while the button of the same name
    // follows the positive keys alone. So LeftArrow gives -1 with the button up, and A with D
    // gives 1 - 1 = 0 with the button still down.
    const Case cases[] = {
        {"Horizontal", {KeyCode::D}, 1, true},
        {"Horizontal", {KeyCode::LeftArrow}, -1, false},
        {"Horizontal", {KeyCode::A, KeyCode::D}, 0, true},
        {"Vertical", {KeyCode::W}, 1, true},
        {"Vertical", {KeyCode::DownArrow}, -1, false},
        {"Fire1", {KeyCode::LeftControl}, 1, true},
        {"Fire1", {KeyCode::Mouse0}, 1, true},
        {"Jump", {KeyCode::Space}, 1, true},
        {"SwitchGun", {KeyCode::Q}, 1, true},
        {"Reload", {KeyCode::R}, 1, true},
        {"Skill1", {KeyCode::E}, 1, true},
        {"Skill2", {KeyCode::F}, 1, true},
        {"Jump", {KeyCode::J}, 0, false},
    };
    for (const Case& c : cases) {
        // Without the reset, D from the first row would still be held in the second and turn
        // LeftArrow's -1 into 0. It also makes each row's key a new press, which the GetButtonDown
        // check needs.
        Input::Reset();
        for (KeyCode k : c.held) Input::SetKey(k, true);
        world.Tick(0.016f);
        EXPECT_EQ(Input::GetAxisRaw(c.name), c.axis) << c.name;
        EXPECT_EQ(Input::GetButton(c.name), c.button) << c.name;
        // By interned name: the same answers, edges included.
        const Symbol id(c.name);
        // GetAxis is compared with the raw value after a single tick, so a key axis has to reach
        // its full value at once, without easing in.
        EXPECT_EQ(Input::GetAxis(id), c.axis) << c.name;
        EXPECT_EQ(Input::GetButton(id), c.button) << c.name;
        EXPECT_EQ(Input::GetButtonDown(id), Input::GetButtonDown(std::string(c.name))) << c.name;
        EXPECT_EQ(Input::GetButtonDown(id), c.button) << c.name << ": pressed this frame";
    }
    LogCapture log;
    EXPECT_FALSE(Input::GetButton(Symbol("NoSuchButton")));
    // An empty symbol must read as 0 like an unknown name does.
    EXPECT_EQ(Input::GetAxis(Symbol()), 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchButton"));
}

TEST_F(DesktopInputTest, ButtonEdgesLastTheirFrameAndTheMapComesFromTheSettings) {
    testing_support::ExpectLogError logged_error("no input axis or button named NoSuchButton");
    Settings::SetString("input.Jump", "J Return");
    // A binding is a list of key names parted by spaces. The unknown name costs a warning but not
    // the rest of the list: L still drives Horizontal to 1 below.
    Settings::SetString("input.Horizontal.positive", "L NoSuchKey");
    // The capture has to exist before the reload, because that is when the bad key name is
    // reported.
    LogCapture log;
    Input::ReloadKeyMap();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchKey"));

    Input::SetKey(KeyCode::J, true);
    Input::SetKey(KeyCode::L, true);
    world.Tick(0.016f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    world.Tick(0.016f);
    EXPECT_FALSE(Input::GetButtonDown("Jump")) << "a frame without events still starts a new input frame";
    EXPECT_TRUE(Input::GetButton("Jump"));
    // Return goes down in the same frame as J goes up, so the named button never has a frame with
    // none of its keys held. The up edge belongs to the button as a whole and comes only once
    // Return is released too.
    Input::SetKey(KeyCode::Return, true);
    Input::SetKey(KeyCode::J, false);
    world.Tick(0.016f);
    EXPECT_FALSE(Input::GetButtonUp("Jump")) << "still held through its other key";
    Input::SetKey(KeyCode::Return, false);
    world.Tick(0.016f);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));

    EXPECT_FALSE(Input::GetButton("NoSuchButton"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchButton"));
}

TEST_F(DesktopInputTest, TheMouseIsATouchAndItsMotionAnAxis) {
    struct Step {
        Vector2 position;
        bool held;
        int touches;
        TouchPhase phase;
        float mouse_x; // GetAxisRaw("Mouse X") at the default sensitivity
    };
    // The rows build on each other. Motion is the change in x since the last frame times 0.1: 100
    // to 110 gives 1, 110 to 130 gives 2. The first position has nothing to be measured from and
    // gives 0. The touch outlives the release by one frame, as Ended, and the phase column is not
    // looked at where touches is 0.
    const Step steps[] = {
        {{100, 100}, false, 0, TouchPhase::Began, 0},
        {{110, 100}, false, 0, TouchPhase::Began, 1},
        {{110, 100}, true, 1, TouchPhase::Began, 0},
        {{110, 100}, true, 1, TouchPhase::Stationary, 0},
        {{130, 90}, true, 1, TouchPhase::Moved, 2},
        {{130, 90}, false, 1, TouchPhase::Ended, 0},
        {{130, 90}, false, 0, TouchPhase::Began, 0},
    };
    Input::SetMousePresent(true);
    for (const Step& s : steps) {
        Input::SetMousePosition(s.position);
        Input::SetMouseButton(0, s.held);
        world.Tick(0.016f);
        ASSERT_EQ(Input::TouchCount(), s.touches) << "at " << s.position.x;
        if (s.touches) {
            EXPECT_EQ(Input::GetTouch(0).finger_id, Input::kMouseFingerId);
            EXPECT_EQ(Input::GetTouch(0).phase, s.phase) << "at " << s.position.x;
            EXPECT_EQ(Input::GetTouch(0).position, s.position);
        }
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), s.mouse_x) << "at " << s.position.x;
    }
    // The mark belongs to the machine: a reset keeps it, and a world made now sees the mouse too.
    Input::Reset();
    {
        World later;
        later.MakeCurrent();
        Input::SetMousePosition({50, 60});
        Input::SetMouseButton(0, true);
        later.Tick(0.016f);
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
    }
    // The world of the block above is gone, so the fixture's world is made current before Input is
    // fed again.
    world.MakeCurrent();
    // Without a mouse present (a phone) the button is only a button.
    Input::SetMousePresent(false);
    Input::Reset();
    Input::SetMouseButton(0, true);
    world.Tick(0.016f);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(DesktopInputTest, TheScrollWheelIsAnAxisForItsFrame) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    Input::AddMouseWheel(1);
    // Notches fed before a tick add up: (1 + 2) * 0.1 = 0.3.
    Input::AddMouseWheel(2);
    world.Tick(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f) << "a tenth per notch at the default sensitivity";
    world.Tick(0.016f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0) << "only for the frame it turned in";
    Input::AddMouseWheel(-1);
    world.Tick(0.016f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.1f);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "ScrollWheel"));
}

TEST_F(DesktopInputTest, EachWorldHasItsOwnInput) {
    Input::SetKey(KeyCode::Space, true);
    world.Tick(0.016f);
    {
        // Construction alone makes the new world current, so the Space read and the W press below
        // already go to its input and not to the fixture's.
        World other;
        EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "a new world starts with nothing held";
        Input::SetKey(KeyCode::W, true);
        other.Tick(0.016f);
        EXPECT_TRUE(Input::GetButton("Vertical"));
        world.MakeCurrent();
        EXPECT_TRUE(Input::GetKey(KeyCode::Space));
        EXPECT_FALSE(Input::GetKey(KeyCode::W));
        // The inner world must be the current one when it is destroyed, since the checks after the
        // block are about the fixture's world becoming current again by itself.
        other.MakeCurrent();
    }
    EXPECT_EQ(World::Current(), &world);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
}

// KeysIdle lets a caller skip its named reads; whenever it says idle, the reads it spares must
// give what the caller then assumes (axes 0, buttons up), with the map as the settings remap it.
TEST_F(DesktopInputTest, KeysIdleOnlyWhenEveryKeyReadIsAtRest) {
    Settings::SetString("input.Jump", "J Mouse1");
    Input::ReloadKeyMap();
    // Only names driven by keys and buttons belong here. The mouse axes are left out because the
    // mouse may move while KeysIdle still says true, as the second step shows.
    const char* const keyed[] = {"Horizontal", "Vertical", "Fire1", "Jump", "SwitchGun", "Reload", "Skill1", "Skill2"};
    struct Step {
        const char* what;
        std::function<void()> feed;
        bool idle;
    };
    // State carries over from row to row. The frame of a release is not idle, because its up edge
    // can still be read; idleness returns a frame later. Any key counts, even one without a name,
    // so false is no proof that a named read is active. The last row drops the held primary button
    // through Reset, which must leave no up edge on Fire1.
    const Step steps[] = {
        {"nothing fed", [] {}, true},
        {"the mouse moves", [] { Input::SetMousePosition({10, 20}); Input::SetMousePosition({30, 20}); }, true},
        {"a key goes down", [] { Input::SetKey(KeyCode::D, true); }, false},
        {"and stays down", [] {}, false},
        {"and goes up", [] { Input::SetKey(KeyCode::D, false); }, false},
        {"the frame after", [] {}, true},
        {"down and up within one frame", [] { Input::SetKey(KeyCode::Q, true); Input::SetKey(KeyCode::Q, false); }, false},
        {"a key no name uses", [] { Input::SetKey(KeyCode::Z, true); }, false},
        {"released", [] { Input::SetKey(KeyCode::Z, false); }, false},
        {"a remapped mouse button", [] { Input::SetMouseButton(1, true); }, false},
        {"held", [] {}, false},
        {"released again", [] { Input::SetMouseButton(1, false); }, false},
        {"the same state written twice", [] { Input::SetKey(KeyCode::W, false); }, true},
        {"the primary button", [] { Input::SetMouseButton(0, true); }, false},
        {"everything forgotten", [] { Input::Reset(); }, true},
    };
    for (const Step& s : steps) {
        s.feed();
        world.Tick(0.016f);
        EXPECT_EQ(Input::KeysIdle(), s.idle) << s.what;
        // The promise runs one way: idle means the named reads are at rest, and nothing is claimed
        // about them otherwise.
        if (!Input::KeysIdle()) continue;
        for (const char* name : keyed) {
            const Symbol id(name);
            EXPECT_EQ(Input::GetAxis(id), 0.0f) << s.what << ": " << name;
            EXPECT_FALSE(Input::GetButton(id)) << s.what << ": " << name;
            EXPECT_FALSE(Input::GetButtonDown(id)) << s.what << ": " << name;
            EXPECT_FALSE(Input::GetButtonUp(name)) << s.what << ": " << name;
        }
    }
}
