// Joysticks and the wheel: deflection and angle, the sim stick's raw offset and SimPress, what is
// consumed, release on end and on a lost touch, equal radii, and the wheel's turn.
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIJoystick.h"

#include <cmath>

using namespace ui_test;
using engine::Vector2;
using engine::Vector3;
using T = ZUIInputType;

namespace {

// Parent of the sticks, keeping the id and two floats of each event. What the floats mean depends
// on the control: value and angle for the joystick, x and y offset for the sim stick, and the turn
// in the first one for the wheel.
class StickSink : public ZUIControl {
    ENGINE_COMPONENT(StickSink, ZUIControl)
public:
    std::vector<Event> events;
    void HandleEvent(ZUIControl*, int type, float w, float l, const std::any&) override { events.push_back({type, w, l}); }
};

class Sticks : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sink = engine::GameObject::Create("Hud")->AddComponent<StickSink>();
        sink->transform->SetPosition({100, 50, 0}); // the centre is the stick's world position
    }
    // Builds the stick dormant so that its radii and knob are set before activation. The 300 x 300
    // size keeps touches 100 units from the centre inside, beyond the default outer radius of 60.
    template <class S> S* Make(float minD = 10, float maxD = 60) {
        engine::GameObject* g = Dormant("Stick", sink->transform);
        auto* s = g->AddComponent<S>();
        s->size = {300, 300};
        // The wheel has no radii or knob. With if constexpr this block is not compiled for types
        // outside ZUIJoystickBase, so they needn't have those members.
        if constexpr (std::is_base_of_v<ZUIJoystickBase, S>) {
            s->m_MinDistance = minD;
            s->m_MaxDistance = maxD;
            engine::GameObject* knob = engine::GameObject::Create("Knob");
            knob->transform->SetParent(g->transform, false);
            // The depth of -1 is there to be checked: the knob must keep it while it follows the
            // finger and when it returns to the centre.
            knob->transform->SetLocalPosition({0, 0, -1});
            s->m_JoyStickObj = knob;
        }
        g->SetActive(true);
        return s;
    }
    // Relative to the stick's centre.
    bool Touch(ZUIControl* c, T type, float dx, float dy, int finger = 0) {
        // Adds the sink's position, (100, 50), because the control takes its input in world
        // coordinates. A stick that ignored its own position would fail.
        return c->HandleInput({finger, type, Vector2(100 + dx, 50 + dy)});
    }
    static Vector3 Knob(ZUIJoystickBase* s) { return s->m_JoyStickObj->transform->LocalPosition(); }
    StickSink* sink = nullptr;
};

} // namespace

ENGINE_DEFINE_COMPONENT(StickSink) {}

// The value is (distance - inner) / (outer - inner), with the distance capped at the outer radius.
// At 35 that is (35 - 10) / 50 = 0.5, at 100 it is (60 - 10) / 50 = 1, and at the centre -10 / 50
// = -0.2. Angles run from 0 up to a full turn, so straight down is 4.71.
TEST_F(Sticks, JoystickReportsDeflectionAndAngle) {
    struct Case { float dx, dy, value, angle; Vector3 knob; } cases[] = {
        {35, 0, 0.5f, 0, {35, 0, -1}},
        {0, -100, 1, 4.712389f, {0, -60, -1}}, // capped at the outer radius
        {0, 0, -0.2f, 0, {0, 0, -1}},          // inside the inner radius: negative, not clamped
        {-30, 30, (std::sqrt(1800.0f) - 10) / 50, 3 * 0.7853982f, {-30, 30, -1}},
    };
    for (const Case& c : cases) {
        sink->events.clear();
        auto* j = Make<ZUIButtonJoystick>();
        EXPECT_TRUE(Touch(j, T::Began, c.dx, c.dy)) << c.dx << "," << c.dy;
        ASSERT_EQ(sink->events.size(), 1u);
        EXPECT_EQ(sink->events[0].id, ZUIButtonJoystick::CommandDown);
        EXPECT_NEAR(sink->events[0].w, c.value, 1e-5f) << c.dx << "," << c.dy;
        EXPECT_NEAR(sink->events[0].l, c.angle, 1e-5f) << c.dx << "," << c.dy;
        EXPECT_NEAR(glm::distance(Knob(j), c.knob), 0, 1e-4f);
        EXPECT_TRUE(j->m_bPressed);
        world.DestroyImmediate(j->game_object);
    }
}

TEST_F(Sticks, MovesFollowTheCapturedFingerAndReleaseReturnsToCentre) {
    auto* j = Make<ZUIButtonJoystick>();
    Touch(j, T::Began, 35, 0, 4);
    // The return value says nothing about the event: this move is not consumed but still posts
    // CommandMove.
    EXPECT_FALSE(Touch(j, T::Moved, 0, 35, 4)) << "moves are not consumed";
    EXPECT_FALSE(Touch(j, T::Moved, 50, 50, 5)) << "another finger";
    EXPECT_FALSE(Touch(j, T::Stationary, 50, 50, 4));
    EXPECT_FALSE(Touch(j, T::Ended, 900, 900, 4)) << "released wherever the finger ends";
    // Down, move and up. Finger 5 and the stationary record add nothing, and the release counts
    // although (900, 900) is far outside the control.
    ASSERT_EQ(sink->events.size(), 3u);
    EXPECT_EQ(sink->events[1].id, ZUIButtonJoystick::CommandMove);
    EXPECT_NEAR(sink->events[1].w, 0.5f, 1e-5f);
    EXPECT_NEAR(sink->events[1].l, 1.5707964f, 1e-5f);
    EXPECT_EQ(sink->events[2].id, ZUIButtonJoystick::CommandUp);
    EXPECT_EQ(sink->events[2].w, 0);
    EXPECT_EQ(sink->events[2].l, 0);
    EXPECT_EQ(Knob(j), Vector3(0, 0, -1));
    EXPECT_FALSE(j->m_bPressed);
    EXPECT_EQ(j->m_iFingerId, -1);
    EXPECT_EQ(j->m_Distance, 0);
}

TEST_F(Sticks, ALostTouchReleasesTheStick) {
    // Cancelled by the platform or by the input limiter: the avatar must not keep running.
    struct Case { const char* name; bool sim, disableFirst; } cases[] = {
        {"joystick", false, false}, {"sim", true, false}, {"sim disabled meanwhile", true, true},
    };
    for (const Case& c : cases) {
        sink->events.clear();
        // The two branches have different pointer types, so one is cast to the shared base to give
        // the conditional a common type.
        ZUIJoystickBase* s = c.sim ? static_cast<ZUIJoystickBase*>(Make<ZUIButtonJoystickSim>())
                                   : Make<ZUIButtonJoystick>();
        Touch(s, T::Began, 40, 0, 2);
        // Disabling comes after the press on purpose: it must not block the release, or the stick
        // would stay pressed with no finger on it.
        if (c.disableFirst) s->m_bDisable = true;
        EXPECT_FALSE(Touch(s, T::Canceled, 40, 0, 3)) << c.name << ": another finger's cancel";
        EXPECT_TRUE(s->m_bPressed) << c.name;
        EXPECT_FALSE(Touch(s, T::Canceled, 40, 0, 2)) << c.name;
        EXPECT_FALSE(s->m_bPressed) << c.name;
        EXPECT_EQ(s->m_iFingerId, -1) << c.name;
        EXPECT_EQ(Knob(s), Vector3(0, 0, -1)) << c.name;
        ASSERT_EQ(sink->events.size(), 2u) << c.name;
        EXPECT_EQ(sink->events[1].id, ZUIJoystickBase::CommandUp) << c.name;
        world.DestroyImmediate(s->game_object);
    }
}

// With both radii at 30 the usual division would be by zero. The value becomes a plain step
// instead: 1 from distance 30 outwards, 0 below it, so 29 already gives 0.
TEST_F(Sticks, EqualRadiiDoNotDivideByZero) {
    auto* j = Make<ZUIButtonJoystick>(30, 30);
    Touch(j, T::Began, 50, 0);
    Touch(j, T::Moved, 30, 0);
    Touch(j, T::Moved, 29, 0);
    Touch(j, T::Moved, 0, 0);
    ASSERT_EQ(sink->events.size(), 4u);
    EXPECT_EQ(sink->events[0].w, 1);
    EXPECT_EQ(sink->events[1].w, 1);
    EXPECT_EQ(sink->events[2].w, 0);
    EXPECT_EQ(sink->events[3].w, 0);
}

TEST_F(Sticks, SimReportsTheRawOffsetAndCanBePressedForAnotherControl) {
    auto* s = Make<ZUIButtonJoystickSim>();
    EXPECT_TRUE(Touch(s, T::Began, 100, 0));
    ASSERT_EQ(sink->events.size(), 1u);
    // The event carries the full offset of 100, while the knob stops at the outer radius of 60.
    // Neither radius affects what the sim stick reports.
    EXPECT_EQ(sink->events[0].w, 100);
    EXPECT_EQ(sink->events[0].l, 0);
    EXPECT_EQ(Knob(s), Vector3(60, 0, -1));
    EXPECT_FALSE(Touch(s, T::Moved, -20, 10));
    EXPECT_EQ(sink->events[1].w, -20);
    EXPECT_EQ(sink->events[1].l, 10);
    Touch(s, T::Ended, 0, 0);
    sink->events.clear();

    auto* sim = static_cast<ZUIButtonJoystickSim*>(s);
    // Disabling refers to the stick's own touches. SimPress is how another control hands its
    // finger over, and it has to work regardless, but only for a Began.
    sim->m_bDisable = true;
    sim->SimPress(7, T::Moved, 130, 50);
    EXPECT_TRUE(sink->events.empty()) << "only a Began presses";
    EXPECT_FALSE(sim->m_bPressed);
    sim->SimPress(7, T::Began, 130, 50);
    EXPECT_TRUE(sim->m_bPressed) << "even while disabled";
    EXPECT_EQ(sim->m_iFingerId, 7);
    ASSERT_EQ(sink->events.size(), 1u);
    // SimPress takes a world position, so the offset is (130, 50) minus the centre (100, 50),
    // which is (30, 0).
    EXPECT_EQ(sink->events[0].w, 30);
    EXPECT_EQ(sink->events[0].l, 0);
    EXPECT_EQ(Knob(sim), Vector3(30, 0, -1));
}

// Nine moves of 10 degrees each make a quarter turn. With the press and the release that gives 11
// events, and the release at (0, 50) is where the last move ended.
TEST_F(Sticks, WheelTurnsItsObjectWithTheFinger) {
    auto* w = Make<ZUIButtonWheel>();
    EXPECT_TRUE(Touch(w, T::Began, 50, 0));
    float sum = 0;
    for (int i = 1; i <= 9; ++i) {
        const float a = i * 0.17453292f;
        EXPECT_FALSE(Touch(w, T::Moved, 50 * std::cos(a), 50 * std::sin(a)));
    }
    Touch(w, T::Ended, 0, 50);
    ASSERT_EQ(sink->events.size(), 11u);
    EXPECT_EQ(sink->events.front().id, 1);
    EXPECT_EQ(sink->events.back().id, 3);
    for (const Event& e : sink->events)
        if (e.id == 2) sum += e.w;
    // The events report the turn in radians, pi/2 in total, while the object's own angle on the
    // next line is in degrees.
    EXPECT_NEAR(sum, 1.5707964f, 1e-4f);
    EXPECT_NEAR(w->transform->LocalEulerAngles().z, 90, 0.01f);
    w->Reset();
    EXPECT_NEAR(w->transform->LocalEulerAngles().z, 90, 0.01f) << "reset leaves the turn";
}
