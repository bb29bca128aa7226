// The extended page frame: turns and roll-backs by drag distance, clips started at the released
// point, settling onto the carriers, the lock, removal, and the gesture's area.
#include "engine/anim/Animation.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIPageFrameEx.h"

using namespace ui_test;
using engine::Vector3;
using T = ZUIInputType;
using State = ZUIPageEx::PlayingState;

namespace {

// Forward moves a page 100 units left over one second, backward 100 units right.
std::shared_ptr<engine::AnimationClip> Slide(const char* name, float dx) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = name;
    c->length = 1;
    engine::NodeTrack t;
    t.times = {0, 1};
    t.values = {{0, 0, 0, 0}, {dx, 0, 0, 0}};
    c->tracks.push_back(t);
    return c;
}

// Fixture of one frame with `count` pages and a gesture. Drag feeds the frame a whole touch,
// SettleAll runs the world until the lock is free, and Page and Clip read what the touch left
// behind.
class PageFrameEx : public UiTest {
protected:
    // Objects are filled in while inactive and then activated, the frame last, so that it comes up
    // with its pages and its gesture already assigned.
    void Build(int count) {
        engine::GameObject* f = Dormant("Frame");
        frame = f->AddComponent<ZUIPageFrameEx>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* g = Dormant("Page" + std::to_string(i), f->transform);
            // The spacing equals the clips' travel of 100 units, so a full turn brings the
            // neighbour exactly to where the current page stood.
            g->transform->SetLocalPosition({i * 100.0f, 0, 0});
            auto* anim = g->AddComponent<engine::Animation>();
            anim->AddClip(Slide("fwd", -100));
            anim->AddClip(Slide("back", 100));
            auto* p = g->AddComponent<ZUIPageEx>();
            p->size = {100, 100};
            p->clipForward = "fwd";
            p->clipBackward = "back";
            g->SetActive(true);
            frame->pages.push_back(p);
        }
        engine::GameObject* gg = Dormant("Gesture", f->transform);
        gesture = gg->AddComponent<HorizontalPageGesture>();
        // The drag that stands for the whole one-second clip: dx / 480 is the clip time, so 120
        // gives 0.25 and 240 gives 0.5.
        gesture->xDistance = 480;
        gesture->size = {480, 320};
        gg->SetActive(true);
        frame->gesture = gesture;
        f->SetActive(true);
        world.Tick(dt);
    }
    bool Drag(float dx) {
        frame->HandleInput(At(0, 0, T::Began));
        frame->HandleInput(At(dx / 2, 0, T::Moved));
        frame->HandleInput(At(dx, 0, T::Moved));
        return frame->HandleInput(At(dx, 0, T::Ended));
    }
    ZUIPageEx* Page(int i) { return frame->pages[i].Get(); }
    engine::AnimationState* Clip(int i, const char* name) { return Page(i)->Animation()->GetState(name); }
    void SettleAll() {
        // The cap of 200 ticks is about 3.3 seconds, well over a one-second clip. A lock that is
        // stuck ends the loop and fails the caller's next check instead of hanging the run.
        for (int i = 0; i < 200 && frame->IsLock(); ++i) world.Tick(dt);
    }

    static constexpr float dt = 1.0f / 60;
    ZUIPageFrameEx* frame = nullptr;
    HorizontalPageGesture* gesture = nullptr;
};

} // namespace

TEST_F(PageFrameEx, PagesSitOnTheirCarriers) {
    Build(3);
    for (int i = 0; i < 3; ++i) {
        engine::Transform* carrier = frame->GetPageHandle(Page(i));
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->game_object->name, "PageHandle");
        EXPECT_EQ(carrier->Parent(), frame->transform);
        // The carrier takes over the place the page was given in Build, and the page itself goes
        // to zero beneath it.
        EXPECT_EQ(carrier->LocalPosition(), Vector3(i * 100.0f, 0, 0));
        EXPECT_EQ(Page(i)->transform->LocalPosition(), Vector3(0));
        EXPECT_EQ(Page(i)->PageFrame.Get(), frame);
    }
    EXPECT_EQ(frame->CurrentPage(), Page(0));
}

TEST_F(PageFrameEx, ReleaseTurnsAtTheSetDistance) {
    struct Case {
        const char* what;
        int startPage;
        float dx;
        int wantPage;
        const char* clip;
        float wantSpeed;
        float wantTime;
        State state;
    };
    // The turn needs a quarter of xDistance: 120 / 480 = 0.25 is enough, 119 / 480 = 0.248 is not.
    // A drag towards a missing neighbour plays back even when it is long enough.
    const Case cases[] = {
        {"left 120 turns forward", 0, -120, 1, "fwd", 1, 0.25f, State::FORWARD},
        {"left 119 plays back", 0, -119, 0, "fwd", -1, 119 / 480.0f, State::FORWARD_ROLLBACK},
        {"right 120 turns back", 1, 120, 0, "back", 1, 0.25f, State::BACKWARD},
        {"right 120 at the first page plays back", 0, 120, 0, "back", -1, 0.25f, State::BACKWARD_ROLLBACK},
        {"left 200 at the last page plays back", 2, -200, 2, "fwd", -1, 200 / 480.0f, State::FORWARD_ROLLBACK},
    };
    for (const Case& c : cases) {
        Build(3);
        frame->currentPageIndex = c.startPage;
        Drag(c.dx);
        EXPECT_EQ(frame->currentPageIndex, c.wantPage) << c.what;
        // One lock for each of the three pages, since all of them play the clip and not just the
        // two that trade places.
        EXPECT_EQ(frame->handleLock, 3) << c.what;
        for (int i = 0; i < 3; ++i) {
            engine::AnimationState* s = Clip(i, c.clip);
            EXPECT_TRUE(s->enabled) << c.what;
            EXPECT_FLOAT_EQ(s->speed, c.wantSpeed) << c.what;
            EXPECT_NEAR(s->time, c.wantTime, 1e-5) << c.what;
            EXPECT_EQ(Page(i)->playingState, c.state) << c.what;
        }
        EXPECT_FALSE(frame->Forward(1)) << c.what << ": locked";
        EXPECT_FALSE(frame->HandleInput(At(0, 0, T::Began))) << c.what << ": input goes nowhere while locked";
        frame->game_object->SetActive(false);
    }
}

TEST_F(PageFrameEx, DragScrubsEveryPage) {
    Build(2);
    frame->HandleInput(At(0, 0, T::Began));
    EXPECT_TRUE(frame->HandleInput(At(-240, 0, T::Moved))) << "the gesture consumes the drag";
    // 240 / 480 = 0.5 of a clip that travels -100 gives -50, for each page relative to its own
    // carrier.
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(Page(i)->transform->LocalPosition().x, -50, 1e-4);
    EXPECT_EQ(frame->handleLock, 0);
}

TEST_F(PageFrameEx, FinishedClipsMoveOntoTheCarriersAndUnlock) {
    Build(3);
    Drag(-240); // half way: the clips start at 0.5
    ASSERT_EQ(frame->currentPageIndex, 1);
    SettleAll();
    EXPECT_FALSE(frame->IsLock());
    for (int i = 0; i < 3; ++i) {
        // The clip's -100 has passed to the carriers, which now stand at -100, 0 and 100.
        EXPECT_NEAR(frame->GetPageHandle(Page(i))->LocalPosition().x, i * 100.0f - 100, 1e-3) << i;
        // The pages must be back at zero, as both clips start from zero: a leftover offset would
        // make the next turn jump.
        EXPECT_EQ(Page(i)->transform->LocalPosition(), Vector3(0)) << i;
        EXPECT_EQ(Page(i)->playingState, State::IDLE) << i;
    }
    // A later tap does not act on the old release again.
    frame->HandleInput(At(0, 300, T::Began));
    frame->HandleInput(At(0, 300, T::Ended));
    EXPECT_EQ(frame->currentPageIndex, 1);
    EXPECT_FALSE(frame->IsLock());

    // A played-back drag returns every page to its place.
    Drag(-60);
    // 60 / 480 = 0.125 is under a quarter, so the index stays, yet the clips running back hold the
    // lock as a turn does.
    EXPECT_TRUE(frame->IsLock());
    SettleAll();
    EXPECT_FALSE(frame->IsLock());
    EXPECT_EQ(frame->currentPageIndex, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(frame->GetPageHandle(Page(i))->LocalPosition().x, i * 100.0f - 100, 1e-3) << i;
}

TEST_F(PageFrameEx, TouchOutsideTheAreaGoesToTheCurrentPage) {
    Build(2);
    // The area is centred on the gesture, so 100 wide reaches from -50 to 50 and the touch at 200
    // misses it.
    gesture->size = {100, 100};
    EXPECT_FALSE(frame->HandleInput(At(200, 0, T::Began)));
    EXPECT_EQ(gesture->fingerId, -1);
    EXPECT_FALSE(frame->HandleInput(At(100, 0, T::Moved)));
    EXPECT_EQ(frame->currentPageIndex, 0);
    EXPECT_TRUE(gesture->PointtIn({49, 49}));
    EXPECT_FALSE(gesture->PointtIn({51, 0}));
}

TEST_F(PageFrameEx, RemoveKeepsOrDestroysThePage) {
    Build(3);
    ZUIPageEx* kept = Page(0);
    engine::Transform* carrier = frame->GetPageHandle(kept);
    // A handle can still be asked whether its object lives after the destruction; the raw carrier
    // pointer could not be.
    engine::Handle<engine::GameObject> carrierObj(carrier->game_object);
    frame->Remove(kept, false);
    world.Tick(dt);
    EXPECT_EQ(kept->transform->Parent(), nullptr);
    EXPECT_FALSE(carrierObj.IsAlive());
    EXPECT_EQ(frame->pages.size(), 2u);

    // The list has closed up: Page(0) is now what Build made as page 1.
    engine::Handle<engine::GameObject> gone(Page(0)->game_object);
    frame->Remove(0, true);
    world.Tick(dt);
    EXPECT_FALSE(gone.IsAlive());
    EXPECT_EQ(frame->pages.size(), 1u);
}

TEST_F(PageFrameEx, RealTimeTurnAtFullTimeEndsAtOnce) {
    Build(2);
    frame->ignoreTimeScale = true;
    // 1.5 lies past the clip's one second, so nothing is left to play and the pages are idle
    // before the call returns.
    EXPECT_TRUE(frame->Forward(1.5f));
    EXPECT_EQ(frame->currentPageIndex, 1);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Page(i)->playingState, State::IDLE) << i;
    EXPECT_TRUE(frame->IsLock());
    world.Tick(dt);
    EXPECT_FALSE(frame->IsLock()) << "unlocked one frame later";
}
