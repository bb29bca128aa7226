// Scroll list and grid: item layout, the carrier's travel, drag steps and their halving past the
// ends, touch handling with the items, settling after release, and grid cells.
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIScrollList.h"

using namespace ui_test;
using engine::Vector2;
using engine::Vector3;
using T = ZUIInputType;

namespace {

// An item that takes touch-downs inside it and counts its resets.
class TouchItem : public ZUIControlImpl {
    ENGINE_COMPONENT(TouchItem, ZUIControlImpl)
public:
    int resets = 0;
    int seen = 0;
    bool HandleInput(const ZUIInput& input) override {
        ++seen;
        // Claiming the touch-down is what makes the item the list's currentControl. Moves and
        // releases are refused, so the list's own return values decide those cases.
        return input.inputType == T::Began && PtInControl(input.position);
    }
    void Reset() override { ++resets; }
};
ENGINE_DEFINE_COMPONENT(TouchItem) {}

// Parent of the list under test, recording the type of each event the list posts. In the touch
// test 0 stands for a touch-down, 1 for a move and 2 for a release.
class ListSink : public ZUIControl {
    ENGINE_COMPONENT(ListSink, ZUIControl)
public:
    std::vector<int> events;
    void HandleEvent(ZUIControl*, int type, float, float, const std::any&) override { events.push_back(type); }
};
ENGINE_DEFINE_COMPONENT(ListSink) {}

class ScrollLists : public UiTest {
protected:
    // Builds a list under a fresh sink. The fields and items are set while the object is inactive,
    // so the list starts up with its final values; activation and one tick then leave the items in
    // l->list, laid out. itemLength runs along the scroll axis and the other side is 40. Each call
    // replaces sink, so it refers to the latest list.
    ZUIScrollList* Make(ZUIArrangement a, Vector2 size, float spacing, int items, float itemLength) {
        sink = engine::GameObject::Create("Sink")->AddComponent<ListSink>();
        engine::GameObject* g = Dormant("List", sink->transform);
        auto* l = g->AddComponent<ZUIScrollList>();
        l->arrangement = a;
        l->size = size;
        l->spacing = spacing;
        l->threshold = 5;
        for (int i = 0; i < items; ++i) {
            Vector2 s = a == ZUIArrangement::Horizontal ? Vector2(itemLength, 40) : Vector2(40, itemLength);
            // Created without a parent: the list itself has to move the items under its carrier,
            // which the layout test checks.
            auto* c = MakeControl<TouchItem>(nullptr, "Item" + std::to_string(i), Vector3(0), s);
            l->sencesControls.push_back(c);
        }
        g->SetActive(true);
        world.Tick(1.0f / 60);
        return l;
    }
    // The carrier's offset along x; it grows more negative as a horizontal list scrolls towards
    // its end.
    static float MoverX(ZUIScrollList* l) { return l->mover->transform->LocalPosition().x; }
    // Position relative to the carrier, so scrolling does not change it.
    static Vector3 ItemPos(ZUIScrollList* l, int i) { return l->list[i]->transform->LocalPosition(); }
    ListSink* sink = nullptr;
};

} // namespace

// Items are placed by their centres from the leading edge of a 400 unit view: -200 + 50 = -150,
// then steps of 100 + 10 give -40 and 70. A column starts at the top and goes down, so the signs
// flip. The extents count the spacing after the last item as well: 3 * 110 = 330.
TEST_F(ScrollLists, ItemPositionsAndContentExtents) {
    struct Case {
        const char* what;
        ZUIArrangement a;
        float spacing;
        int items;
        std::vector<Vector3> want;
        float extents;
    };
    const Case cases[] = {
        {"row", ZUIArrangement::Horizontal, 10, 3, {{-150, 0, 0}, {-40, 0, 0}, {70, 0, 0}}, 330},
        {"column", ZUIArrangement::Vertical, 10, 3, {{0, 150, 0}, {0, 40, 0}, {0, -70, 0}}, 330},
    };
    for (const Case& c : cases) {
        ZUIScrollList* l = Make(c.a, {400, 400}, c.spacing, c.items, 100);
        // The loop below indexes the list, so a wrong size has to stop the test here.
        ASSERT_EQ(l->list.size(), static_cast<size_t>(c.items)) << c.what;
        for (int i = 0; i < c.items; ++i) {
            EXPECT_EQ(l->list[i]->transform->Parent(), l->mover->transform) << c.what;
            EXPECT_NEAR(ItemPos(l, i).x, c.want[i].x, 1e-4) << c.what << " item " << i;
            EXPECT_NEAR(ItemPos(l, i).y, c.want[i].y, 1e-4) << c.what << " item " << i;
        }
        EXPECT_FLOAT_EQ(l->contentExtents, c.extents) << c.what;
        // Shorter than the view: the carrier never moves.
        l->ScrollListTo(1);
        EXPECT_EQ(l->mover->transform->LocalPosition(), Vector3(0)) << c.what;
        // Switches off this case's sink together with the list under it, so it takes no part in
        // the next case's tick.
        sink->game_object->SetActive(false);
    }
}

// Content of 1000 in a view of 400 leaves a travel of 600, which maps scroll positions 0 to 1 onto
// carrier offsets 0 to -600. scrollMax, the allowance past an end, is 1/3 here, equal to half the
// view over the travel: 200 / 600.
TEST_F(ScrollLists, CarrierTravelAndDragSteps) {
    ZUIScrollList* l = Make(ZUIArrangement::Horizontal, {400, 100}, 0, 10, 100);
    EXPECT_FLOAT_EQ(l->contentExtents, 1000);
    EXPECT_NEAR(l->scrollMax, 1.0f / 3, 1e-5);
    l->ScrollListTo(1);
    EXPECT_FLOAT_EQ(MoverX(l), -600);
    l->ScrollListTo(0.5f);
    EXPECT_FLOAT_EQ(MoverX(l), -300);
    // A finger moving 60 to the left adds 60 / 600 = 0.1 to the position of 0.5. The call returns
    // the new position and leaves scrollPos alone, which is why the check after the NaN still
    // finds 0.5.
    EXPECT_NEAR(l->InputToScrollDelta({-60, 0}, {0, 0}), 0.6f, 1e-5);
    EXPECT_NEAR(l->scrollDelta, 0.1f, 1e-5);
    l->ScrollListTo(std::nanf(""));
    EXPECT_FLOAT_EQ(l->scrollPos, 0.5f) << "not a number is ignored";

    // Past the end the step is scaled down, to nothing at a full allowance.
    struct Case {
        float from, fingerDx, wantDelta;
    };
    // From 1, a drag of -100 is a raw step of 1/6, half of the 1/3 allowance, so half of it
    // remains: 1/12. At -200 the overshoot fills the allowance and the step is 0, and -300 must
    // stay at 0 and not turn negative. From 0.5 the target is still inside the range, so the full
    // 1/6 applies.
    for (Case c : {Case{1, -100, 1.0f / 12}, Case{1, -200, 0}, Case{1, -300, 0}, Case{0, 100, -1.0f / 12},
                   Case{0.5f, -100, 1.0f / 6}}) {
        l->ScrollListTo(c.from);
        l->InputToScrollDelta({c.fingerDx, 0}, {0, 0});
        EXPECT_NEAR(l->scrollDelta, c.wantDelta, 1e-5) << "from " << c.from << " by " << c.fingerDx;
    }
}

// Follows one finger through a whole touch. The order of the calls matters, since each step starts
// from the state the last one left, and the event list at the end covers them all.
TEST_F(ScrollLists, TouchesReachItemsAndDragReleasesTheTouchedOne) {
    ZUIScrollList* l = Make(ZUIArrangement::Horizontal, {400, 100}, 0, 10, 100);
    // Asks the list to reset the item under the finger once the drag starts, which the resets
    // counter shows.
    l->resetCurrentControlWhenMove = true;
    auto* first = l->list[0]->GetComponent<TouchItem>();
    // Lands on the first item, which spans -200 to -100. The list reports false even though the
    // item claimed the touch.
    EXPECT_FALSE(l->HandleInput(At(-150, 0)));
    EXPECT_EQ(l->currentControl.Get(), first);
    EXPECT_TRUE(l->touch);
    // Two units of travel against the threshold of 5.
    EXPECT_TRUE(l->HandleInput(At(-148, 0, T::Moved))) << "below the threshold: only the event";
    EXPECT_FALSE(l->move);
    EXPECT_EQ(first->resets, 0);
    EXPECT_TRUE(l->HandleInput(At(-200, 0, T::Moved)));
    EXPECT_TRUE(l->move);
    EXPECT_TRUE(l->scroll);
    EXPECT_GT(first->resets, 0);
    // Counted from the touch-down at -150, not from the small move to -148: 50 units over a travel
    // of 600, where 52 would fail the check.
    EXPECT_NEAR(l->scrollPos, 50.0f / 600, 1e-5);
    EXPECT_TRUE(l->HandleInput(At(-220, 0, T::Moved))) << "a drag goes on outside the list";
    // Returns false and posts nothing, so the event list has no entry for it.
    EXPECT_FALSE(l->HandleInput(At(0, 0, T::Moved, 4))) << "another finger";
    EXPECT_TRUE(l->HandleInput(At(0, 0, T::Stationary))) << "reported as consumed";
    EXPECT_FALSE(l->HandleInput(At(0, 0, T::Ended, 4)));
    EXPECT_FALSE(l->touch) << "any lifted finger resets the touch state";
    EXPECT_EQ(l->fingerId, -1);
    // One touch-down, three moves of the tracked finger and one release. The stationary touch adds
    // no entry although it returned true.
    EXPECT_EQ(sink->events, (std::vector<int>{0, 1, 1, 1, 2}));
    // The list is 100 high, so y = 300 lies far beyond its upper edge at 50.
    EXPECT_FALSE(l->HandleInput(At(0, 300)));
    EXPECT_EQ(sink->events.size(), 5u) << "a touch-down outside posts nothing";
}

// Starts at the far end and drags further left. The first move of 10 passes the threshold of 5,
// and the second pushes scrollPos above 1.
TEST_F(ScrollLists, ReleasedOverScrollSpringsBack) {
    ZUIScrollList* l = Make(ZUIArrangement::Horizontal, {400, 100}, 0, 10, 100);
    l->ScrollListTo(1);
    l->HandleInput(At(100, 0));
    l->HandleInput(At(90, 0, T::Moved));
    l->HandleInput(At(0, 0, T::Moved));
    EXPECT_GT(l->scrollPos, 1);
    l->HandleInput(At(0, 0, T::Ended));
    l->PointerReleased();
    // The cap of 600 frames, ten seconds, ends the loop even if the list never settles; the check
    // on scroll then fails instead of the test hanging.
    for (int i = 0; i < 600 && l->scroll; ++i) world.Tick(1.0f / 60);
    EXPECT_FALSE(l->scroll);
    EXPECT_LE(l->scrollPos, 1.001f);
    EXPECT_GE(l->scrollPos, 0.99f);
    // The carrier must agree with scrollPos wherever the list stopped, so the small tolerance
    // around 1 does not matter here.
    EXPECT_NEAR(MoverX(l), -600 * l->scrollPos, 1e-3);
}

TEST_F(ScrollLists, RemoveLeavesAGapUntilTheNextLayout) {
    ZUIScrollList* l = Make(ZUIArrangement::Horizontal, {400, 100}, 10, 3, 100);
    // Taken before the removals, because the item's index changes from 2 to 1 once the first one
    // goes.
    ZUIControl* third = l->list[2]->GetComponent<ZUIControl>();
    // Index 5 is out of range for three items and must change nothing; the size of 2 below counts
    // just the second call.
    l->Remove(5, true);
    l->Remove(0, false);
    ASSERT_EQ(l->list.size(), 2u);
    EXPECT_NEAR(ItemPos(l, 0).x, -40, 1e-4);
    EXPECT_NEAR(ItemPos(l, 1).x, 70, 1e-4);
    l->Remove(third, true);
    ASSERT_EQ(l->list.size(), 1u);
    auto* extra = MakeControl<TouchItem>(nullptr, "Extra", Vector3(0), Vector2(100, 40));
    // Inserting lays the list out again: the new item takes the first place at -150 and the one
    // left over stays at -40, now directly after it.
    l->Insert(0, extra);
    EXPECT_NEAR(ItemPos(l, 0).x, -150, 1e-4);
    EXPECT_NEAR(ItemPos(l, 1).x, -40, 1e-4);
    l->Clear(false);
    EXPECT_TRUE(l->list.empty());
    EXPECT_FLOAT_EQ(l->contentExtents, 0);
}

// The new items are 50 long between items of 100, so the layout must add up real lengths. The
// first item ends at -100, which puts the new centres at -75 and -25.
TEST_F(ScrollLists, InsertRangeKeepsTheArraysOrder) {
    ZUIScrollList* l = Make(ZUIArrangement::Horizontal, {400, 100}, 0, 2, 100);
    std::vector<ZUIControl*> more;
    for (int i = 0; i < 2; ++i)
        more.push_back(MakeControl<TouchItem>(nullptr, "New" + std::to_string(i), Vector3(0), Vector2(50, 40)));
    l->InsertRange(1, more);
    ASSERT_EQ(l->list.size(), 4u);
    EXPECT_EQ(l->list[1]->game_object->name, "New0");
    EXPECT_EQ(l->list[2]->game_object->name, "New1");
    EXPECT_NEAR(ItemPos(l, 1).x, -75, 1e-4);
    EXPECT_NEAR(ItemPos(l, 2).x, -25, 1e-4);
}

// The grid's default cells are 200 apart, filling along the arrangement's axis and wrapping after
// maxPerLine children, with 0 meaning no wrap. Rows go downwards: with three per line, C3 starts
// the second row at (0, -200).
TEST_F(ScrollLists, GridCells) {
    struct Case {
        const char* what;
        ZUIArrangement a;
        int maxPerLine;
        bool sorted;
        std::vector<Vector3> want; // by child name C0..C4
    };
    const Case cases[] = {
        {"rows of three", ZUIArrangement::Horizontal, 3, false,
         {{0, 0, 0}, {200, 0, 0}, {400, 0, 0}, {0, -200, 0}, {200, -200, 0}}},
        {"columns of three", ZUIArrangement::Vertical, 3, false,
         {{0, 0, 0}, {0, -200, 0}, {0, -400, 0}, {200, 0, 0}, {200, -200, 0}}},
        {"unlimited", ZUIArrangement::Horizontal, 0, false,
         {{0, 0, 0}, {200, 0, 0}, {400, 0, 0}, {600, 0, 0}, {800, 0, 0}}},
        {"sorted by name", ZUIArrangement::Horizontal, 0, true,
         {{0, 0, 0}, {200, 0, 0}, {400, 0, 0}, {600, 0, 0}, {800, 0, 0}}},
    };
    for (const Case& c : cases) {
        engine::GameObject* g = Dormant("Grid");
        // Children made in reverse name order, so sorting matters.
        std::vector<engine::GameObject*> kids(5);
        const int order[] = {0, 1, 2, 3, 4};
        for (int i = 4; i >= 0; --i) kids[i] = engine::GameObject::Create("C" + std::to_string(i));
        // The unsorted cases attach C0 first, so sibling order already gives the expected cells.
        // The sorted case attaches C4 first, so C0 reaches the origin just if the grid sorts by
        // name.
        for (int i : order) kids[c.sorted ? 4 - i : i]->transform->SetParent(g->transform);
        engine::GameObject* hidden = Dormant("Hidden", g->transform);
        // Not a multiple of the cell size, so any placement by the grid would show as a change.
        hidden->transform->SetLocalPosition({9, 9, 9});
        auto* grid = g->AddComponent<ZUIGrid>();
        grid->arrangement = c.a;
        grid->maxPerLine = c.maxPerLine;
        grid->sorted = c.sorted;
        g->SetActive(true);
        world.Tick(1.0f / 60);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(kids[i]->transform->LocalPosition(), c.want[i]) << c.what << " C" << i;
        EXPECT_EQ(hidden->transform->LocalPosition(), Vector3(9, 9, 9)) << c.what;

        grid->hideInactive = false;
        // Requests a new layout on the next tick, which also clears the flag. With hideInactive
        // off, the inactive child now gets a cell too.
        grid->repositionNow = true;
        world.Tick(1.0f / 60);
        EXPECT_FALSE(grid->repositionNow);
        EXPECT_NE(hidden->transform->LocalPosition(), Vector3(9, 9, 9)) << c.what;
        g->SetActive(false);
    }
}
