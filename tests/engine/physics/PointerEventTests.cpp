// Pointer notifications: touches matched through a camera's raycaster to the collider under
// them, and what the handlers on that object hear for taps, drags, cancels and moving across.
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace physics_test;

namespace {

// Writes what its object hears as "<event> <object name>" into a log that several objects can
// share, so one list shows the order of events across objects.
class PointerLog : public Component, public PointerHandler {
    ENGINE_COMPONENT(PointerLog, Component)
public:
    // Borrowed from the fixture. It has to be set before the first notification, since Note writes
    // through it without a check.
    std::vector<std::string>* log = nullptr;
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    // Copies of the events this object alone received, so an index here matches one in the shared
    // log only while no other object has been notified.
    std::vector<PointerEventData> records;

private:
    void Note(const char* what, const PointerEventData& e) {
        log->push_back(std::string(what) + " " + game_object->name);
        records.push_back(e);
    }
};

// One frame's touch event of finger 0.
enum class Ev { Down, Move, Up, Cancel };
// The position is in screen pixels. Play ignores it for Cancel.
struct TouchStep {
    Ev ev;
    float x, y;
};

// Sets up two boxes side by side under one orthographic camera and plays touches against them.
// Both boxes write to the same log, which the tests compare as a whole.
class PointerNotifications : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Screen::SetSize(480, 320);
        Input::Reset();
        // One pixel a unit, the screen's centre at the origin.
        cam = Make<Camera>("Cam", {0, 0, -50});
        cam->orthographic = true;
        // Half the visible height: 160 units up and 160 down fill the 320 pixels. Pixel (240, 160)
        // is then the world origin, and A at x -100 has its centre at pixel 140.
        cam->orthographic_size = 160;
        cam->near_clip_plane = 0.1f;
        cam->far_clip_plane = 200;
        cam->game_object->AddComponent<PhysicsRaycaster>();
        a = Target("A", -100);
        b = Target("B", 100);
        Step(); // colliders in place
    }
    // Input is static state, so a touch left down here would otherwise reach the next test.
    void TearDown() override { Input::Reset(); }
    PointerLog* Target(const std::string& name, float x) {
        BoxCollider* box = Box(name, {x, 0, 0}, {80, 80, 10});
        auto* l = box->game_object->AddComponent<PointerLog>();
        l->log = &log;
        return l;
    }
    // Feeds one touch event per frame, so steps in a list are never merged into a single frame.
    void Play(const std::vector<TouchStep>& steps) {
        for (const TouchStep& s : steps) {
            const Vector2 p(s.x, s.y);
            switch (s.ev) {
            case Ev::Down: Input::TouchDown(0, p); break;
            case Ev::Move: Input::TouchMove(0, p); break;
            case Ev::Up: Input::TouchUp(0, p); break;
            case Ev::Cancel: Input::TouchCancel(0); break;
            }
            world.Tick(1.0f / 60);
        }
        // A last frame without a new event, so that anything still due after the final touch
        // reaches the log before it is compared.
        world.Tick(1.0f / 60);
    }
    Camera* cam = nullptr;
    PointerLog *a = nullptr, *b = nullptr;
    std::vector<std::string> log;
};

} // namespace

ENGINE_DEFINE_COMPONENT(PointerLog) {}

// Screen x 100..180 is A, 300..380 is B, y 120..200 both.
TEST_F(PointerNotifications, NotificationsFollowTheTouch) {
    struct Case {
        const char* what;
        std::vector<TouchStep> steps;
        std::vector<std::string> want;
    };
    // The third case brackets the drag threshold: 5 pixels from the press start nothing, 10 pixels
    // give begin and drag in the same frame. Later drag, up and end stay with A although the
    // finger is over B, while enter and exit follow the finger. A click needs the release to be
    // over the pressed object; the one pixel of movement in the tap does not prevent it. Pixel 240
    // lies in the gap between A, which ends at 180, and B, which starts at 300.
    const Case cases[] = {
        {"tap", {{Ev::Down, 140, 160}, {Ev::Up, 141, 160}}, {"enter A", "down A", "up A", "click A", "exit A"}},
        {"press on A, release on B: no click",
         {{Ev::Down, 140, 160}, {Ev::Up, 340, 160}},
         {"enter A", "down A", "exit A", "enter B", "up A", "exit B"}},
        {"a drag starts past the threshold and stays with the pressed object",
         {{Ev::Down, 140, 160}, {Ev::Move, 145, 160}, {Ev::Move, 150, 160}, {Ev::Move, 340, 160}, {Ev::Up, 340, 160}},
         {"enter A", "down A", "begin A", "drag A", "exit A", "enter B", "drag A", "up A", "end A", "exit B"}},
        {"cancelled: released, never clicked",
         {{Ev::Down, 140, 160}, {Ev::Cancel, 140, 160}},
         {"enter A", "down A", "up A", "exit A"}},
        {"pressed on nothing: only crossing is heard",
         {{Ev::Down, 240, 160}, {Ev::Move, 340, 160}, {Ev::Up, 340, 160}},
         {"enter B", "exit B"}},
        {"outside the camera's rectangle", {{Ev::Down, 140, 400}, {Ev::Up, 140, 400}}, {}},
    };
    // The cases share one fixture. This works because each list ends with the finger released or
    // cancelled, so the next press starts afresh.
    for (const Case& c : cases) {
        log.clear();
        Play(c.steps);
        EXPECT_EQ(log, c.want) << c.what;
    }
}

TEST_F(PointerNotifications, TheRecordCarriesTheTouch) {
    // The single move is past the drag threshold, so it yields both begin and drag. Its delta runs
    // from the press at (140, 160) to (160, 170), which is (20, 10).
    Play({{Ev::Down, 140, 160}, {Ev::Move, 160, 170}, {Ev::Up, 160, 170}});
    // Stops the test here, since reading records[3] from a shorter list would be out of bounds.
    ASSERT_GE(a->records.size(), 4u);
    // Refers into the vector, so no further touches may be played while it is in use: a new record
    // could move the storage.
    const PointerEventData& drag = a->records[3]; // enter, down, begin, drag
    EXPECT_EQ(log[3], "drag A");
    EXPECT_EQ(drag.pointerId, 0);
    EXPECT_EQ(drag.position, Vector2(160, 170));
    EXPECT_EQ(drag.delta, Vector2(20, 10));
    EXPECT_EQ(drag.pressPosition, Vector2(140, 160));
    EXPECT_TRUE(drag.dragging);
    EXPECT_EQ(drag.pointerPress, a->game_object);
}

TEST_F(PointerNotifications, DisabledHandlersAndRaycastersHearNothing) {
    a->SetEnabled(false);
    Play({{Ev::Down, 140, 160}, {Ev::Up, 140, 160}});
    EXPECT_TRUE(log.empty());
    // The handler is switched on again so that the second silence can only be due to the disabled
    // raycaster.
    a->SetEnabled(true);
    cam->GetComponent<PhysicsRaycaster>()->SetEnabled(false);
    Play({{Ev::Down, 140, 160}, {Ev::Up, 140, 160}});
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerNotifications, TheCameraDrawnLastIsAskedFirst) {
    // A second camera, drawn later, sees only layer 5 where a box stands behind A.
    Camera* top = Make<Camera>("Top", {0, 0, -50});
    top->orthographic = true;
    top->orthographic_size = 160;
    top->near_clip_plane = 0.1f;
    top->far_clip_plane = 200;
    // Same place and projection as the first camera, so a pixel means the same point for both;
    // only the depth and the mask differ.
    top->depth = 1;
    top->culling_mask = 1 << 5;
    top->game_object->AddComponent<PhysicsRaycaster>();
    // Takes layer 5 away from the first camera. Cover can then be reached through Top alone, so
    // hearing from it proves that Top was asked.
    cam->culling_mask = ~(1 << 5);
    // At z 20 it is farther from both cameras than A at z 0. Choosing the nearest collider over
    // all cameras would pick A, so the result shows that camera order comes before distance.
    BoxCollider* cover = Box("Cover", {-100, 0, 20}, {80, 80, 10}, 5);
    cover->game_object->AddComponent<PointerLog>()->log = &log;
    Step();
    Play({{Ev::Down, 140, 160}, {Ev::Up, 140, 160}});
    // A lies under the same pixel for the first camera and still hears nothing: the hit through
    // Top settles the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Cover", "down Cover", "up Cover", "click Cover", "exit Cover"}));
}
