// The frame's touch snapshot, the mouse variant, and the handler offering records to its roots.
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIEventRect.h"
#include "services/CorvaneGlobalUI.h"
#include "ui/ZUIInputHandler.h"

#include <functional>

using namespace ui_test;
using engine::Input;
using engine::TouchPhase;

namespace {

// Logs a record before deciding whether to consume it, so the list shows what was offered,
// including what was refused. By default nothing is consumed.
class Receiver : public ZUIInputHandleModel {
    ENGINE_COMPONENT(Receiver, ZUIInputHandleModel)
public:
    std::function<bool(const ZUIInput&)> consume = [](const ZUIInput&) { return false; };
    std::vector<ZUIInput> seen;
    bool HandleInput(const ZUIInput& input) override {
        seen.push_back(input);
        return consume(input);
    }
};

struct EventLog : ZUIHandler {
    struct Entry { ZUIControl* control; int type; float w, l; ZUIInputType input; };
    std::vector<Entry> events;
    void HandleEvent(ZUIControl* c, int type, float w, float l, const std::any& data) override {
        // The pointer form of any_cast gives null instead of throwing when the event carries some
        // other data. Began is then stored as a filler, so an entry with Began doesn't prove that
        // a touch record came along.
        const ZUIInput* in = std::any_cast<ZUIInput>(&data);
        events.push_back({c, type, w, l, in ? in->inputType : ZUIInputType::Began});
    }
};

engine::Touch T(int id, TouchPhase phase, float x, float y) { return {id, {x, y}, {0, 0}, phase}; }

class InputDispatch : public UiTest {
protected:
    Receiver* MakeReceiver(const std::string& name, bool consumes) {
        auto* r = engine::GameObject::Create(name)->AddComponent<Receiver>();
        // The flag is captured by value because the lambda lives on in the receiver after this
        // call returns.
        r->consume = [consumes](const ZUIInput&) { return consumes; };
        return r;
    }
    // The handles are assigned while the object is dormant, because activation builds the sorted
    // mHandles from them. Tests can read mHandles straight after this call, without a tick.
    ZUIInputHandler* MakeHandler(std::vector<ZUIInputHandler::ZUIInputHandle> handles) {
        engine::GameObject* g = Dormant("InputHandler");
        auto* h = g->AddComponent<ZUIInputHandler>();
        h->handles = std::move(handles);
        g->SetActive(true);
        return h;
    }
    // The touches must be set before the tick, since the handler reads and dispatches them during
    // it.
    void Frame(std::vector<engine::Touch> touches) {
        Input::SetTouches(std::move(touches));
        world.Tick(1.0f / 60);
    }
};

} // namespace

ENGINE_DEFINE_COMPONENT(Receiver) {}

TEST_F(InputDispatch, SnapshotIsSharedWithinAFrameAndReplacedTheNext) {
    Input::SetTouches({T(3, TouchPhase::Began, 10, 20)});
    world.Tick(0.016f);
    ZUIInputList a = ZUIInputManager::GetInput();
    ZUIInputList b = ZUIInputManager::GetInput();
    EXPECT_EQ(a.get(), b.get());
    ASSERT_EQ(a->size(), 1u);
    world.Tick(0.016f);
    ZUIInputList c = ZUIInputManager::GetInput();
    // The variable a still holds the first list, so its memory can't be reused and different
    // addresses do mean different lists.
    EXPECT_NE(a.get(), c.get());
    EXPECT_EQ(a->size(), 1u) << "the old frame's list is left as it was";
}

// The finger ids 7, 2, 9, 4, 5 are deliberately out of order, so a list sorted by id would fail.
// The five touches cover the five phases once each.
TEST_F(InputDispatch, TouchVariantKeepsThePlatformOrderAndMapsEveryPhase) {
    Input::SetTouches({T(7, TouchPhase::Moved, 1, 2), T(2, TouchPhase::Began, 3, 4), T(9, TouchPhase::Stationary, 5, 6),
                       T(4, TouchPhase::Ended, 7, 8), T(5, TouchPhase::Canceled, 9, 10)});
    world.Tick(0.016f);
    ZUIInputList list = ZUIInputManager::GetInput();
    const std::vector<std::pair<int, ZUIInputType>> expected = {
        {7, ZUIInputType::Moved}, {2, ZUIInputType::Began}, {9, ZUIInputType::Stationary},
        {4, ZUIInputType::Ended}, {5, ZUIInputType::Canceled}};
    ASSERT_EQ(list->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*list)[i].fingerId, expected[i].first);
        EXPECT_EQ((*list)[i].inputType, expected[i].second);
    }
    EXPECT_EQ((*list)[1].position, engine::Vector2(3, 4));
}

// The steps form one continuous sequence, as each type follows from the frame before: newly held
// gives Began, held in place Stationary, a change in x or y alone Moved, just released Ended, and
// still released Canceled. Reordering the rows changes the expected results.
TEST_F(InputDispatch, MouseVariantTurnsThePrimaryButtonIntoOneRecordPerFrame) {
    struct Step { bool held; float x, y; ZUIInputType expected; };
    const Step steps[] = {
        {false, 5, 5, ZUIInputType::Canceled},   // an idle mouse
        {true, 10, 10, ZUIInputType::Began},
        {true, 10, 10, ZUIInputType::Stationary},
        {true, 12, 10, ZUIInputType::Moved},
        {true, 12, 11, ZUIInputType::Moved},
        {false, 12, 11, ZUIInputType::Ended},
        {false, 40, 40, ZUIInputType::Canceled},
    };
    Input::SetMousePresent(true);
    for (const Step& s : steps) {
        Input::SetMousePosition({s.x, s.y});
        Input::SetMouseButton(0, s.held);
        world.Tick(0.016f);
        ZUIInputList list = ZUIInputManager::GetInput();
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0].fingerId, 0);
        EXPECT_EQ((*list)[0].inputType, s.expected) << "at " << s.x << "," << s.y << " held " << s.held;
        EXPECT_EQ((*list)[0].position, engine::Vector2(s.x, s.y));
    }
    // Mouse presence is static state and would otherwise carry over into later tests that feed
    // touches.
    Input::SetMousePresent(false);
}

// The lower receiver misses the touch in one case only: the higher one consumes it and is not
// marked as pass-through. With pass-through set, consuming makes no difference to those below.
TEST_F(InputDispatch, PriorityAndPassThrough) {
    struct Case { bool first_penetrates, first_consumes, second_sees; };
    const Case cases[] = {
        {false, true, false},
        {false, false, true},
        {true, true, true},
        {true, false, true},
    };
    for (const Case& c : cases) {
        Receiver* low = MakeReceiver("low", false);
        Receiver* high = MakeReceiver("high", c.first_consumes);
        // Configured low first: the handler orders them by priority.
        ZUIInputHandler* h = MakeHandler({{low, 5, false}, {high, 10, c.first_penetrates}});
        Frame({T(1, TouchPhase::Began, 100, 100)});
        EXPECT_EQ(high->seen.size(), 1u);
        EXPECT_EQ(low->seen.size(), c.second_sees ? 1u : 0u)
            << "pass-through " << c.first_penetrates << ", consumed " << c.first_consumes;
        world.Destroy(h->game_object);
        world.Destroy(low->game_object);
        world.Destroy(high->game_object);
    }
}

TEST_F(InputDispatch, EachFingerStartsFromTheTopOfTheList) {
    Receiver* low = MakeReceiver("low", false);
    Receiver* high = MakeReceiver("high", true);
    MakeHandler({{high, 10, false}, {low, 5, false}});
    // Replaces the constant answer. Finger 1 stops at the high receiver, but that must not end the
    // round for finger 2, which is offered to high first and then, being refused, to low. Low
    // therefore sees finger 2 alone.
    high->consume = [](const ZUIInput& in) { return in.fingerId == 1; };
    Frame({T(1, TouchPhase::Began, 0, 0), T(2, TouchPhase::Began, 50, 50)});
    ASSERT_EQ(high->seen.size(), 2u);
    EXPECT_EQ(high->seen[0].fingerId, 1);
    EXPECT_EQ(high->seen[1].fingerId, 2);
    ASSERT_EQ(low->seen.size(), 1u);
    EXPECT_EQ(low->seen[0].fingerId, 2);
}

// The entry without a receiver has the highest priority, 50, and is dropped when the list is
// built, so the receiver with priority 3 comes first.
TEST_F(InputDispatch, HandlesWithoutAReceiverAreDroppedAndDeadReceiversSkipped) {
    Receiver* a = MakeReceiver("a", false);
    Receiver* b = MakeReceiver("b", false);
    ZUIInputHandler* h = MakeHandler({{nullptr, 50, false}, {a, 3, false}, {b, 1, false}});
    ASSERT_EQ(h->mHandles.size(), 2u);
    EXPECT_EQ(h->mHandles[0].zui.Get(), a);
    // Destroying a receiver leaves its entry in the list. Dispatch has to pass over it and still
    // reach b; the entry goes away at the next Sort.
    world.Destroy(a->game_object);
    Frame({T(1, TouchPhase::Began, 0, 0)});
    EXPECT_EQ(b->seen.size(), 1u);
    h->Sort();
    EXPECT_EQ(h->mHandles.size(), 1u);
}

// The priorities alternate 0, 1, 0, 1, 0, 1, so the odd receivers come first and then the even
// ones. Within each group the configured order must hold, which needs a stable sort.
TEST_F(InputDispatch, EqualPrioritiesKeepTheirConfiguredOrder) {
    std::vector<Receiver*> rs;
    std::vector<ZUIInputHandler::ZUIInputHandle> handles;
    for (int i = 0; i < 6; ++i) {
        rs.push_back(MakeReceiver("r" + std::to_string(i), false));
        handles.push_back({rs.back(), i % 2, false});
    }
    ZUIInputHandler* h = MakeHandler(handles);
    const int expected[] = {1, 3, 5, 0, 2, 4};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(h->mHandles[i].zui.Get(), rs[expected[i]]);
}

// Runs the whole path: a touch goes through the handler to the root, from there to the area, and
// the area's events end up in the log. The point (480, 320) hits the area, and (500, 320) is still
// inside it.
class LimitedInput : public InputDispatch {
protected:
    void SetUp() override {
        InputDispatch::SetUp();
        root = MakeRoot();
        root->SetHandler(&log);
        area = MakeControl<ZUIEventRect>(root->ControlManager()->transform, "Area", {0, 0, 0}, {200, 200});
        MakeHandler({{root, 0, false}});
    }
    void Hold(bool held) { CorvaneGlobalUI::Instance()->SetLimit(held); }
    ZUI* root = nullptr;
    ZUIEventRect* area = nullptr;
    EventLog log;
};

// A touch that begins and ends during the hold leaves no trace, not even a late event once the
// hold is lifted. The first event comes from the new finger 2.
TEST_F(LimitedInput, WhileHeldNothingIsDispatched) {
    Hold(true);
    Frame({T(1, TouchPhase::Began, 480, 320)});
    Frame({T(1, TouchPhase::Ended, 480, 320)});
    EXPECT_TRUE(log.events.empty());
    Hold(false);
    Frame({T(2, TouchPhase::Began, 480, 320)});
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].type, ZUIEventRect::CommandBegin);
}

TEST_F(LimitedInput, AFingerDownWhenTheHoldStartsIsReleasedAsCancelled) {
    Frame({T(1, TouchPhase::Began, 480, 320)});
    Frame({T(1, TouchPhase::Moved, 500, 320)});
    EXPECT_EQ(area->fingerId, 1);
    Hold(true);
    // The finger is still down as far as the platform knows, but the area receives a Canceled
    // record in place of Stationary and lets go. The real Ended in the next frame is not passed
    // on, so the log stays at begin, move and end.
    Frame({T(1, TouchPhase::Stationary, 500, 320)});
    Frame({T(1, TouchPhase::Ended, 500, 320)});
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[2].type, ZUIEventRect::CommandEnd);
    EXPECT_EQ(log.events[2].input, ZUIInputType::Canceled);
    EXPECT_EQ(area->fingerId, -1);
    // The release is sent once, not again while the hold lasts or when it ends.
    Hold(false);
    // An empty frame after the hold gives a second release the chance to show up; the count must
    // stay at 3.
    Frame({});
    EXPECT_EQ(log.events.size(), 3u);
}
