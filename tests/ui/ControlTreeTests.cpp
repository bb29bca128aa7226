// The control tree: front-to-back descent, the hit test with its clips, events climbing to the
// control manager and reaching the game's handler methods by name, and the small controls.
#include "engine/core/Log.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIBlock.h"
#include "ui/ZUIEventRect.h"
#include "ui/ZUINeedUpdateBase.h"
#include "ui/ZUIRect.h"
#include "ui/ZUITextureManager.h"
#include "ui/ZUITool.h"

using namespace ui_test;
using engine::Vector2;
using engine::Vector3;

namespace {

// A control that consumes what hits it and remembers the order it was asked in.
class Probe : public ZUIControlImpl {
    ENGINE_COMPONENT(Probe, ZUIControlImpl)
public:
    // Owned by the test and shared by its probes, so that their names land in one list; null
    // records nothing.
    std::vector<std::string>* asked = nullptr;
    int hits = 0;
    // The name is recorded before any hit test, so a probe that is missed still shows up in the
    // order. Children are offered the input next, and one that consumes it returns early, so hits
    // counts just the touches this probe took itself.
    bool HandleInput(const ZUIInput& input) override {
        if (asked) asked->push_back(Name());
        if (ZUIControl::HandleInput(input)) return true;
        if (!PtInControl(input.position)) return false;
        ++hits;
        return true;
    }
};

// The game side: a screen script whose handler methods are called by name.
class ShopScreen : public engine::Component {
    ENGINE_COMPONENT(ShopScreen, engine::Component)
public:
    std::vector<ZUIEvent> calls;
    std::vector<std::string> resets;
    // The event is copied, so a test can inspect it after the dispatch has returned.
    void OnBuy(const ZUIEvent& e) { calls.push_back(e); }
    // Bound by name like the others but takes an int, so it can be found and still not be called
    // with an event.
    void OnCount(int) {}
    // Stands for game code that fails in the middle of an event; the exception must not get out
    // through HandleInput.
    void OnBroken(const ZUIEvent&) { throw std::runtime_error("price table missing"); }
    // Stores the object's name, which tells a test whose handler ran and how often.
    void OnReset() { resets.push_back(Name()); }
};

// Keeps the control and event type in order of arrival and drops the parameters. The control
// pointers are not owned.
struct Recorder : ZUIHandler {
    std::vector<std::pair<ZUIControl*, int>> events;
    void HandleEvent(ZUIControl* c, int type, float, float, const std::any&) override { events.push_back({c, type}); }
};

// Gives each test a root and the transform of its control manager. Controls parented to top are
// the first level of the tree, with positions in UI units from the centre of the screen.
class ControlTree : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = MakeRoot();
        top = root->ControlManager()->transform;
    }
    // A touch in UI units straight into the control tree.
    bool Touch(float x, float y, ZUIInputType type = ZUIInputType::Began) {
        // Enters at the control manager, past the root's pixel conversion, so the coordinates must
        // already be in units.
        return root->ControlManager()->HandleInput(At(x, y, type));
    }
    // A touch in screen pixels through the root (960 x 640: 2 pixels per unit).
    bool TouchPixels(float px, float py) { return root->HandleInput(At(px, py)); }

    ZUI* root = nullptr;
    engine::Transform* top = nullptr;
};

} // namespace

ENGINE_DEFINE_COMPONENT(Probe) {}
// Handlers are looked up by the strings bound here. Renaming one means changing invokeFunctionName
// in the tests as well, or the lookup ends in warnings.
ENGINE_DEFINE_COMPONENT(ShopScreen) {
    b.Method("OnBuy", &ShopScreen::OnBuy);
    b.Method("OnCount", &ShopScreen::OnCount);
    b.Method("OnBroken", &ShopScreen::OnBroken);
    // No control below names this method in invokeFunctionName; a control's Reset reaches it by
    // this name.
    b.Method("OnReset", &ShopScreen::OnReset);
}

TEST_F(ControlTree, RootCreatesItsThreeModules) {
    for (const char* name : {"ZUICamera", "ZUIControls", "ZUITexture"})
        EXPECT_NE(root->transform->Find(name), nullptr) << name;
    EXPECT_NE(root->transform->Find("ZUICamera")->game_object->GetComponent<engine::Camera>(), nullptr);
    EXPECT_NE(root->transform->Find("ZUIControls")->game_object->GetComponent<ZUIControlManager>(), nullptr);
    EXPECT_NE(root->transform->Find("ZUITexture")->game_object->GetComponent<ZUITextureManager>(), nullptr);
    // Asking again must return the same manager, not make another.
    EXPECT_EQ(root->ControlManager(), root->ControlManager());
}

TEST_F(ControlTree, TheSmallerZWinsAnOverlap) {
    // Back is created first, so child order alone would ask it first. Back spans x -50..50 and
    // Front -40..60: x 20 lies in both, x -45 in Back alone.
    auto* back = MakeControl<Probe>(top, "Back", {0, 0, 5}, {100, 100});
    auto* front = MakeControl<Probe>(top, "Front", {10, 0, -5}, {100, 100});
    EXPECT_TRUE(Touch(20, 0));
    EXPECT_EQ(front->hits, 1);
    EXPECT_EQ(back->hits, 0);
    // Outside the front one, the back one still takes it.
    EXPECT_TRUE(Touch(-45, 0));
    EXPECT_EQ(back->hits, 1);
}

TEST_F(ControlTree, TouchesInPixelsReachTheTreeInUnits) {
    auto* corner = MakeControl<Probe>(top, "Corner", {230, 150, 0}, {20, 20});
    // Pixel (955, 635) less the centre (480, 320), at 2 pixels a unit, is (237.5, 157.5), inside
    // the corner's 220..240 by 140..160. The centre pixel becomes (0, 0), where there is no
    // control.
    EXPECT_TRUE(TouchPixels(955, 635));
    EXPECT_FALSE(TouchPixels(480, 320));
    EXPECT_EQ(corner->hits, 1);
}

TEST_F(ControlTree, EqualDepthsAreTriedInChildOrder) {
    std::vector<std::string> asked;
    // All eight share one z, so sorting by depth has to be stable; a sort that reorders equals
    // would shuffle these names.
    for (const char* n : {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"}) {
        auto* p = MakeControl<Probe>(top, n, {0, 0, 1}, {10, 10});
        p->asked = &asked;
    }
    // Added last but closest, so only its depth can put it first in the list.
    auto* nearest = MakeControl<Probe>(top, "near", {0, 0, -1}, {10, 10});
    nearest->asked = &asked;
    // The point misses every 10 x 10 probe on purpose. A hit would end the descent and leave the
    // remaining names out.
    EXPECT_FALSE(Touch(300, 300));
    EXPECT_EQ(asked, (std::vector<std::string>{"near", "c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"}));
}

TEST_F(ControlTree, InactiveOrDisabledControlsAreSkippedWithTheirSubtree) {
    // The group is a plain control without a size, so whatever is consumed here was consumed by
    // Inner.
    auto* group = MakeControl<ZUIControl>(top, "Group");
    auto* inner = MakeControl<Probe>(group->transform, "Inner", {0, 0, 0}, {50, 50});
    group->game_object->SetActive(false);
    EXPECT_FALSE(Touch(0, 0));
    group->game_object->SetActive(true);
    // Disabling the component leaves both game objects active, and Inner itself stays enabled. It
    // still gets nothing, because input reaches it through the group.
    group->SetEnabled(false);
    EXPECT_FALSE(Touch(0, 0));
    group->SetEnabled(true);
    EXPECT_TRUE(Touch(0, 0));
    EXPECT_EQ(inner->hits, 1);
}

TEST_F(ControlTree, HitTestCases) {
    struct Case {
        const char* what;
        Vector2 size;
        Vector3 euler;
        Vector2 point;
        bool hit;
    };
    const Case cases[] = {
        {"inside", {100, 50}, {0, 0, 0}, {49, 24}, true},
        {"outside", {100, 50}, {0, 0, 0}, {51, 0}, false},
        {"size zero", {0, 0}, {0, 0, 0}, {0, 0}, false},
        {"zero width", {0, 50}, {0, 0, 0}, {0, 0}, false},
        // A 100 x 100 square turned 45 degrees: a diamond reaching 70.7 units along the axes.
        {"rotated, along an axis", {100, 100}, {0, 0, 45}, {65, 0}, true},
        {"rotated, bounding-box corner", {100, 100}, {0, 0, 45}, {45, 45}, false},
        {"rotated, inside the edge", {100, 100}, {0, 0, 45}, {34, 34}, true},
    };
    for (const Case& c : cases) {
        auto* ctl = MakeControl<ZUIControlImpl>(top, c.what, {0, 0, 0}, c.size);
        ctl->transform->SetLocalEulerAngles(c.euler);
        // Points are relative to the control's centre, so 100 x 50 reaches 50 and 25. The turned
        // square contains points with |x| + |y| up to 70.7: (65, 0) and (34, 34), which sums to
        // 68, are in, while (45, 45) with 90 is out although the bounding box contains it.
        EXPECT_EQ(ctl->PtInControl(c.point), c.hit) << c.what;
        world.Destroy(ctl->game_object);
    }
}

TEST_F(ControlTree, ShowAndHideClips) {
    // The size is set before activation, so the clip's rectangle is right from the start and no
    // tick is needed before the hit tests.
    auto make_clip = [&](const char* name, Vector3 pos, Vector2 size) {
        engine::GameObject* g = Dormant(name, root->transform);
        g->transform->SetLocalPosition(pos);
        g->AddComponent<ZUIRect>()->size = size;
        g->SetActive(true);
        return g;
    };
    // Covers x 275..325, whereas the control under test ends at x 50, so no point of the control
    // can be shown.
    engine::GameObject* show_far = make_clip("ShowFar", {300, 0, 0}, {50, 50});
    // Covers x 0..100, which leaves the right half of the control visible.
    engine::GameObject* show_right = make_clip("ShowRight", {50, 0, 0}, {100, 100});
    // Covers -10..10 both ways and so overlaps the shown part. At (5, 0) both clips contain the
    // point and the hide clip wins.
    engine::GameObject* hide_mid = make_clip("HideMid", {0, 0, 0}, {20, 20});
    // Has no ZUIRect. Such an object must count as no clip in either role, not as one that hides
    // everything.
    engine::GameObject* no_rect = Dormant("NoRect", root->transform);
    no_rect->SetActive(true);

    struct Case {
        const char* what;
        engine::GameObject* show;
        engine::GameObject* hide;
        Vector2 point;
        bool hit;
    };
    const Case cases[] = {
        {"no clips", nullptr, nullptr, {-40, 0}, true},
        {"show clip that misses the control", show_far, nullptr, {0, 0}, false},
        {"inside the show clip", show_right, nullptr, {20, 0}, true},
        {"outside the show clip", show_right, nullptr, {-20, 0}, false},
        {"inside the hide clip", nullptr, hide_mid, {5, 5}, false},
        {"outside the hide clip", nullptr, hide_mid, {30, 0}, true},
        {"both: in the shown part, clear of the hole", show_right, hide_mid, {30, 0}, true},
        {"both: in the hole", show_right, hide_mid, {5, 0}, false},
        {"clip object without a rectangle", no_rect, no_rect, {0, 0}, true},
    };
    for (const Case& c : cases) {
        auto* ctl = MakeControl<ZUIControlImpl>(top, c.what, {0, 0, 0}, {100, 40});
        // Both clips are assigned in every case, and null leaves that side unrestricted.
        ctl->m_showClipObj = c.show;
        ctl->m_hideClipObj = c.hide;
        EXPECT_EQ(ctl->PtInControl(c.point), c.hit) << c.what;
        world.Destroy(ctl->game_object);
    }
}

TEST(PointInPolygon, EvenOddCases) {
    // The corners go round the outline in order, as the even-odd test needs: it counts how often a
    // ray from the point crosses the edges, an odd count meaning inside.
    const std::vector<Vector3> square = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
    // All corners lie on y 0, so the outline encloses no area and even a point on it counts as
    // outside.
    const std::vector<Vector3> flat = {{-1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
    struct { const std::vector<Vector3>* poly; Vector2 p; bool inside; } cases[] = {
        {&square, {0, 0}, true}, {&square, {0.99f, -0.99f}, true}, {&square, {2, 0}, false},
        {&square, {0, -2}, false}, {&square, {0, 2}, false}, {&flat, {0, 0}, false},
    };
    for (auto& c : cases) EXPECT_EQ(ZUIControlImpl::PointInPolygon(*c.poly, c.p), c.inside) << c.p.x << "," << c.p.y;
    // An empty outline contains nothing and must not be indexed.
    EXPECT_FALSE(ZUIControlImpl::PointInPolygon({}, {0, 0}));
}

TEST_F(ControlTree, EventsClimbToTheManagerUnchanged) {
    Recorder rec;
    root->SetHandler(&rec);
    // Page adds no handling of its own. The event passes through it, and the recorder must still
    // see Area as the sender.
    auto* page = MakeControl<ZUIControl>(top, "Page");
    auto* area = MakeControl<ZUIEventRect>(page->transform, "Area", {0, 0, 0}, {100, 100});
    EXPECT_TRUE(Touch(0, 0));
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].first, area);
    EXPECT_EQ(rec.events[0].second, ZUIEventRect::CommandBegin);
}

TEST_F(ControlTree, APostWithoutAParentControlIsDropped) {
    Recorder rec;
    root->SetHandler(&rec);
    // An object without a control, placed between the tree and the orphan. The manager sits one
    // level further up, yet the event is dropped: the climb does not skip over a parent that has
    // no control.
    engine::GameObject* plain = Dormant("Plain", top);
    plain->SetActive(true);
    auto* orphan = MakeControl<ZUIEventRect>(plain->transform, "Orphan", {0, 0, 0}, {10, 10});
    // Posted directly, so the result does not depend on whether a touch could reach the orphan.
    orphan->PostEvent(orphan, 1, 0, 0, {});
    auto* loose = MakeControl<ZUIEventRect>(nullptr, "Loose", {0, 0, 0}, {10, 10});
    loose->PostEvent(loose, 1, 0, 0, {});
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(ControlTree, AHandlerThatDiedDropsTheEvents) {
    auto* target = engine::GameObject::Create("Screen")->AddComponent<ShopScreen>();
    engine::GameObject* h = Dormant("Handler");
    h->AddComponent<ZUIEventHandler>()->targets = {root};
    h->SetActive(true);
    auto* area = MakeControl<ZUIEventRect>(top, "Area", {0, 0, 0}, {100, 100});
    area->invokeOnEvent = true;
    area->invokeObject = target->game_object;
    area->componentName = "ShopScreen";
    area->invokeFunctionName = "OnBuy";
    // The handler goes while the root is still in use and the area is still wired to a living
    // target. The touch below must be consumed as usual, with the event ending at the root.
    world.Destroy(h);
    EXPECT_TRUE(Touch(0, 0));
    EXPECT_TRUE(target->calls.empty());
}

// Wires the whole route: the area posts, the event climbs to the root, the ZUIEventHandler
// listening to that root receives it, and the control's invokeObject, componentName and
// invokeFunctionName select the method on the screen.
class ByName : public ControlTree {
protected:
    void SetUp() override {
        ControlTree::SetUp();
        screen = engine::GameObject::Create("ShopUI")->AddComponent<ShopScreen>();
        engine::GameObject* h = Dormant("EventHandler");
        // The null entry must be passed over without losing the root listed before it. The list is
        // filled before activation, so the handler finds it complete when it starts.
        h->AddComponent<ZUIEventHandler>()->targets = {root, nullptr};
        h->SetActive(true);
        area = MakeControl<ZUIEventRect>(top, "BuyArea", {0, 0, 0}, {100, 100});
        area->invokeOnEvent = true;
        area->invokeObject = screen->game_object;
        area->componentName = "ShopScreen";
        area->invokeFunctionName = "OnBuy";
    }
    ShopScreen* screen = nullptr;
    ZUIEventRect* area = nullptr;
};

TEST_F(ByName, AnEventReachesItsHandlerMethod) {
    EXPECT_TRUE(Touch(10, 20));
    ASSERT_EQ(screen->calls.size(), 1u);
    const ZUIEvent& e = screen->calls[0];
    EXPECT_EQ(e.control, area);
    EXPECT_EQ(e.eventType, ZUIEventRect::CommandBegin);
    // A begin has no movement to report, so wparam is 0; for moves it carries the x difference.
    EXPECT_EQ(e.wparam, 0);
    // The pointer form of any_cast yields null for another type instead of throwing, so the
    // assertion below can report it.
    const ZUIInput* in = std::any_cast<ZUIInput>(&e.data);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->position, Vector2(10, 20));
}

TEST_F(ByName, FailuresAreWarningsAndInputGoesOn) {
    struct Case {
        const char* what;
        std::string component, method;
        // The number of warnings one touch must log; second is the exact text of the second one,
        // which names the method even when it was the component that was missing.
        int warnings;
        std::string second;
    };
    const Case cases[] = {
        {"missing method", "ShopScreen", "OnSell", 2, "functionName:OnSell"},
        {"method of another shape", "ShopScreen", "OnCount", 2, "functionName:OnCount"},
        {"method that fails", "ShopScreen", "OnBroken", 2, "functionName:OnBroken"},
        {"missing component", "BankScreen", "OnBuy", 2, "functionName:OnBuy"},
    };
    for (const Case& c : cases) {
        area->componentName = c.component;
        area->invokeFunctionName = c.method;
        // A new capture for each case, so counts and line indexes start from zero.
        engine::LogCapture log;
        EXPECT_TRUE(Touch(0, 0)) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << c.what;
        if (!c.second.empty()) {
            // Guards the access to Lines()[1] below, which needs two lines.
            ASSERT_GE(log.Lines().size(), 2u) << c.what;
            EXPECT_EQ(log.Lines()[1].text, c.second) << c.what;
        }
    }
    EXPECT_TRUE(screen->calls.empty());
    // Nothing broke: the right name works again.
    area->componentName = "ShopScreen";
    // Both names are put back, because the last case left a component that does not exist.
    area->invokeFunctionName = "OnBuy";
    EXPECT_TRUE(Touch(0, 0));
    EXPECT_EQ(screen->calls.size(), 1u);
}

TEST_F(ByName, ControlsThatDoNotInvokeAreSilent) {
    // The names stay valid, so this flag alone decides that the method is not called. The touch is
    // still consumed, since taking input and invoking a method are separate.
    area->invokeOnEvent = false;
    engine::LogCapture log;
    EXPECT_TRUE(Touch(0, 0));
    EXPECT_TRUE(screen->calls.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(ControlTree, ResetRunsDepthFirstChildrenBeforeTheirParent) {
    std::vector<std::string> order;
    auto* a = MakeControl<ZUIControl>(top, "A");
    auto* a1 = MakeControl<ZUIControl>(a->transform, "A1");
    auto* b = MakeControl<ZUIControl>(top, "B");
    auto* hidden = MakeControl<ZUIControl>(top, "Hidden");
    for (ZUIControl* c : {static_cast<ZUIControl*>(a), a1, b, hidden}) c->game_object->AddComponent<ShopScreen>();
    // Deactivated after its ShopScreen is attached, so an empty resets list means the reset passed
    // it by and not that it had no handler.
    hidden->game_object->SetActive(false);
    root->ControlManager()->Reset();
    // Collects what the handlers recorded. The comparison below fails if one of the three was
    // missed or reset twice.
    for (ZUIControl* c : {static_cast<ZUIControl*>(a1), a, b})
        for (auto& n : c->GetComponent<ShopScreen>()->resets) order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"A1", "A", "B"}));
    EXPECT_TRUE(hidden->GetComponent<ShopScreen>()->resets.empty());
}

TEST_F(ControlTree, ManagerPutsTheTreeOnTheRootsLayer) {
    engine::GameObject* pre = Dormant("Prebuilt");
    engine::GameObject* child = Dormant("Child", pre->transform);
    engine::GameObject* grandchild = Dormant("Grandchild", child->transform);
    // The layer goes to everything below the given object, at any depth shown here, but not to the
    // object itself: pre stays on 0 while child and grandchild move to 12.
    ZUIControlManager::SetControlsLayer(pre, 12);
    EXPECT_EQ(pre->Layer(), 0);
    EXPECT_EQ(child->Layer(), 12);
    EXPECT_EQ(grandchild->Layer(), 12);
}

TEST_F(ControlTree, BlockSwallowsItsAreaAfterItsChildren) {
    // The block reaches 50 units each way and the child 5, so (40, 40) hits the block alone and
    // (80, 0) neither.
    auto* block = MakeControl<ZUIBlock>(top, "Block", {0, 0, 0}, {100, 100});
    auto* child = MakeControl<Probe>(block->transform, "Child", {0, 0, 0}, {10, 10});
    struct Case { bool enabled; Vector2 p; ZUIInputType type; bool consumed; int child_hits; };
    const Case cases[] = {
        {true, {0, 0}, ZUIInputType::Began, true, 1},     // the child first
        {true, {40, 40}, ZUIInputType::Moved, true, 0},   // a move that began elsewhere
        {true, {80, 0}, ZUIInputType::Began, false, 0},   // outside
        {false, {40, 40}, ZUIInputType::Began, false, 0},
        {false, {0, 0}, ZUIInputType::Began, true, 1},    // children still get theirs
    };
    for (const Case& c : cases) {
        // This is the block's own switch, not SetEnabled: it stops the swallowing, but the
        // component stays enabled and keeps passing input to its children.
        block->m_bEnable = c.enabled;
        // One child serves all the cases, so its count starts again for each.
        child->hits = 0;
        EXPECT_EQ(Touch(c.p.x, c.p.y, c.type), c.consumed) << c.p.x << "," << c.p.y << " enabled " << c.enabled;
        EXPECT_EQ(child->hits, c.child_hits);
    }
}

TEST_F(ControlTree, TouchAreaReportsBeginMoveAndEnd) {
    Recorder rec;
    root->SetHandler(&rec);
    auto* area = MakeControl<ZUIEventRect>(top, "Area", {0, 0, 0}, {100, 100});
    std::vector<std::tuple<int, float, float>> callbacks;
    // The callback sees the same events as the root's handler. It is used here to check the two
    // movement values, which Recorder drops.
    area->on_touch_event = [&](ZUIControl*, int type, float w, float l, const std::any&) { callbacks.push_back({type, w, l}); };

    // A finger that begins outside and crosses the area: moves only, never consumed.
    EXPECT_FALSE(Touch(-200, 0, ZUIInputType::Began));
    EXPECT_FALSE(Touch(-10, 0, ZUIInputType::Moved));
    EXPECT_FALSE(Touch(20, 5, ZUIInputType::Moved));
    EXPECT_FALSE(Touch(20, 5, ZUIInputType::Ended));
    // Four touches but three events: the begin outside the area is not reported, and the two moves
    // and the end are.
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[0].second, ZUIEventRect::CommandMove);
    EXPECT_EQ(rec.events[2].second, ZUIEventRect::CommandEnd);
    // A move reports the difference from the previous position: from (-10, 0) to (20, 5) is (30,
    // 5).
    EXPECT_EQ(callbacks[1], std::make_tuple(ZUIEventRect::CommandMove, 30.0f, 5.0f));

    rec.events.clear();
    callbacks.clear();
    // A begin inside is consumed and its finger id remembered; the moves and the cancel that
    // follow are reported but not consumed.
    EXPECT_TRUE(root->ControlManager()->HandleInput(At(10, 10, ZUIInputType::Began, 4)));
    EXPECT_EQ(area->fingerId, 4);
    EXPECT_FALSE(root->ControlManager()->HandleInput(At(15, 12, ZUIInputType::Moved, 4)));
    // From (10, 10) to (15, 12) gives (5, 2).
    EXPECT_EQ(callbacks.back(), std::make_tuple(ZUIEventRect::CommandMove, 5.0f, 2.0f));
    EXPECT_FALSE(root->ControlManager()->HandleInput(At(15, 12, ZUIInputType::Canceled, 4)));
    // A cancelled touch ends like a lifted one: the id returns to -1 for no finger, the position
    // to zero, and CommandEnd is sent.
    EXPECT_EQ(area->fingerId, -1);
    EXPECT_EQ(area->position, Vector2(0, 0));
    EXPECT_EQ(rec.events.back().second, ZUIEventRect::CommandEnd);
}

TEST(TouchAreaGrowth, LargeScreensGetLargerAreas) {
    struct { float w, h; Vector2 grown; } cases[] = {
        {2048, 1536, {132, 114}}, {1280, 720, {260, 90}}, {800, 480, {100, 50}}, {960, 540, {100, 0}},
        {960, 640, {100, 50}}, {2560, 1600, {260, 130}},
    };
    // For 1280 x 720 the numbers match half of the excess over 960 x 640: 320 / 2 = 160 and 80 / 2
    // = 40 turn 100 x 50 into 260 x 90.
    for (auto& c : cases) EXPECT_EQ(ZUIEventRect::GrownSize({100, 50}, c.w, c.h), c.grown) << c.w << "x" << c.h;
    // The area grows once, when its object is created.
    engine::World world;
    // Must come before MakeControl, because the area reads the screen size when it is created.
    engine::Screen::SetSize(1280, 720);
    auto* area = MakeControl<ZUIEventRect>(nullptr, "Area", {0, 0, 0}, {100, 50});
    EXPECT_EQ(area->size, Vector2(260, 90));
}

TEST_F(ControlTree, NeedUpdateFlag) {
    auto* w = engine::GameObject::Create("Widget")->AddComponent<ZUINeedUpdateBase>();
    // A new widget starts out needing an update, so its first one happens without anybody asking.
    EXPECT_TRUE(w->NeedUpdate());
    w->SetNeedUpdate(false);
    EXPECT_FALSE(w->NeedUpdate());
    // The flag is still false here, so the true that follows comes from updateForever alone.
    w->updateForever = true;
    EXPECT_TRUE(w->NeedUpdate());
    w->SetNeedUpdate(false);
    EXPECT_TRUE(w->NeedUpdate()) << "written false while updating forever reads true";
}

TEST_F(ControlTree, TwoRootsDrawInDepthOrderEachOnItsLayer) {
    // The dialog gets layer 9 and depth 1. The first root is on layer 8 with the smaller depth, so
    // its camera comes first and the dialog is drawn over it.
    ZUI* dialog = MakeRoot("Dialog", 9, 1);
    auto cams = engine::Camera::AllCameras();
    ASSERT_EQ(cams.size(), 2u);
    EXPECT_EQ(cams[0], root->Camera()->GetComponent<engine::Camera>());
    EXPECT_EQ(cams[1], dialog->Camera()->GetComponent<engine::Camera>());
    // Each camera must leave out the other root's layer, or the controls of one root would be
    // drawn by both.
    EXPECT_TRUE(cams[0]->DrawsLayer(8));
    EXPECT_FALSE(cams[0]->DrawsLayer(9));
    EXPECT_TRUE(cams[1]->DrawsLayer(9));
    EXPECT_FALSE(cams[1]->DrawsLayer(8));
}
