// Buttons: looks, the event and message sequences of each kind, groups, flashing, the union
// button, and release on cancelled touches.
#include "services/CorvaneGlobalUI.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIButton.h"
#include "ui/ZUIInputHandler.h"
#include "ui/ZUIMeshSprite.h"

#include <functional>

using namespace ui_test;
using engine::Vector2;
using engine::Vector3;
using T = ZUIInputType;

namespace {

// The parent control: records the events that climb to it.
class EventSink : public ZUIControl {
    ENGINE_COMPONENT(EventSink, ZUIControl)
public:
    // events and from grow together: entry i of one belongs to entry i of the other.
    std::vector<Event> events;
    std::vector<ZUIControl*> from;
    void HandleEvent(ZUIControl* control, int type, float w, float l, const std::any& data) override {
        events.push_back({type, w, l});
        from.push_back(control);
        // Passed on to the base class after recording, so the sink does not change how the event
        // is handled above it.
        ZUIControl::HandleEvent(control, type, w, l, data);
    }
};

// A script on the button's own object: records the one-word messages.
class MessageSink : public engine::Component {
    ENGINE_COMPONENT(MessageSink, engine::Component)
public:
    std::vector<std::string> messages;
    void OnDown() { messages.push_back("OnDown"); }
    void OnUp() { messages.push_back("OnUp"); }
    void OnClick() { messages.push_back("OnClick"); }
    void OnChangeArea() { messages.push_back("OnChangeArea"); }
    void OnReset() { messages.push_back("OnReset"); }
};

// One touch step. The finger defaults to 0, so only the cases with several fingers name it.
struct Step {
    T type;
    float x, y;
    int finger = 0;
};

// Events and messages are recorded separately: events climb to the sink on the parent panel,
// messages go to the script on the button's own object. A test can so check that one happens
// without the other.
class Buttons : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = MakeRoot();
        // Below the control manager, since that is where Feed hands in its touches.
        sink = MakeControl<EventSink>(root->ControlManager()->transform, "Panel");
    }
    // A button of type B, 40 x 20 at (x, 0) below the panel, with a message sink and three looks.
    template <class B> B* Make(const std::string& name, float x = 0, engine::Transform* parent = nullptr) {
        // Inactive until the size and the looks are filled in, so the button does not wake half
        // set up.
        engine::GameObject* g = Dormant(name, parent ? parent : sink->transform);
        g->transform->SetLocalPosition({x, 0, 0});
        auto* b = g->AddComponent<B>();
        b->size = {40, 20};
        g->AddComponent<MessageSink>();
        // Walks over pointers to the six look members, so that the same code fills them for any
        // button type B.
        for (auto [slot, look] : {std::pair{&B::m_NormalObj, "Normal"}, {&B::m_PressObj, "Press"},
                                  {&B::m_DisableObj, "Disable"}, {&B::m_NormalLabelObj, "NormalLabel"},
                                  {&B::m_PressLabelObj, "PressLabel"}, {&B::m_DisableLabelObj, "DisableLabel"}}) {
            engine::GameObject* o = engine::GameObject::Create(look);
            o->transform->SetParent(g->transform, false);
            b->*slot = o;
        }
        g->SetActive(true);
        return b;
    }
    std::vector<bool> Feed(const std::vector<Step>& steps) {
        std::vector<bool> consumed;
        // The touches go straight to the control manager, without the input handler. The answer
        // for each step says whether some control consumed it.
        for (const Step& s : steps)
            consumed.push_back(root->ControlManager()->HandleInput({s.finger, s.type, Vector2(s.x, s.y)}));
        return consumed;
    }
    static std::vector<std::string> Messages(ZUIControl* b) { return b->GetComponent<MessageSink>()->messages; }
    // Which of normal, pressed, disabled is shown (objects and labels agree).
    static std::string Look(ZUIButton* b) {
        // The names of all visible looks are joined, so two shown at once give "normalpressed" and
        // match no expected value, and none shown gives an empty text.
        std::string look;
        if (b->m_NormalObj->ActiveSelf()) look += "normal";
        if (b->m_PressObj->ActiveSelf()) look += "pressed";
        if (b->m_DisableObj->ActiveSelf()) look += "disabled";
        EXPECT_EQ(b->m_NormalObj->ActiveSelf(), b->m_NormalLabelObj->ActiveSelf());
        EXPECT_EQ(b->m_PressObj->ActiveSelf(), b->m_PressLabelObj->ActiveSelf());
        EXPECT_EQ(b->m_DisableObj->ActiveSelf(), b->m_DisableLabelObj->ActiveSelf());
        return look;
    }
    // Both lists are emptied together to keep them in step. The messages live on the buttons and
    // are not cleared here.
    void Clear() {
        sink->events.clear();
        sink->from.clear();
    }

    ZUI* root = nullptr;
    EventSink* sink = nullptr;
};

// Events with both numbers 0, the form the plain buttons post.
std::vector<Event> Ids(std::initializer_list<int> ids) {
    std::vector<Event> out;
    for (int id : ids) out.push_back({id, 0, 0});
    return out;
}

} // namespace

ENGINE_DEFINE_COMPONENT(EventSink) {}
// Messages are sent by name, so a handler missing from this list would not be found.
ENGINE_DEFINE_COMPONENT(MessageSink) {
    b.Method("OnDown", &MessageSink::OnDown);
    b.Method("OnUp", &MessageSink::OnUp);
    b.Method("OnClick", &MessageSink::OnClick);
    b.Method("OnChangeArea", &MessageSink::OnChangeArea);
    b.Method("OnReset", &MessageSink::OnReset);
}

TEST_F(Buttons, LooksFollowTheFlags) {
    auto* b = Make<ZUIButtonClick>("B");
    world.Tick(1.0f / 60); // Start shows the initial look
    // Disabled wins over pressed: with both flags set only the disabled look is shown.
    struct { bool disabled, pressed; const char* look; } cases[] = {
        {false, false, "normal"}, {false, true, "pressed"}, {true, true, "disabled"}, {true, false, "disabled"},
    };
    for (auto& c : cases) {
        // The flag is set first, because it is the call to Disable that then brings the look up to
        // date.
        b->m_bPressed = c.pressed;
        b->Disable(c.disabled);
        EXPECT_EQ(Look(b), c.look) << c.disabled << c.pressed;
    }
    b->m_bPressed = true;
    b->m_iFingerId = 4;
    // The last case left the button disabled, and a press and a finger were added by hand; Reset
    // has to undo all three.
    b->Reset();
    EXPECT_EQ(Look(b), "normal");
    EXPECT_EQ(b->m_iFingerId, -1);
    EXPECT_FALSE(b->m_bDisable);
    // The only message so far: changing the disabled flag sent none.
    EXPECT_EQ(Messages(b), (std::vector<std::string>{"OnReset"}));
    b->Activate(false);
    EXPECT_FALSE(b->game_object->ActiveSelf());
    b->Activate(true);
    EXPECT_TRUE(b->game_object->ActiveSelf());
}

TEST_F(Buttons, ClickSequences) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Event> events;
        std::vector<std::string> messages;
        std::vector<bool> consumed;
        bool pressedAfter = false;
    };
    // Id 1 goes with OnDown, 2 with OnUp and 3 with OnClick. The button reaches from -20 to 20 in
    // x, so 100 is outside. Dragging out posts 2 at once, and the release out there posts 2 again
    // but no 3; coming back in posts 1 again, and a release inside then clicks. Once a press is
    // cancelled the finger is let go, so the Ended that follows is not consumed.
    const Case cases[] = {
        {"tap", {{T::Began, 0, 0}, {T::Ended, 5, 5}}, Ids({1, 2, 3}), {"OnDown", "OnUp", "OnClick"}, {true, true}},
        {"drag out and release outside", {{T::Began, 0, 0}, {T::Moved, 100, 0}, {T::Ended, 100, 0}}, Ids({1, 2, 2}),
         {"OnDown", "OnUp", "OnUp"}, {true, true, true}},
        {"out and back in", {{T::Began, 0, 0}, {T::Moved, 100, 0}, {T::Moved, 0, 0}, {T::Ended, 0, 0}},
         Ids({1, 2, 1, 2, 3}), {"OnDown", "OnUp", "OnDown", "OnUp", "OnClick"}, {true, true, true, true}},
        {"began outside", {{T::Began, 100, 0}, {T::Ended, 0, 0}}, {}, {}, {false, false}},
        {"another finger is not ours", {{T::Began, 0, 0, 0}, {T::Moved, 100, 0, 1}, {T::Ended, 0, 0, 1}}, Ids({1}),
         {"OnDown"}, {true, false, false}, true},
        {"stationary changes nothing", {{T::Began, 0, 0}, {T::Stationary, 100, 0}}, Ids({1}), {"OnDown"}, {true, true},
         true},
        {"cancelled: released without a click", {{T::Began, 0, 0}, {T::Canceled, 0, 0}, {T::Ended, 0, 0}},
         Ids({1, 2}), {"OnDown", "OnUp"}, {true, true, false}},
    };
    for (const Case& c : cases) {
        auto* b = Make<ZUIButtonClick>("Click");
        Clear();
        EXPECT_EQ(Feed(c.steps), c.consumed) << c.what;
        EXPECT_EQ(sink->events, c.events) << c.what;
        EXPECT_EQ(Messages(b), c.messages) << c.what;
        EXPECT_EQ(b->m_bPressed, c.pressedAfter) << c.what;
        for (ZUIControl* from : sink->from) EXPECT_EQ(from, b) << c.what;
        // Switched off so that it does not take the touches of the next case, whose button lies in
        // the same place.
        b->game_object->SetActive(false);
    }
}

TEST_F(Buttons, DisabledIgnoresInputButKeepsItsFinger) {
    auto* b = Make<ZUIButtonClick>("Click");
    Feed({{T::Began, 0, 0}});
    b->Disable(true);
    // Neither the release of the holding finger nor a new touch is consumed while disabled. The
    // release is lost, so finger 0 stays recorded.
    EXPECT_EQ(Feed({{T::Ended, 0, 0}, {T::Began, 0, 0, 1}}), (std::vector<bool>{false, false}));
    EXPECT_EQ(b->m_iFingerId, 0);
    EXPECT_EQ(Look(b), "disabled");
    b->Disable(false);
    // The press was kept as well, so enabling brings back the pressed look rather than the normal
    // one.
    EXPECT_EQ(Look(b), "pressed");
    EXPECT_EQ(sink->events, Ids({1}));
}

TEST_F(Buttons, DragThresholdClick) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<Event> events;
    };
    // A release 2 units from the start still clicks, a move of 3 does not. The distance alone is
    // not enough: from 19 to 21 is only 2 units, but 21 is past the edge at 20. Once a move has
    // closed the gesture, 2 has been posted, and returning to the start posts nothing more.
    const Case cases[] = {
        {"stays within the threshold", {{T::Began, 0, 0}, {T::Moved, 1, 1}, {T::Ended, 2, 0}}, Ids({1, 2, 3})},
        {"moves 3 units: the gesture is closed", {{T::Began, 0, 0}, {T::Moved, 3, 0}, {T::Ended, 3, 0}}, Ids({1, 2})},
        {"ends outside within the threshold", {{T::Began, 19, 0}, {T::Ended, 21, 0}}, Ids({1, 2})},
        {"coming back after the gesture closed does not press again",
         {{T::Began, 0, 0}, {T::Moved, 5, 0}, {T::Moved, 1, 0}, {T::Ended, 1, 0}}, Ids({1, 2})},
        {"cancelled", {{T::Began, 0, 0}, {T::Canceled, 0, 0}}, Ids({1, 2})},
    };
    for (const Case& c : cases) {
        // Behind it, a click button of the same area gets the same touches.
        auto* behind = Make<ZUIButtonClick>("Behind");
        // The larger z puts it behind the button under test.
        behind->transform->SetLocalPosition({0, 0, 10});
        auto* b = Make<ZUIButtonClickEx>("ClickEx");
        Clear();
        Feed(c.steps);
        // Both buttons report to the same panel, so the events of the one under test are picked
        // out by their sender.
        std::vector<Event> mine;
        for (size_t i = 0; i < sink->events.size(); ++i)
            if (sink->from[i] == b) mine.push_back(sink->events[i]);
        EXPECT_EQ(mine, c.events) << c.what;
        // The front button does not keep the touch to itself: the one behind it is pressed too.
        EXPECT_EQ(Messages(behind).front(), "OnDown") << c.what;
        EXPECT_FALSE(b->m_bPressed) << c.what;
        EXPECT_EQ(Look(b), "normal") << c.what;
        // The mark of a closed gesture must be gone when the finger lifts, or the next press would
        // start closed.
        EXPECT_FALSE(b->closed) << c.what;
        b->game_object->SetActive(false);
        behind->game_object->SetActive(false);
    }
}

TEST_F(Buttons, PushToggles) {
    auto* b = Make<ZUIButtonPush>("Push");
    struct Case { const char* what; std::vector<Step> steps; std::vector<Event> events; bool on; const char* look; };
    // One button runs through all the cases, so each starts from the state the last one left: on,
    // on, on, off. Only the place of the release counts: the first case wanders out to 100 and
    // still toggles, because it ends inside. Turning on posts 1, turning off posts 2.
    const Case cases[] = {
        {"release inside: on", {{T::Began, 0, 0}, {T::Moved, 100, 0}, {T::Ended, 0, 0}}, Ids({1}), true, "pressed"},
        {"release outside: unchanged", {{T::Began, 0, 0}, {T::Ended, 100, 0}}, {}, true, "pressed"},
        {"cancelled: unchanged", {{T::Began, 0, 0}, {T::Canceled, 0, 0}, {T::Ended, 0, 0}}, {}, true, "pressed"},
        {"release inside again: off", {{T::Began, 0, 0}, {T::Ended, 0, 0}}, Ids({2}), false, "normal"},
    };
    for (const Case& c : cases) {
        Clear();
        // Emptied for each case, so the check after the loop sees only the messages of the last
        // one.
        b->GetComponent<MessageSink>()->messages.clear();
        Feed(c.steps);
        EXPECT_EQ(sink->events, c.events) << c.what;
        EXPECT_EQ(b->m_bPressed, c.on) << c.what;
        EXPECT_EQ(Look(b), c.look) << c.what;
        EXPECT_EQ(b->m_iFingerId, -1) << c.what;
    }
    EXPECT_EQ(Messages(b), (std::vector<std::string>{"OnUp"}));
}

TEST_F(Buttons, SelectGroupKeepsOneSelected) {
    engine::GameObject* g = Dormant("Group", sink->transform);
    auto* group = g->AddComponent<ZUIButtonSelectGroup>();
    g->SetActive(true);
    // At 40 units wide they cover -70 to -30, -20 to 20 and 30 to 70, so a tap hits exactly one.
    ZUIButtonSelect* s[3] = {Make<ZUIButtonSelect>("A", -50, group->transform), Make<ZUIButtonSelect>("B", 0, group->transform),
                             Make<ZUIButtonSelect>("C", 50, group->transform)};
    world.Tick(1.0f / 60);
    auto tap = [&](float x) { Feed({{T::Began, x, 0}, {T::Ended, x, 0}}); };
    struct Case { const char* what; float x; std::vector<Event> events; std::vector<bool> selected; };
    // Only the newly selected button posts an event; the one that loses its selection changes its
    // look silently.
    const Case cases[] = {
        {"select A", -50, Ids({1}), {true, false, false}},
        {"select C clears A", 50, Ids({1}), {false, false, true}},
        {"C again posts nothing", 50, {}, {false, false, true}},
    };
    for (const Case& c : cases) {
        Clear();
        tap(c.x);
        EXPECT_EQ(sink->events, c.events) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s[i]->IsSelected(), c.selected[static_cast<size_t>(i)]) << c.what << " " << i;
            EXPECT_EQ(Look(s[i]), c.selected[static_cast<size_t>(i)] ? "pressed" : "normal") << c.what;
        }
    }
    EXPECT_TRUE(Messages(s[2]).empty()); // selection sends no message
    Clear();
    // Selecting from code posts no event, so the group does not learn of it and two buttons are
    // selected at once. Code that needs a single selection has to clear the others itself.
    s[1]->SetSelected(true);
    EXPECT_TRUE(sink->events.empty());
    EXPECT_TRUE(s[2]->IsSelected()); // only a posted selection clears the others
}

TEST_F(Buttons, FlashingCyclesThenPauses) {
    auto* b = Make<ZUIFlashButtonClick>("Flash");
    // The flash textures are shown on the normal look, so that object needs a sprite to carry
    // them.
    b->m_NormalObj->AddComponent<ZUIMeshSprite>();
    b->m_FlashTextures = {"flash_0", "flash_1", "flash_2"};
    b->m_fFlashTime = 0.1f;
    b->m_fFlashGap = 1.0f;
    const float dt = 0.01f;
    std::vector<std::pair<float, int>> changes; // (time, new index)
    int last = b->m_iTextureIndex;
    // 300 frames of 0.01 are 3 seconds, enough to see the change expected at 2.77.
    for (int frame = 1; frame <= 300; ++frame) {
        world.Tick(dt);
        if (b->m_iTextureIndex != last) {
            last = b->m_iTextureIndex;
            changes.emplace_back(static_cast<float>(frame) * dt, last);
        }
    }
    // 1 at ~0.1 s, 2 at ~0.2, 0 at ~0.3, a pause of 1 s, then 1 at ~1.4, 2, 0, pause, 1 at ~2.7.
    const std::pair<float, int> want[] = {{0.11f, 1}, {0.22f, 2}, {0.33f, 0}, {1.44f, 1}, {1.55f, 2}, {1.66f, 0}, {2.77f, 1}};
    ASSERT_GE(changes.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_NEAR(changes[i].first, want[i].first, 0.025f) << i;
        EXPECT_EQ(changes[i].second, want[i].second) << i;
    }
    EXPECT_EQ(b->m_NormalObj->GetComponent<ZUIMeshSprite>()->texture(),
              b->m_FlashTextures[static_cast<size_t>(b->m_iTextureIndex)]);
    // No pause without a gap; nothing while disabled.
    b->m_fFlashGap = 0;
    b->m_bFlashing = true;
    b->Disable(true);
    const int frozen = b->m_iTextureIndex;
    for (int i = 0; i < 50; ++i) world.Tick(dt);
    EXPECT_EQ(b->m_iTextureIndex, frozen);
}

TEST_F(Buttons, UnionFollowsOneFingerAcrossMembers) {
    engine::GameObject* members = engine::GameObject::Create("Members"); // outside the control tree
    auto* a = Make<ZUIButtonClick>("A", -50, members->transform);
    auto* bb = Make<ZUIButtonClick>("B", 50, members->transform);
    engine::GameObject* g = Dormant("Union", sink->transform);
    auto* u = g->AddComponent<ZUIUnionButton>();
    g->AddComponent<MessageSink>();
    // The order matters: a member's index in this list is the number its events carry.
    u->buttons = {a, bb};
    g->SetActive(true);
    struct Case { const char* what; std::vector<Step> steps; std::vector<Event> events; };
    // The first number after the id is the member's index. Sliding from A to B posts 3 with the
    // old and the new index (0, 1), then 1 for B, and the release posts 2 for B. Off all members
    // nothing is posted and the last one stays current, so a release out there still ends on it.
    const Case cases[] = {
        {"A, onto B, release", {{T::Began, -50, 0}, {T::Moved, 50, 0}, {T::Ended, 50, 0}},
         {{1, 0, 0}, {3, 0, 1}, {1, 1, 0}, {2, 1, 0}}},
        {"leaving all members changes nothing", {{T::Began, 50, 0}, {T::Moved, 0, 100}, {T::Ended, 0, 100}},
         {{1, 1, 0}, {2, 1, 0}}},
        {"a miss is not consumed", {{T::Began, 0, 100}, {T::Ended, 0, 100}}, {}},
        {"cancelled ends like a release", {{T::Began, -50, 0}, {T::Canceled, -50, 0}}, {{1, 0, 0}, {2, 0, 0}}},
    };
    for (const Case& c : cases) {
        Clear();
        Feed(c.steps);
        EXPECT_EQ(sink->events, c.events) << c.what;
        // Neither the members nor the union may stay pressed, or the next case would start in the
        // middle of a gesture.
        EXPECT_FALSE(a->m_bPressed) << c.what;
        EXPECT_FALSE(bb->m_bPressed) << c.what;
        EXPECT_FALSE(u->m_IsPressed) << c.what;
    }
    // Messages are not cleared between the cases, so the first two come from the slide from A to
    // B.
    EXPECT_EQ(Messages(u).front(), "OnDown");
    EXPECT_EQ(Messages(u)[1], "OnChangeArea");
}

TEST_F(Buttons, ThePressedButtonLetsGoWhenTheInputLimiterHolds) {
    auto* b = Make<ZUIButtonClick>("Click");
    engine::GameObject* h = Dormant("InputHandler");
    // The only test here that takes the real route: touches are set on the engine's input and the
    // handler passes them to the root during a tick.
    h->AddComponent<ZUIInputHandler>()->handles = {{root, 0, false}};
    h->SetActive(true);
    auto frame = [&](std::vector<engine::Touch> touches) {
        engine::Input::SetTouches(std::move(touches));
        world.Tick(1.0f / 60);
    };
    // The middle of the 960 x 640 screen, where the button at the origin lies.
    frame({{1, {480, 320}, {0, 0}, engine::TouchPhase::Began}});
    EXPECT_TRUE(b->m_bPressed);
    CorvaneGlobalUI::Instance()->SetLimit(true);
    // The finger lifts right over the button, which would normally be a click. With the limit on,
    // the button is released and gets 2 and OnUp, but no 3 and no OnClick, and it does not stay
    // stuck in its pressed look.
    frame({{1, {480, 320}, {0, 0}, engine::TouchPhase::Ended}});
    EXPECT_FALSE(b->m_bPressed);
    EXPECT_EQ(b->m_iFingerId, -1);
    EXPECT_EQ(Look(b), "normal");
    EXPECT_EQ(sink->events, Ids({1, 2}));
    EXPECT_EQ(Messages(b), (std::vector<std::string>{"OnDown", "OnUp"}));
}
