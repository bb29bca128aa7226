// Gesture controls and the screen fade: the event sequences of drag, turn and pinch, what each
// consumes, and the fade's timing, clamp, callbacks, scene load and touch swallowing.
#include "engine/core/Files.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/UiTypes.h"
#include "ui/ZUIFade.h"
#include "ui/ZUIGesture.h"
#include "ui/ZUIMeshSprite.h"

#include <cmath>
#include <filesystem>

using namespace ui_test;
using engine::Vector2;
using T = ZUIInputType;

namespace {

// Parent of every control that Make builds. It keeps the id and the two floats of each event
// passed to it and drops the sender and the data, so the tests read a control's reports from this
// list.
class GestureSink : public ZUIControl {
    ENGINE_COMPONENT(GestureSink, ZUIControl)
public:
    std::vector<Event> events;
    void HandleEvent(ZUIControl*, int type, float w, float l, const std::any&) override { events.push_back({type, w, l}); }
};

// One touch record in short form, which Feed turns into a ZUIInput. The finger defaults to 0, so
// only sequences with several fingers have to name one.
struct Step {
    T type;
    float x, y;
    int finger = 0;
};

class Gestures : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sink = engine::GameObject::Create("Panel")->AddComponent<GestureSink>();
    }
    // The control sits at zero offset from the sink, so step coordinates read as offsets from its
    // centre. With the default 100 x 100 size, (40, 0) is inside, while (200, 200) and (300, 0)
    // are outside.
    template <class C> C* Make(Vector2 size = {100, 100}) {
        return MakeControl<C>(sink->transform, "Gesture", engine::Vector3(0), size);
    }
    // Returns one consumed flag per step, in step order. The gesture's state lives in the control,
    // so a test may split one sequence over several calls and look at the state in between.
    std::vector<bool> Feed(ZUIControl* c, const std::vector<Step>& steps) {
        std::vector<bool> out;
        for (const Step& s : steps) out.push_back(c->HandleInput({s.finger, s.type, Vector2(s.x, s.y)}));
        return out;
    }
    // Ids pile up in the sink until its list is cleared. In these tests 1 opens a gesture, 2
    // reports a change and 3 closes it.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Event& e : sink->events) ids.push_back(e.id);
        return ids;
    }
    GestureSink* sink = nullptr;
};

} // namespace

ENGINE_DEFINE_COMPONENT(GestureSink) {}

// With both thresholds at 5, the move to (3, 3) is consumed but posts nothing. The move to (8, 3)
// passes the x threshold and posts 1 and 2 together. The end at (200, 200) lies outside the
// control, yet it is consumed and posts 3, so a running drag closes wherever the finger lifts.
TEST_F(Gestures, MoveWaitsForItsThresholdThenReportsChanges) {
    auto* m = Make<ZUIMove>();
    m->minX = 5;
    m->minY = 5;
    auto consumed = Feed(m, {{T::Began, 0, 0}, {T::Moved, 3, 3}, {T::Moved, 8, 3}, {T::Moved, 10, 7},
                             {T::Stationary, 10, 7}, {T::Ended, 200, 200}});
    EXPECT_EQ(consumed, (std::vector<bool>{false, true, true, true, false, true}));
    // An ASSERT, because the lines below index into the list and a shorter one would be read past
    // its end.
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2, 2, 3}));
    // The first move reports the whole offset from the touch-down point.
    EXPECT_EQ(sink->events[1].w, 8);
    EXPECT_EQ(sink->events[1].l, 3);
    // Later moves report the change since the previous move, not since the touch-down: 10 - 8 = 2
    // and 7 - 3 = 4.
    EXPECT_EQ(sink->events[2].w, 2);
    EXPECT_EQ(sink->events[2].l, 4);
    EXPECT_EQ(m->fingerId, -1);
    EXPECT_FALSE(m->move);
}

TEST_F(Gestures, MoveCases) {
    // Events and consumed flags are listed apart because neither implies the other. In the first
    // row the move to (2, 2) is consumed without an event; in the row with a second touch, the new
    // Began posts 3 without being consumed.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> ids;
        std::vector<bool> consumed;
    } cases[] = {
        {"below the threshold a release posts nothing",
         {{T::Began, 0, 0}, {T::Moved, 2, 2}, {T::Ended, 2, 2}}, {}, {false, true, false}},
        {"threshold is strict", {{T::Began, 0, 0}, {T::Moved, 5, 5}}, {}, {false, true}},
        {"another finger is ignored",
         {{T::Began, 0, 0}, {T::Moved, 20, 0, 1}, {T::Ended, 20, 0, 1}}, {}, {false, false, false}},
        {"a move outside changes nothing",
         {{T::Began, 0, 0}, {T::Moved, 300, 0}, {T::Moved, 8, 0}}, {1, 2}, {false, false, true}},
        {"a new touch inside ends a drag first",
         {{T::Began, 0, 0}, {T::Moved, 20, 0}, {T::Began, 10, 10, 1}}, {1, 2, 3}, {false, true, false}},
        {"a cancelled touch is ignored", {{T::Began, 0, 0}, {T::Moved, 20, 0}, {T::Canceled, 20, 0}}, {1, 2},
         {false, true, false}},
        {"a touch beginning outside is not tracked", {{T::Began, 300, 0}, {T::Moved, 20, 0}}, {}, {false, false}},
    };
    for (const Case& c : cases) {
        // The sink outlives the rows, so its list is emptied for each one. The control is new each
        // time, so a drag that a row leaves open, as the cancelled touch does, can't leak into the
        // next.
        sink->events.clear();
        auto* m = Make<ZUIMove>();
        m->minX = m->minY = 5;
        EXPECT_EQ(Feed(m, c.steps), c.consumed) << c.name;
        EXPECT_EQ(Ids(), c.ids) << c.name;
        world.DestroyImmediate(m->game_object);
    }
}

// The first move crosses the positive x axis, from +0.1 to -0.1 radians. Since AngleOf counts from
// 0 up to a full turn, plain subtraction would give about 6.08 there; the control has to report
// the short way round, -0.2. The second move goes from -0.1 to -pi/2, a change of about -1.47.
TEST_F(Gestures, RotateReportsSignedTurnsAcrossTheAxis) {
    auto* r = Make<ZUIRotate>();
    r->minRotate = 0.05f;
    const float a = 0.1f;
    auto consumed = Feed(r, {{T::Began, 40 * std::cos(a), 40 * std::sin(a)},
                             {T::Moved, 40 * std::cos(-a), 40 * std::sin(-a)},
                             {T::Moved, 0, -40},
                             {T::Ended, 0, -40}});
    EXPECT_EQ(consumed, (std::vector<bool>{false, true, true, true}));
    ASSERT_EQ(Ids(), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_NEAR(sink->events[1].w, -0.2f, 1e-4f) << "a small turn clockwise, not one near 2pi";
    EXPECT_NEAR(sink->events[2].w, -(1.5707964f - 0.1f), 1e-4f);
    // Straight down is 3pi/2 and not -pi/2. The point (-40, 1) on the next line is about 0.025
    // short of pi, which is why that tolerance is 0.03.
    EXPECT_NEAR(r->AngleOf({0, -40}), 3 * 1.5707964f, 1e-5f);
    EXPECT_NEAR(r->AngleOf({-40, 1}), 3.1415927f, 0.03f);
}

// Moving from (40, 0) to (40, 4) turns by about 0.1, under the 0.5 threshold. Unlike ZUIMove, the
// control doesn't consume a move below its threshold.
TEST_F(Gestures, RotateBelowThresholdAndLiftedOutside) {
    auto* r = Make<ZUIRotate>();
    r->minRotate = 0.5f;
    EXPECT_EQ(Feed(r, {{T::Began, 40, 0}, {T::Moved, 40, 4}}), (std::vector<bool>{false, false}));
    EXPECT_TRUE(Ids().empty());
    // Turn, then lift outside: the gesture stays active until the next touch inside.
    Feed(r, {{T::Moved, 0, 40}, {T::Ended, 400, 400}});
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(r->rotate);
    // The Began of finger 2 does two things in one call: it posts the 3 still owed for the old
    // turn, then makes finger 2 the tracked one. It is not consumed, and no new turn is open until
    // that finger has moved far enough.
    EXPECT_FALSE(Feed(r, {{T::Began, 10, 0, 2}})[0]);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(r->rotate);
    EXPECT_EQ(r->fingerId, 2);
}

// The pinch opens only when the second finger lands, and the distance is measured then: from -10
// to 10 is 20. Had the lone finger's move to -12 been kept, it would be 22.
TEST_F(Gestures, ZoomNeedsTwoFingersAndReportsDistanceChanges) {
    auto* z = Make<ZUIZoom>();
    EXPECT_FALSE(Feed(z, {{T::Began, -10, 0, 0}})[0]);
    EXPECT_TRUE(Ids().empty());
    EXPECT_FALSE(Feed(z, {{T::Moved, -12, 0, 0}})[0]) << "one finger posts nothing";
    Feed(z, {{T::Began, 10, 0, 1}});
    EXPECT_EQ(Ids(), (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(z->distance, 20) << "the lone finger's move was not stored";
    EXPECT_EQ(Feed(z, {{T::Moved, -20, 0, 0}, {T::Moved, 20, 0, 1}, {T::Stationary, 20, 0, 1}}),
              (std::vector<bool>{true, true, false}));
    // The fingers move apart one at a time, from 20 to 40 overall, so the two change events must
    // add up to 20.
    float total = 0;
    for (const Event& e : sink->events)
        if (e.id == 2) total += e.w;
    EXPECT_FLOAT_EQ(total, 20);
    // Lifting either finger closes the pinch. The other finger's later release finds nothing open,
    // so it is neither consumed nor posted.
    EXPECT_TRUE(Feed(z, {{T::Ended, 20, 0, 1}})[0]);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(z->fingerIndex, 1) << "the emptied slot takes the next finger";
    EXPECT_FALSE(Feed(z, {{T::Ended, -20, 0, 0}})[0]) << "ends once";
    EXPECT_EQ(Ids().size(), 4u);
}

// Only two slots exist, so the third finger takes slot 0 from finger 0. That closes the first
// pinch and opens another at once, giving 1, 3, 1. The new distance runs from (10, 0) to (0, 30),
// the square root of 1000, about 31.6.
TEST_F(Gestures, ZoomThirdFingerRestartsThePinchAndResetEmpties) {
    auto* z = Make<ZUIZoom>();
    Feed(z, {{T::Began, -10, 0, 0}, {T::Began, 10, 0, 1}, {T::Began, 0, 30, 2}});
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(z->touchInfo[0].fingerId, 2);
    EXPECT_FLOAT_EQ(z->distance, std::sqrt(100.0f + 900.0f));
    z->Reset();
    EXPECT_EQ(z->touchInfo[0].fingerId, -1);
    EXPECT_EQ(z->touchInfo[1].fingerId, -1);
    EXPECT_EQ(z->fingerIndex, 0);
    EXPECT_FALSE(z->zoom);
}

// Fade --------------------------------------------------------------------------------------------

namespace {

class Fades : public UiTest {
protected:
    // The object is built dormant so that the sprite, the size and the auto-fade flag are all in
    // place before the fade is activated. Pass false to get a fade that stays idle until a test
    // starts it.
    ZUIFade* MakeFade(bool autoFade = true) {
        engine::GameObject* g = Dormant("Fade");
        g->AddComponent<ZUIMeshSprite>();
        auto* f = g->AddComponent<ZUIFade>();
        f->size = {480, 320};
        f->autoFadeInWhenStart = autoFade;
        g->SetActive(true);
        return f;
    }
    static float Alpha(ZUIFade* f) { return f->m_Sprite->alpha(); }
    void Ticks(int n, float dt) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

} // namespace

TEST_F(Fades, StartsOpaqueAndClearsJustAfterItsTime) {
    ZUIFade* f = MakeFade();
    EXPECT_EQ(f->transform->LocalScale(), engine::Vector3(480, 320, 1));
    // A tick of zero length lets the automatic fade start without using up any of its time, so the
    // alpha can be compared exactly with 1.
    world.Tick(0);
    EXPECT_EQ(f->state, ZUIFade::State::FadeIn);
    EXPECT_EQ(Alpha(f), 1);
    // The fade lasts 3 seconds: 30 ticks of 0.05 make 1.5 s and alpha 0.5, and 30 more bring it to
    // about 0. The state is checked only after two extra ticks, when the time is clearly past the
    // end despite float rounding.
    Ticks(30, 0.05f);
    EXPECT_NEAR(Alpha(f), 0.5f, 1e-4f);
    Ticks(30, 0.05f);
    EXPECT_NEAR(Alpha(f), 0, 1e-4f);
    Ticks(2, 0.05f);
    EXPECT_EQ(f->state, ZUIFade::State::Idle);
    EXPECT_EQ(Alpha(f), 0) << "keeps its end colour";
}

TEST_F(Fades, LongFramesAreClampedSoTheFadeTakesLonger) {
    struct Case { float dt; int frames; float alpha; bool idle; } cases[] = {
        {0.05f, 30, 0.5f, false},
        {0.1f, 30, 0.5f, false}, // 3 s of real time, 1.5 s of fade
        {0.3f, 30, 0.5f, false},
        {0.2f, 62, 0, true},
    };
    for (const Case& c : cases) {
        ZUIFade* f = MakeFade();
        Ticks(c.frames, c.dt);
        EXPECT_NEAR(Alpha(f), c.alpha, 1e-4f) << c.dt;
        EXPECT_EQ(f->state == ZUIFade::State::Idle, c.idle) << c.dt;
        world.DestroyImmediate(f->game_object);
    }
}

// The callback belongs to the scene change: without a scene name the fade reaches full opacity and
// goes idle, but calls nothing. Twelve ticks make 0.6 s, past the 0.5 s set here.
TEST_F(Fades, FadeOutWithoutSceneStaysOpaqueAndCallsNothing) {
    ZUIFade* f = MakeFade(false);
    int calls = 0;
    f->OnFadeOutCallback = [&] { ++calls; };
    f->fadeOutTime = 0.5f;
    f->FadeOut();
    EXPECT_EQ(Alpha(f), 0);
    Ticks(12, 0.05f);
    EXPECT_EQ(f->state, ZUIFade::State::Idle);
    EXPECT_EQ(Alpha(f), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(world.HasPendingSceneLoad());
    EXPECT_EQ(world.ActiveSceneName(), "");
}

TEST_F(Fades, FadeOutWithSceneCallsBackThenLoadsIt) {
    RegisterUiTypes();
    std::string root = testing_support::MakeTempDir("fade");
    std::filesystem::create_directories(root + "scenes");
    ASSERT_TRUE(engine::Files::WriteAllText(root + "scenes/Next.json", R"({"objects": []})"));
    engine::Paths::SetContentRoot(root);

    ZUIFade* f = MakeFade(false);
    std::vector<std::string> order;
    // Stores the scene that is active at the moment of the call. The empty name expected below
    // proves that the callback ran before the load took effect.
    f->OnFadeOutCallback = [&] { order.push_back("callback:" + world.ActiveSceneName()); };
    f->fadeOutTime = 0.1f;
    f->FadeOut("Next");
    Ticks(5, 0.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"callback:"}));
    EXPECT_EQ(world.ActiveSceneName(), "Next");
    // The content root is shared by the whole process, so it is put back for the tests that run
    // afterwards.
    engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
}

// After 1 s of the 3 s fade the alpha is about 0.67. FadeOut doesn't continue from there: it sets
// the time to 0 and the alpha to its own start, 0. FadeIn jumps back to 1 in the same way.
TEST_F(Fades, RestartingAFadeBeginsFromTheNewColour) {
    ZUIFade* f = MakeFade();
    Ticks(20, 0.05f);
    f->FadeOut("Elsewhere");
    EXPECT_EQ(f->state, ZUIFade::State::FadeOut);
    EXPECT_EQ(f->time, 0);
    EXPECT_EQ(Alpha(f), 0);
    EXPECT_EQ(f->fadeOutScene, "Elsewhere");
    f->FadeIn();
    EXPECT_EQ(Alpha(f), 1);
}

TEST_F(Fades, SwallowsTouchesOnlyWhileFading) {
    ZUIFade* f = MakeFade(false);
    EXPECT_FALSE(f->HandleInput(At(10, 10)));
    f->FadeIn();
    EXPECT_TRUE(f->HandleInput(At(10, 10)));
    EXPECT_TRUE(f->HandleInput(At(10, 10, T::Moved)));
    EXPECT_FALSE(f->HandleInput(At(1e7f, 0))) << "outside the overlay";
    // The fade is already running here, so the shorter time must apply to it as well. Four ticks
    // make 0.2 s, past the new 0.1 s, and the overlay lets touches through again.
    f->fadeInTime = 0.1f;
    Ticks(4, 0.05f);
    EXPECT_FALSE(f->HandleInput(At(10, 10)));
}
