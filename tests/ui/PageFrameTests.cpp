// The kit's page frame: turns by gesture progress against the threshold, scrubbing, roll-backs
// and their locks, immediate turns, membership and the footer's notifications.
#include "engine/anim/Animation.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIPageFrame.h"

using namespace ui_test;
using engine::Vector3;
using Flag = ZUIPage::AnimationFlag;
using T = ZUIInputType;

namespace {

// A gesture the test steers: progress and ended are set by hand.
class SteeredGesture : public ZUIGesture {
    ENGINE_COMPONENT(SteeredGesture, ZUIGesture)
public:
    // Must stay empty: if the frame passes its input on to the gesture, a working handler would
    // overwrite the values the test has set.
    void HandleInput(const ZUIInput&) override {}
};
ENGINE_DEFINE_COMPONENT(SteeredGesture) {}

// Notes the page number at each notification, so a test can check both how often the footer was
// told and what it was told.
class CountingFooter : public ZUIPageFooter {
    ENGINE_COMPONENT(CountingFooter, ZUIPageFooter)
public:
    std::vector<int> seen;
    void HandlePageFrameChange(ZUIPageFrame* f) override { seen.push_back(f->CurrentPage); }
};
ENGINE_DEFINE_COMPONENT(CountingFooter) {}

// Clip k of a page moves it to x = 10 (k + 1) over one second.
std::shared_ptr<engine::AnimationClip> Move(const std::string& name, float x) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = name;
    c->length = 1;
    engine::NodeTrack t;
    t.times = {0, 1};
    t.values = {{0, 0, 0, 0}, {x, 0, 0, 0}};
    c->tracks.push_back(t);
    return c;
}

class PageFrames : public UiTest {
protected:
    // Only scenePages is filled here; the `pages` list that the tests and Clip read is made by the
    // frame once it is active. The footer gets its frame before activation and is activated after
    // it.
    void Build(int count, bool ignoreTimeScale = false) {
        engine::GameObject* f = Dormant("Frame");
        frame = f->AddComponent<ZUIPageFrame>();
        frame->ignoreTimeScale = ignoreTimeScale;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* g = Dormant("Page" + std::to_string(i), f->transform);
            auto* anim = g->AddComponent<engine::Animation>();
            // In the order of k, so a page's resting x tells which clip brought it there: fb 10,
            // fd 20, bb 30, bd 40. The names must be those GetAnimationName returns, or Clip finds
            // no state.
            const char* names[] = {"fb", "fd", "bb", "bd"};
            for (int k = 0; k < 4; ++k) anim->AddClip(Move(names[k], 10.0f * (k + 1)));
            g->AddComponent<ZUIPage>();
            g->SetActive(true);
            frame->scenePages.push_back(g->GetComponent<ZUIPage>());
        }
        fwd = engine::GameObject::Create("Fwd")->AddComponent<SteeredGesture>();
        back = engine::GameObject::Create("Back")->AddComponent<SteeredGesture>();
        frame->forwardGesture = fwd;
        frame->backGesture = back;
        footer = Dormant("Footer")->AddComponent<CountingFooter>();
        footer->frame = frame;
        f->SetActive(true);
        footer->game_object->SetActive(true);
        world.Tick(dt);
    }
    engine::AnimationState* Clip(int page, Flag f) {
        ZUIPage* p = frame->pages[page].Get();
        return p->Animation()->GetState(p->GetAnimationName(f));
    }
    // Sends a release with a chosen progress. The steered gesture ignores the event itself; the
    // frame reads the two fields.
    void Release(SteeredGesture* g, float progress) {
        g->progress = progress;
        g->ended = true;
        frame->HandleInput(At(0, 0, T::Ended));
    }
    void SettleAll() {
        // Bounded, so a lock that is not given back shows up as a failed check and not as an
        // endless loop.
        for (int i = 0; i < 200 && frame->IsLock(); ++i) world.Tick(dt);
    }

    static constexpr float dt = 1.0f / 60;
    ZUIPageFrame* frame = nullptr;
    SteeredGesture *fwd = nullptr, *back = nullptr;
    CountingFooter* footer = nullptr;
};

} // namespace

TEST_F(PageFrames, ScenePagesStartBeforeTheFirst) {
    Build(3);
    EXPECT_EQ(frame->Count(), 3);
    EXPECT_EQ(frame->CurrentPage, -1);
    EXPECT_EQ(frame->pages[1]->GetAnimationName(Flag::BackBringIn), "bb");
    frame->Forward();
    EXPECT_EQ(frame->CurrentPage, 0);
    EXPECT_TRUE(Clip(0, Flag::ForwardBringIn)->enabled);
    EXPECT_EQ(frame->animLock, 1) << "no page -1 to dismiss";
    // The whole list is compared, so a notification sent earlier, while Build ran, would fail this
    // too.
    EXPECT_EQ(footer->seen, std::vector<int>{0});
    SettleAll();
    EXPECT_FALSE(frame->IsLock()) << "the clip's end event unlocks";
}

TEST_F(PageFrames, ReleaseAgainstTheThreshold) {
    struct Case {
        const char* what;
        int start;
        float progress;
        int wantPage;
        bool reback;
    };
    // The threshold of 0.5 is inclusive. On page 2 of 0 to 2 there is nothing to turn to, so even
    // 0.9 plays back.
    const Case cases[] = {
        {"0.5 completes the turn", 0, 0.5f, 1, false},
        {"0.49 plays both back", 0, 0.49f, 0, true},
        {"at the last page any release plays back", 2, 0.9f, 2, true},
    };
    for (const Case& c : cases) {
        Build(3);
        frame->CurrentPage = c.start;
        fwd->progress = c.progress;
        fwd->ended = false;
        frame->HandleInput(At(0, 0, T::Moved));
        EXPECT_NEAR(Clip(c.start, Flag::ForwardDismiss)->time, c.progress, 1e-5) << c.what << ": scrubbed";
        EXPECT_FALSE(frame->IsLock()) << c.what << ": scrubbing never locks";
        Release(fwd, c.progress);
        EXPECT_EQ(frame->CurrentPage, c.wantPage) << c.what;
        // The outgoing page plays the same clip either way; the sign of its speed tells a
        // completed turn from a roll-back.
        engine::AnimationState* out = Clip(c.start, Flag::ForwardDismiss);
        EXPECT_TRUE(out->enabled) << c.what;
        EXPECT_EQ(out->speed < 0, c.reback) << c.what;
        EXPECT_EQ(frame->rebackAnimLock > 0, c.reback) << c.what;
        EXPECT_TRUE(frame->IsLock()) << c.what;
        EXPECT_EQ(fwd->progress, 0) << c.what << ": the release is acted on once";
        SettleAll();
        EXPECT_FALSE(frame->IsLock()) << c.what;
        if (c.reback) {
            // Played back to time 0, where the clip's x is 0. After a completed turn this page
            // would rest at 20.
            EXPECT_NEAR(frame->pages[c.start]->transform->LocalPosition().x, 0, 1e-4) << c.what;
        }
        frame->game_object->SetActive(false);
    }
}

TEST_F(PageFrames, BackTurnNeedsAPreviousPage) {
    Build(2);
    frame->CurrentPage = 1;
    Release(back, 0.7f);
    EXPECT_EQ(frame->CurrentPage, 0);
    EXPECT_TRUE(Clip(0, Flag::BackBringIn)->enabled);
    SettleAll();
    Release(back, 0.7f);
    EXPECT_EQ(frame->CurrentPage, 0);
    // With no page before 0 the dismiss clip runs backwards and the index stays, though 0.7 is
    // past the threshold.
    EXPECT_LT(Clip(0, Flag::BackDismiss)->speed, 0);
}

TEST_F(PageFrames, ScrubbingPrimitive) {
    Build(2);
    frame->Play(0, Flag::ForwardDismiss, 1.5f, true);
    EXPECT_EQ(Clip(0, Flag::ForwardDismiss)->time, 0);
    // The sign of the time gives the direction and its size the position: -0.25 plays backwards
    // from 0.25, where x is 0.25 * 20 = 5.
    frame->Play(0, Flag::ForwardDismiss, -0.25f, true);
    EXPECT_LT(Clip(0, Flag::ForwardDismiss)->speed, 0);
    EXPECT_NEAR(Clip(0, Flag::ForwardDismiss)->time, 0.25f, 1e-6);
    EXPECT_NEAR(frame->pages[0]->transform->LocalPosition().x, 5, 1e-4) << "sampled at a quarter";
    frame->Play(5, Flag::ForwardDismiss);
    EXPECT_EQ(frame->animLock, 0) << "an index outside the list is ignored";
}

TEST_F(PageFrames, ImmediateTurnTakesNoLock) {
    Build(2);
    frame->CurrentPage = 0;
    footer->seen.clear();
    frame->Forward(true);
    EXPECT_EQ(frame->CurrentPage, 1);
    EXPECT_FALSE(frame->IsLock());
    // No tick runs between the turn and these checks, so the end poses have to be applied inside
    // the call: 20 ends fd, 10 ends fb.
    EXPECT_NEAR(frame->pages[0]->transform->LocalPosition().x, 20, 1e-4) << "dismissed pose";
    EXPECT_NEAR(frame->pages[1]->transform->LocalPosition().x, 10, 1e-4) << "brought-in pose";
    EXPECT_EQ(footer->seen, std::vector<int>{1});
    frame->Forward(true);
    EXPECT_EQ(footer->seen.size(), 1u) << "past the end nobody is told";
}

TEST_F(PageFrames, RealTimeRebackLocksTheForwardCount) {
    Build(2, true);
    frame->CurrentPage = 0;
    frame->ForwardReback();
    // Pages 0 and 1 take one lock each. In real time they count in animLock even though this is a
    // roll-back; the roll-backs in scaled time above count in rebackAnimLock.
    EXPECT_EQ(frame->animLock, 2);
    EXPECT_EQ(frame->rebackAnimLock, 0);
    SettleAll();
    EXPECT_FALSE(frame->IsLock()) << "the real-time player's finish call releases it";
}

TEST_F(PageFrames, LockedFrameTakesNoInput) {
    Build(2);
    frame->CurrentPage = 0;
    frame->Forward(false);
    fwd->progress = 0.3f;
    fwd->ended = false;
    EXPECT_FALSE(frame->HandleInput(At(0, 0, T::Moved)));
    // Frees the frame by hand while the clips of the turn are still under way.
    frame->Unlock();
    EXPECT_FALSE(frame->IsLock());
}

TEST_F(PageFrames, MembershipAndFooter) {
    Build(2);
    footer->seen.clear();
    engine::GameObject* g = Dormant("Extra");
    auto* extra = g->AddComponent<ZUIPage>();
    g->SetActive(true);
    frame->pageInitPos = {7, 8, 0};
    frame->Insert(1, extra);
    EXPECT_EQ(frame->pages[1].Get(), extra);
    EXPECT_EQ(extra->transform->Position(), Vector3(7, 8, 0));
    frame->Remove(9, false);
    frame->Remove(extra, false);
    EXPECT_EQ(frame->Count(), 2);
    EXPECT_TRUE(extra->del.empty());
    // Insert and the removal of `extra` tell the footer once each; Remove(9) finds no page and
    // tells nobody.
    EXPECT_EQ(footer->seen.size(), 2u);

    // A footer moved to another frame stops hearing the first.
    engine::GameObject* other = Dormant("Other");
    auto* second = other->AddComponent<ZUIPageFrame>();
    other->SetActive(true);
    footer->ConcernFrame(second);
    frame->Publish();
    // Still two: the first frame no longer reaches the footer, and changing frames sent nothing by
    // itself.
    EXPECT_EQ(footer->seen.size(), 2u);
    second->Publish();
    EXPECT_EQ(footer->seen.size(), 3u);
}
