// Layout adapters on screens of other sizes than 960 x 640: anchors, edge shifts, large-screen
// scaling, background stretch, the clip camera setter and the pointer relay.
#include "engine/render/Camera.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUILayoutAdapters.h"
#include "ui/ZUIRect.h"

using namespace ui_test;
using engine::Vector3;

namespace {
// Shares its name with engine::Screen, so the engine's class is written with its namespace below.
struct Screen {
    int w, h;
};

class LayoutAdapters : public UiTest {
protected:
    // A root for a screen of w x h, and an object below it at `pos`.
    engine::GameObject* Object(Screen s, Vector3 pos, bool worldPos = false) {
        // The screen size is set before the root is made. The root is then shared by later calls
        // until Reset, so a test that changes the size without Reset would go on with the root
        // made for the old one.
        engine::Screen::SetSize(s.w, s.h);
        if (!root) root = MakeRoot();
        engine::GameObject* g = Dormant("Item", root->ControlManager()->transform);
        if (worldPos) g->transform->SetPosition(pos);
        else g->transform->SetLocalPosition(pos);
        // The object is returned still dormant, so that a test can add its adapter and set the
        // fields before activation and the next tick apply them.
        return g;
    }
    // Switches the old root off and forgets it, so the next call to Object makes a new one for
    // that case's screen.
    void Reset() {
        if (root) root->game_object->SetActive(false);
        root = nullptr;
    }
    ZUI* root = nullptr;
};
// Points every touch at one object.
class PointAtOne : public engine::Component, public engine::PointerRaycaster {
    ENGINE_COMPONENT(PointAtOne, engine::Component)
public:
    engine::Handle<engine::GameObject> target;
    float Priority() const override { return 0; }
    // Ignores the position, so the target is hit wherever a test puts the touch.
    engine::GameObject* Pick(const engine::Vector2&) const override { return target.Get(); }
    // The event system is handed this component's address, so OnDisable has to take it out again,
    // or the list would keep a pointer to a raycaster that is disabled or gone.
    void OnEnable() override { engine::PointerEvents::AddRaycaster(this); }
    void OnDisable() override { engine::PointerEvents::RemoveRaycaster(this); }
};
} // namespace

ENGINE_DEFINE_COMPONENT(PointAtOne) {}

TEST_F(LayoutAdapters, AnchorPushesOutwardsByTheVisibleArea) {
    struct Case {
        Screen s;
        bool lock;
        float x, y;
    };
    // The design area is 480 x 320 units. At 1136 x 640 the view is 568 units wide, so x becomes
    // 200 * 568 / 480 = 236.667 and y stays. Without the lock, 1280 x 720 uses its full 568.889
    // units and gives 237.037. On the 4:3 screen the height grows instead, so y moves and x does
    // not.
    const Case cases[] = {
        {{1136, 640}, true, 236.667f, 100},
        {{1280, 720}, true, 236.667f, 100}, // 568.9 units wide, held at 568
        {{1280, 720}, false, 237.037f, 100},
        {{1024, 768}, true, 200, 111.875f},
        {{960, 640}, true, 200, 100},
    };
    for (const Case& c : cases) {
        engine::GameObject* g = Object(c.s, {200, 100, 3});
        auto* a = g->AddComponent<ZUISelfAdaptiveAnchor>();
        a->lock568x384 = c.lock;
        g->SetActive(true);
        world.Tick(1.0f / 60);
        const Vector3 p = g->transform->LocalPosition();
        EXPECT_NEAR(p.x, c.x, 0.01) << c.s.w << "x" << c.s.h << " lock " << c.lock;
        EXPECT_NEAR(p.y, c.y, 0.01) << c.s.w << "x" << c.s.h;
        // Anchoring works in x and y; the depth has to survive it.
        EXPECT_EQ(p.z, 3);
        Reset();
    }
}

TEST_F(LayoutAdapters, AnchorGroupCastsEachAndAgainOnEveryCall) {
    engine::GameObject* g = Object({1136, 640}, {0, 0, 0});
    engine::GameObject* a = Object({1136, 640}, {120, 10, 0});
    a->SetActive(true);
    auto* group = g->AddComponent<ZUISelfAdaptiveAnchorGroup>();
    group->trans = {a->transform};
    g->SetActive(true);
    world.Tick(1.0f / 60);
    // 120 * 568 / 480 = 142.
    EXPECT_NEAR(a->transform->LocalPosition().x, 142, 0.01);
    // Each call scales the current position, not the original one, so calls add up: the second
    // takes 142 to about 168.03. Code that calls Anchor() again must expect this further move.
    group->Anchor();
    EXPECT_NEAR(a->transform->LocalPosition().x, 142 * 568.0f / 480, 0.01);

    engine::GameObject* off = Object({1136, 640}, {0, 0, 0});
    auto* idle = off->AddComponent<ZUISelfAdaptiveAnchorGroup>();
    // With this flag off, start leaves the listed transforms alone; the position compared is the
    // one left by the two casts above.
    idle->anchorWhenStart = false;
    idle->trans = {a->transform};
    const float before = a->transform->LocalPosition().x;
    off->SetActive(true);
    world.Tick(1.0f / 60);
    EXPECT_EQ(a->transform->LocalPosition().x, before);
}

TEST_F(LayoutAdapters, AutoLayoutShiftsTowardsTheAnchoredEdge) {
    struct Case {
        Screen s;
        bool left, right, top, bottom;
        float ox, oy, x, y;
    };
    // The shift is half of what the screen shows beyond 480 x 320. At 1136 x 640 that is (568 -
    // 480) / 2 = 44, so 200 becomes 244; at 1024 x 768 it is (360 - 320) / 2 = 20, so 100 becomes
    // 120 for top and 80 for bottom. At 960 x 640 nothing is left over and all four flags together
    // move nothing.
    const Case cases[] = {
        {{1136, 640}, false, true, false, false, 200, 50, 244, 50},
        {{1136, 640}, true, false, false, false, -200, 50, -244, 50},
        {{1136, 640}, true, true, false, false, 200, 50, 244, 50}, // right wins
        {{1136, 640}, false, false, true, false, 200, 50, 200, 50}, // wide: y untouched
        {{1024, 768}, false, false, true, false, 0, 100, 0, 120},
        {{1024, 768}, false, false, true, true, 0, 100, 0, 80}, // bottom wins
        {{960, 640}, true, true, true, true, 7, 9, 7, 9},
    };
    for (const Case& c : cases) {
        engine::GameObject* g = Object(c.s, {c.ox, c.oy, 2}, true);
        auto* l = g->AddComponent<GameUIAutoLayout>();
        l->left = c.left, l->right = c.right, l->top = c.top, l->bottom = c.bottom;
        g->SetActive(true);
        world.Tick(1.0f / 60);
        // ori_x keeps the position from before the shift.
        EXPECT_FLOAT_EQ(l->ori_x, c.ox);
        const Vector3 p = g->transform->Position();
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.s.w << "x" << c.s.h;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.s.w << "x" << c.s.h;
        EXPECT_NEAR(p.z, 2, 1e-5);
        Reset();
    }
}

TEST_F(LayoutAdapters, AutoScaledLayoutOnLargeScreens) {
    struct Case {
        Screen s;
        bool left, top;
        float sx, sy, dx, dy, x, y;
    };
    // The scale is the pixel size over 960 x 640: 1920 / 960 = 2 and 1080 / 640 = 1.6875. The
    // deltas fit a quarter of the extra pixels less a quarter of the growth of the 80 unit item:
    // 960 / 4 - 80 / 4 = 220, and 440 / 4 - 55 / 4 = 96.25. Left subtracts deltaX, -200 - 220 =
    // -420, and top adds deltaY. The 2048 x 1536 row uses 1024 x 768 in the same sums, and the
    // screen below 960 x 640 keeps scale 1.
    const Case cases[] = {
        {{1920, 1080}, true, true, 2, 1.6875f, 220, 96.25f, -420, 216.25f},
        {{1920, 1080}, true, false, 2, 1.6875f, 220, 96.25f, -420, 120},
        {{854, 480}, true, true, 1, 1, 0, 0, -200, 120},
        {{2048, 1536}, true, true, 1.0666667f, 1.2f, 14.6667f, 28, -214.6667f, 148}, // halved first
    };
    for (const Case& c : cases) {
        engine::GameObject* g = Object(c.s, {-200, 120, 0}, true);
        auto* l = g->AddComponent<GameUIAutoScaledLayout>();
        l->left = c.left, l->top = c.top;
        // OriginSize enters the deltas, so it has to be set before the object starts.
        l->OriginSize = {80, 80};
        g->SetActive(true);
        world.Tick(1.0f / 60);
        const std::string what = std::to_string(c.s.w) + "x" + std::to_string(c.s.h);
        EXPECT_NEAR(g->transform->LocalScale().x, c.sx, 1e-4) << what;
        EXPECT_NEAR(g->transform->LocalScale().y, c.sy, 1e-4) << what;
        EXPECT_NEAR(l->deltaX, c.dx, 1e-3) << what;
        EXPECT_NEAR(l->deltaY, c.dy, 1e-3) << what;
        EXPECT_NEAR(g->transform->Position().x, c.x, 1e-3) << what;
        EXPECT_NEAR(g->transform->Position().y, c.y, 1e-3) << what;
        Reset();
    }
}

TEST_F(LayoutAdapters, ScaledLayoutReanchorsWithTheDeltasOfItsStart) {
    engine::GameObject* g = Object({1920, 1080}, {0, 0, 0}, true);
    auto* l = g->AddComponent<GameUIAutoScaledLayout>();
    l->OriginSize = {80, 80};
    g->SetActive(true);
    world.Tick(1.0f / 60);
    // Reuses the deltas 220 and 96.25 from the start. The second flag adds deltaX, 10 + 220 = 230,
    // and the fourth subtracts deltaY, 10 - 96.25 = -86.25.
    l->SetPositon({10, 10, 0}, false, true, false, true);
    EXPECT_NEAR(g->transform->Position().x, 230, 1e-3);
    EXPECT_NEAR(g->transform->Position().y, 10 - 96.25f, 1e-3);
    // With no flag set the position is taken as given.
    l->SetLocalPosition({0, 0, 0}, false, false, false, false);
    EXPECT_NEAR(g->transform->LocalPosition().x, 0, 1e-4);
}

TEST_F(LayoutAdapters, AutoSizeStretchesTheBackground) {
    struct Case {
        Screen s;
        float sx, sy;
    };
    for (const Case& c : {Case{{1280, 720}, 1.18519f, 1}, Case{{1024, 768}, 1, 1.125f}, Case{{960, 640}, 1, 1}}) {
        engine::GameObject* g = Object(c.s, {0, 0, 0});
        // A starting scale other than 1 shows that the stretch multiplies what is there: on 1280 x
        // 720, 2 * 568.889 / 480 = 2.37038. A stretch that overwrote the scale would give 1.18519.
        g->transform->SetLocalScale({2, 2, 2});
        g->AddComponent<GameUIAutoSize>();
        g->SetActive(true);
        world.Tick(1.0f / 60);
        EXPECT_NEAR(g->transform->LocalScale().x, 2 * c.sx, 1e-4) << c.s.w;
        EXPECT_NEAR(g->transform->LocalScale().y, 2 * c.sy, 1e-4) << c.s.w;
        Reset();
    }
}

TEST_F(LayoutAdapters, ClipCameraSetterTakesTheRootsCameraOnlyWhenUnset) {
    engine::GameObject* g = Object({960, 640}, {0, 0, 0});
    auto* rect = g->AddComponent<ZUIRect>();
    g->AddComponent<ZUISetZUIRectCamera>();
    g->SetActive(true);
    // Checked without a tick, so the camera must already be set when activation returns.
    EXPECT_EQ(rect->currentCamera.Get(), root->Camera()->GetComponent<engine::Camera>());

    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::Camera>();
    engine::GameObject* h = Object({960, 640}, {0, 0, 0});
    auto* kept = h->AddComponent<ZUIRect>();
    // Assigned before the setter is added and the object activated, so the setter meets a camera
    // that is already chosen and must keep it.
    kept->currentCamera = other;
    h->AddComponent<ZUISetZUIRectCamera>();
    h->SetActive(true);
    EXPECT_EQ(kept->currentCamera.Get(), other);

    // No root above: nothing.
    engine::GameObject* loose = Dormant("Loose");
    auto* free = loose->AddComponent<ZUIRect>();
    loose->AddComponent<ZUISetZUIRectCamera>();
    loose->SetActive(true);
    EXPECT_EQ(free->currentCamera.Get(), nullptr);
}

TEST_F(LayoutAdapters, PointerListenerRelaysOnlySetCallbacks) {
    engine::GameObject* g = engine::GameObject::Create("Pointer");
    PointerEventListener* l = PointerEventListener::Get(g);
    // A second Get returns the listener already on the object, so callbacks set through one call
    // are still there for the next.
    EXPECT_EQ(PointerEventListener::Get(g), l);
    std::vector<int> got;
    l->on_pointer_down = [&](const PointerEventData& e) { got.push_back(e.pointerId); };
    l->OnPointerDown({7, {0, 0}, {0, 0}});
    // No callback is set for up, so this has to return quietly; pointer 8 is missing from the
    // result.
    l->OnPointerUp({8, {0, 0}, {0, 0}});
    EXPECT_EQ(got, std::vector<int>{7});
}

TEST_F(LayoutAdapters, PointerListenerHearsTheEnginesNotifications) {
    engine::GameObject* g = engine::GameObject::Create("Pointer");
    PointerEventListener* l = PointerEventListener::Get(g);
    engine::GameObject::Create("Picker")->AddComponent<PointAtOne>()->target = g;
    std::vector<std::string> got;
    // what is captured by value because the parameter ends when note returns, while got outlives
    // the callbacks' use in this test and is captured by reference.
    auto note = [&](const char* what) { return [&got, what](const PointerEventData& e) { got.push_back(what + std::to_string(e.pointerId)); }; };
    l->on_pointer_down = note("down");
    l->on_pointer_click = note("click");
    l->on_drag = note("drag");
    l->on_drag_end = note("end");
    // Up, enter, exit and drag begin stay unset: heard and ignored.
    world.Tick(1.0f / 60);
    // Each touch step gets its own tick, so that press, move and release are seen as separate
    // events instead of falling into one frame.
    engine::Input::TouchDown(3, {10, 10});
    world.Tick(1.0f / 60);
    engine::Input::TouchMove(3, {40, 10});
    world.Tick(1.0f / 60);
    engine::Input::TouchUp(3, {40, 10});
    world.Tick(1.0f / 60);
    // The release after a drag still gives a click, and the click comes before the end of the
    // drag.
    EXPECT_EQ(got, (std::vector<std::string>{"down3", "drag3", "click3", "end3"}));
}
