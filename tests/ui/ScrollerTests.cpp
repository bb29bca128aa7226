// Scrollers: page choice at release, the rubber band and borders of a drag, coasting and
// spring-back, the extended scroller's page bookkeeping and inertia switch, and the end of a
// captured drag when its touch is cancelled or input is held.
#include "services/CorvaneGlobalUI.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIScroller.h"

using namespace ui_test;
using engine::Vector2;
using engine::Vector3;
using T = ZUIInputType;

namespace {

// Parent of the scroller under test, keeping each event with its two values. For CommandMove these
// are the content's x and y.
class ScrollSink : public ZUIControl {
    ENGINE_COMPONENT(ScrollSink, ZUIControl)
public:
    std::vector<Event> events;
    void HandleEvent(ZUIControl*, int type, float w, float l, const std::any&) override { events.push_back({type, w, l}); }
    int Count(int id) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.id == id; }));
    }
};

// Sits on the content object and records the scroll notices that arrive there, separately from the
// events posted to the sink.
class Notices : public engine::Component {
    ENGINE_COMPONENT(Notices, engine::Component)
public:
    std::vector<std::string> got;
    void OnScrollBegin() { got.push_back("begin"); }
    void OnScrollMove() { got.push_back("move"); }
    void OnScrollEnd() { got.push_back("end"); }
};

ENGINE_DEFINE_COMPONENT(ScrollSink) {}
// Registers the handlers under their names, so that they can be called by name without the
// scroller knowing this type.
ENGINE_DEFINE_COMPONENT(Notices) {
    b.Method("OnScrollBegin", &Notices::OnScrollBegin);
    b.Method("OnScrollMove", &Notices::OnScrollMove);
    b.Method("OnScrollEnd", &Notices::OnScrollEnd);
}

class Scrollers : public UiTest {
protected:
    // Builds a scroller under a new sink with a free range of 0 to 100 and hard borders at -50 and
    // 150 in x. The content is placed and assigned before activation because the scroller takes
    // its starting position from it. The content is no child of the scroller, so switching off the
    // sink does not switch it off. sink, content and notices refer to the latest call.
    template <class S> S* Make(float contentX = 0) {
        sink = engine::GameObject::Create("Sink")->AddComponent<ScrollSink>();
        engine::GameObject* g = Dormant("Scroller", sink->transform);
        S* s = g->AddComponent<S>();
        s->size = {400, 200};
        content = engine::GameObject::Create("Content");
        // The z of 5 lets the drag test check that scrolling leaves depth alone.
        content->transform->SetLocalPosition({contentX, 0, 5});
        notices = content->AddComponent<Notices>();
        s->scrollObject = content;
        s->rangeXMin = 0, s->rangeXMax = 100, s->rangeYMin = 0, s->rangeYMax = 0;
        s->borderXMin = -50, s->borderXMax = 150, s->borderYMin = -50, s->borderYMax = 50;
        g->SetActive(true);
        world.Tick(dt);
        return s;
    }
    static bool Feed(ZUIScrollerBase* s, T type, float x, float y = 0, int finger = 0) {
        return s->HandleInput(At(x, y, type, finger));
    }
    // Ticks until the scroller stops or the frames run out, about 33 seconds at the default. It
    // checks nothing itself, so callers must test the outcome.
    void Settle(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && scroller()->scroll; ++i) world.Tick(dt);
    }
    // Make returns differing scroller types, so the current one is found again as the sink's first
    // child, through the common base.
    ZUIScrollerBase* scroller() { return sink->transform->GetChild(0)->game_object->GetComponent<ZUIScrollerBase>(); }

    static constexpr float dt = 1.0f / 60;
    ScrollSink* sink = nullptr;
    engine::GameObject* content = nullptr;
    Notices* notices = nullptr;
};

} // namespace

// Sets position and speed directly and calls StartScroll as a release would. At 220 the nearest
// page is 200; a speed of 60 moves one page on, -60 one page back, and 40 is too slow to count.
// Halfway, at 250, the lower page wins, and the first and last pages hold against a flick
// outwards.
TEST_F(Scrollers, PageChoiceByPositionAndSpeed) {
    auto* s = Make<ZUIScroller>();
    s->pageX = {0, 100, 200, 300};
    struct Case {
        float x, speed, target;
    };
    for (Case c : {Case{220, 60, 300}, Case{220, 40, 200}, Case{220, -60, 100}, Case{250, 0, 200},
                   Case{300, 80, 300}, Case{0, -80, 0}}) {
        s->position = {c.x, 0};
        s->moveSpeed = {c.speed, 0};
        s->StartScroll();
        EXPECT_FLOAT_EQ(s->pagePositionX, c.target) << "at " << c.x << " speed " << c.speed;
        EXPECT_TRUE(s->scroll);
        // The position last reported must match the current one at the start.
        EXPECT_EQ(s->eventPosition, s->position);
    }
}

// The pages run towards negative x, so scroll_flip_x turns a leftward speed into a step to the
// next index. A flick counts when the nearest page is still cur_page: at -470 the nearest is
// already page 1 while cur_page is 0, so the target is page 1 and not page 2. Ending on the page
// it started from counts as a click.
TEST_F(Scrollers, ExtendedPageChoiceFlipsAndDetectsClicks) {
    auto* s = Make<ZUIScrollerEx>();
    s->pageX = {0, -480, -960};
    s->scroll_flip_x = true;
    // Not reset between cases, so the clicks column holds running totals: 0, 1, 1, 2.
    int clicks = 0;
    s->OnScrollClick = [&] { ++clicks; };
    struct Case {
        const char* what;
        int curPage;
        float x, speed;
        float target;
        int page, clicks;
        bool isClick;
    };
    const Case cases[] = {
        {"flick left, negated, one page on", 0, 0, -300, -480, 1, 0, false},
        {"tap keeps the page", 0, 0, 0, 0, 0, 1, true},
        {"flick from a page that is not current: nearest only", 0, -470, -300, -480, 1, 1, false},
        {"flick at the last page stays: a click", 2, -960, -300, -960, 2, 2, true},
    };
    for (const Case& c : cases) {
        s->cur_page = c.curPage;
        s->position = {c.x, 0};
        s->moveSpeed = {c.speed, 0};
        s->StartScroll();
        EXPECT_FLOAT_EQ(s->pagePositionX, c.target) << c.what;
        EXPECT_EQ(s->cur_page, c.page) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(s->is_click, c.isClick) << c.what;
    }
}

// Content starts at 90 and follows the finger from its touch-down, so 10 units reach the range's
// end at 100. The next 20 move it fully to 120, but from there 20 more add just 5. A further 140
// stop at the border, 150.
TEST_F(Scrollers, DragIsDampedPastTheRangeAndHeldAtTheBorder) {
    auto* s = Make<ZUIScroller>(90);
    EXPECT_EQ(s->position, Vector2(90, 0)) << "starts where the content is";
    EXPECT_FALSE(Feed(s, T::Began, 0));
    EXPECT_FALSE(Feed(s, T::Moved, 2)) << "below the threshold";
    EXPECT_FALSE(s->move);
    struct Step {
        float fingerX, wantX;
    };
    for (Step st : {Step{10, 100}, Step{30, 120}, Step{50, 125}, Step{190, 150}}) {
        Feed(s, T::Moved, st.fingerX);
        EXPECT_NEAR(s->position.x, st.wantX, 1e-4) << "finger at " << st.fingerX;
        EXPECT_NEAR(content->transform->LocalPosition().x, st.wantX, 1e-4);
        EXPECT_EQ(content->transform->LocalPosition().z, 5);
    }
    // Begin is posted once per drag, however many moves follow.
    EXPECT_EQ(sink->Count(ZUIScroller::CommandBegin), 1);
    EXPECT_EQ(sink->events.back(), (Event{ZUIScroller::CommandMove, 150, 0}));
    EXPECT_FALSE(Feed(s, T::Moved, 0, 0, 3)) << "another finger is ignored";
    EXPECT_TRUE(Feed(s, T::Ended, 190)) << "a drag's release is consumed";
    EXPECT_EQ(s->fingerId, -1);
    EXPECT_TRUE(s->scroll);
    // The release left the content at 150, outside the range, so settling has to bring it back to
    // 100.
    Settle();
    EXPECT_FLOAT_EQ(s->position.x, 100) << "sprung back to the range";
    EXPECT_EQ(sink->events.back().id, ZUIScroller::CommandEnd);
    EXPECT_EQ(content->transform->LocalPosition().x, 100);
}

// Without a drag there is no begin event, but the release still starts the settling, which reports
// the position once and then the end. Position 10 is inside the range and there are no pages, so
// the content stays put.
TEST_F(Scrollers, TapIsNotConsumedAndStillSettles) {
    auto* s = Make<ZUIScroller>(10);
    Feed(s, T::Began, 0);
    EXPECT_FALSE(Feed(s, T::Ended, 0));
    Settle();
    EXPECT_EQ(sink->events, (std::vector<Event>{{ZUIScroller::CommandMove, 10, 0}, {ZUIScroller::CommandEnd, 0, 0}}));
    EXPECT_FALSE(Feed(s, T::Began, 500)) << "outside the area";
    EXPECT_EQ(s->fingerId, -1);
}

TEST_F(Scrollers, CoastingDecaysAndSpringBackSettles) {
    auto* s = Make<ZUIScroller>(50);
    // Range and border are moved far out, so that neither the spring nor the clamp disturbs the
    // pure decay.
    s->borderXMin = -1e6f, s->borderXMax = 1e6f, s->rangeXMax = 1e6f;
    s->moveSpeed = {1000, 0};
    s->scroll = true;
    s->UpdateScroll(dt);
    EXPECT_NEAR(s->moveSpeed.x, 950, 1e-3) << "5 % per frame at 60 frames a second";
    // The speed decays before it is applied, so the first frame moves 950 / 60 = 15.83 units and
    // not 1000 / 60.
    EXPECT_NEAR(s->position.x, 50 + 950 * dt, 1e-3);
    Settle();
    EXPECT_EQ(s->moveSpeed.x, 0);
    EXPECT_FALSE(s->scroll);

    // Below the range: 1.5 of the gap per second until within half a unit.
    s->position = {-40, 0};
    s->moveSpeed = {0, 0};
    s->scroll = true;
    s->UpdateScroll(dt);
    // A gap of 40 closes by 40 * 1.5 / 60 = 1 in the first frame, to -39.
    EXPECT_NEAR(s->position.x, -40 + 40 * 1.5f * dt, 1e-4);
    Settle();
    EXPECT_FLOAT_EQ(s->position.x, 0);
    EXPECT_EQ(sink->events.back().id, ZUIScroller::CommandEnd);
}

// The first part glides to the nearest page: from 40.7 the first frame covers 40.7 * 20 / 60 =
// 13.57 units. The second removes the pages and the inertia, so the release stops the content
// where it is.
TEST_F(Scrollers, PagesGlideAndContentEndsOnWholeUnits) {
    auto* s = Make<ZUIScrollerEx>();
    s->pageX = {0, 100};
    s->position = {40.7f, 0};
    s->moveSpeed = {0, 0};
    s->StartScroll();
    s->UpdateScroll(dt);
    EXPECT_NEAR(s->position.x, 40.7f - 40.7f * 20 * dt, 1e-3) << "glide factor 20";
    Settle();
    EXPECT_FLOAT_EQ(s->position.x, 0);
    EXPECT_EQ(notices->got.back(), "end");

    s->pageX.clear();
    s->rangeXMax = 1000;
    s->borderXMax = 1000;
    s->is_inertance = false;
    // Both logs still hold the glide's begin, move and end entries, which would spoil the checks
    // on the drag.
    sink->events.clear();
    notices->got.clear();
    Feed(s, T::Began, 0);
    Feed(s, T::Moved, 10.6f);
    Feed(s, T::Moved, 33.3f);
    EXPECT_TRUE(Feed(s, T::Ended, 33.3f));
    // With is_inertance off, a release inside the range starts no settling, so no end event
    // follows on the next tick either.
    EXPECT_FALSE(s->scroll);
    EXPECT_EQ(content->transform->LocalPosition().x, 33) << "cut to whole units";
    EXPECT_NEAR(s->position.x, 33.3f, 1e-4) << "the position keeps its fraction";
    world.Tick(dt);
    EXPECT_EQ(sink->Count(ZUIScroller::CommandEnd), 0);
    EXPECT_EQ(notices->got.front(), "begin");
}

TEST_F(Scrollers, ExtendedPermissionAndWaitingForTheSettle) {
    auto* s = Make<ZUIScrollerEx>();
    bool allowed = false;
    // Captures allowed by reference, so the later change takes effect without setting the callback
    // again. A refusal leaves the finger uncaptured.
    s->OnScrollerEnabel = [&] { return allowed; };
    EXPECT_FALSE(Feed(s, T::Began, 0));
    EXPECT_EQ(s->fingerId, -1);
    allowed = true;
    EXPECT_TRUE(Feed(s, T::Began, 0)) << "the extended scroller takes the touch-down";
    Feed(s, T::Ended, 0);
    s->wait_scroll = true;
    // Below the range, so StartScroll has a gap to close and the scroller is still busy when the
    // next touch arrives.
    s->position = {-30, 0};
    s->StartScroll();
    EXPECT_FALSE(Feed(s, T::Began, 0)) << "still settling";
    s->wait_scroll = false;
    EXPECT_TRUE(Feed(s, T::Began, 0));
    EXPECT_FALSE(s->scroll) << "a new touch stops the settling";
}

// Starts at the range's upper end, so the drag of 20 leaves the content outside it. Unless the
// capture is dropped, the spring back to 100 could not run.
TEST_F(Scrollers, CapturedDragEndsOnCancelOrInputHold) {
    struct Case {
        const char* what;
        bool hold;
    };
    for (Case c : {Case{"cancelled touch", false}, Case{"input hold", true}}) {
        auto* s = Make<ZUIScroller>(100);
        Feed(s, T::Began, 0);
        Feed(s, T::Moved, 20);
        ASSERT_TRUE(s->move) << c.what;
        if (c.hold) {
            // The hold acts through the tick, with no touch event reaching the scroller. It is
            // global, so it is lifted again before settling and before any later test.
            CorvaneGlobalUI::Instance()->SetLimit(true);
            world.Tick(dt);
            CorvaneGlobalUI::Instance()->SetLimit(false);
        } else {
            EXPECT_TRUE(Feed(s, T::Canceled, 20)) << c.what;
        }
        EXPECT_EQ(s->fingerId, -1) << c.what;
        EXPECT_FALSE(s->touch) << c.what;
        EXPECT_FALSE(s->move) << c.what;
        Settle();
        EXPECT_FLOAT_EQ(s->position.x, 100) << c.what << ": springs back instead of staying captured";
        EXPECT_EQ(sink->events.back().id, ZUIScroller::CommandEnd) << c.what;
        EXPECT_FALSE(Feed(s, T::Moved, 60)) << c.what << ": later moves of that finger are ignored";
        EXPECT_FLOAT_EQ(s->position.x, 100) << c.what;
        sink->game_object->SetActive(false);
        // The content needs its own switch, as it is not below the sink.
        content->SetActive(false);
    }
}
