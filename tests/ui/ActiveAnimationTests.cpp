// Clip animations played in real time: they run at time scale 0, finish once with their message,
// toggle back from where they stand, deactivate on the chosen direction, and loop via the player.
#include "engine/anim/Animation.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIActiveAnimation.h"

using namespace ui_test;

namespace {

// A script on the animated object: counts the finish messages.
class FinishSink : public engine::Component {
    // The macro and the ENGINE_DEFINE_COMPONENT line further down belong together: the second
    // registers OnTurned under its name, and that string is how the finish message finds it.
    ENGINE_COMPONENT(FinishSink, engine::Component)
public:
    int finished = 0;
    void OnTurned() { ++finished; }
};

// A one-second clip sliding the object from x 0 to x 10.
std::shared_ptr<engine::AnimationClip> Slide(const std::string& name = "Slide") {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    // The length equals the last key time, so x is ten times the clip time all the way: time 0.25
    // gives x 2.5, time 0.5 gives x 5.
    clip->length = 1;
    engine::NodeTrack track;
    track.times = {0, 1};
    track.values = {engine::Vector4(0, 0, 0, 0), engine::Vector4(10, 0, 0, 0)};
    clip->tracks.push_back(track);
    return clip;
}

class ActiveAnimations : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        page = engine::GameObject::Create("Page");
        anim = page->AddComponent<engine::Animation>();
        // Registered under the default name "Slide", which Time() and the tests look up.
        anim->AddClip(Slide());
        sink = page->AddComponent<FinishSink>();
    }
    void TearDown() override {
        // The time scale is global, so a test that sets it to 0 would otherwise leave later tests
        // paused.
        engine::Time::SetTimeScale(1);
        UiTest::TearDown();
    }
    // Steps of 0.25 are exact in binary, so their sums hit 0 and 1 exactly and the end positions
    // can be compared with EXPECT_EQ. The first tick after enabling adds no time: n ticks from a
    // fresh start advance the clip by (n - 1) * dt.
    void Ticks(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    float X() const { return page->transform->LocalPosition().x; }
    float Time() const { return anim->GetState("Slide")->time; }

    engine::GameObject* page = nullptr;
    engine::Animation* anim = nullptr;
    FinishSink* sink = nullptr;
};

} // namespace

ENGINE_DEFINE_COMPONENT(FinishSink) { b.Method("OnTurned", &FinishSink::OnTurned); }

TEST_F(ActiveAnimations, PlaysInRealTimeAndFinishesOnce) {
    engine::Time::SetTimeScale(0); // a paused game still turns its pages
    ZUIActiveAnimation* a = ZUIActiveAnimation::Play(anim, "Slide", ZUIDirection::Forward);
    ASSERT_NE(a, nullptr);
    // Set after Play but before the first tick; the clip can only finish during a tick, so the
    // name is in place in time.
    a->callWhenFinished = "OnTurned";
    EXPECT_FALSE(anim->IsEnabled()) << "the clip player is not left to advance the clip itself";
    Ticks(3); // the first frame after enabling starts the clock
    EXPECT_NEAR(Time(), 0.5f, 1e-5f);
    EXPECT_NEAR(X(), 5, 1e-4f);
    // From 0.5 two more steps reach exactly 1, the end of the clip, where the message goes out and
    // the component switches itself off.
    Ticks(2);
    EXPECT_EQ(Time(), 1);
    EXPECT_NEAR(X(), 10, 1e-4f);
    EXPECT_EQ(sink->finished, 1);
    EXPECT_FALSE(a->IsEnabled());
    // Further frames at the end must not send the message again.
    Ticks(3);
    EXPECT_EQ(sink->finished, 1);
}

TEST_F(ActiveAnimations, ToggleRunsBackFromWhereItStands) {
    ZUIActiveAnimation* a = ZUIActiveAnimation::Play(anim, "Slide", ZUIDirection::Forward);
    Ticks(3);
    ASSERT_NEAR(Time(), 0.5f, 1e-5f);
    // The result is ignored on purpose: the checks below go on through a, so this call has to
    // reuse the component already on the object rather than add another.
    ZUIActiveAnimation::Play(anim, "Slide", ZUIDirection::Toggle);
    EXPECT_EQ(a->mLastDirection, ZUIDirection::Reverse);
    // No starting frame is lost here, because the component was still enabled and its clock
    // running: one tick takes 0.5 straight to 0.25.
    Ticks(1);
    EXPECT_NEAR(Time(), 0.25f, 1e-5f);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    Ticks(1);
    EXPECT_EQ(Time(), 0);
    EXPECT_FALSE(a->IsEnabled());
}

TEST_F(ActiveAnimations, DisableConditionActsOnlyAfterItsDirection) {
    struct Case { ZUIDirection dir; ZUIDisableCondition cond; bool activeAfter; } cases[] = {
        {ZUIDirection::Forward, ZUIDisableCondition::DisableAfterReverse, true},
        {ZUIDirection::Reverse, ZUIDisableCondition::DisableAfterReverse, false},
        {ZUIDirection::Forward, ZUIDisableCondition::DisableAfterForward, false},
        {ZUIDirection::Reverse, ZUIDisableCondition::DoNotDisable, true},
    };
    for (const Case& c : cases) {
        // The previous case may have left the page inactive, and with DoNothing an inactive object
        // is not played at all.
        page->SetActive(true);
        // Each run starts at the end it moves away from, so it has the whole clip to cover
        // whatever the previous case left behind.
        anim->GetState("Slide")->time = c.dir == ZUIDirection::Reverse ? 1.0f : 0.0f;
        ZUIActiveAnimation::Play(anim, "Slide", c.dir, ZUIEnableCondition::DoNothing, c.cond);
        // Eight ticks are 2 seconds, enough for the starting frame and the one-second clip.
        Ticks(8);
        EXPECT_EQ(page->ActiveSelf(), c.activeAfter) << static_cast<int>(c.dir) << " " << static_cast<int>(c.cond);
    }
}

TEST_F(ActiveAnimations, InactiveObjectsPlayOnlyWhenAskedToEnable) {
    page->SetActive(false);
    // Without an enable condition the call returns null and leaves the object as it was, so
    // callers must check the result.
    EXPECT_EQ(ZUIActiveAnimation::Play(anim, "Slide", ZUIDirection::Forward), nullptr);
    EXPECT_FALSE(page->ActiveSelf());
    ZUIActiveAnimation* a = ZUIActiveAnimation::Play(anim, "Slide", ZUIDirection::Forward,
                                                     ZUIEnableCondition::EnableThenPlay, ZUIDisableCondition::DoNotDisable);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(page->ActiveSelf());
    EXPECT_TRUE(a->IsEnabled());
}

TEST_F(ActiveAnimations, ResetRewindsForTheLastDirection) {
    ZUIActiveAnimation* a = ZUIActiveAnimation::Play(anim, "Slide", ZUIDirection::Forward);
    Ticks(3);
    a->Reset();
    EXPECT_EQ(Time(), 0);
    a->Play("Slide", ZUIDirection::Reverse);
    // Moved to the middle by hand, so that the rewind to 1 shows as a jump to the end, the
    // starting point of a reverse run.
    anim->GetState("Slide")->time = 0.4f;
    a->Reset();
    EXPECT_EQ(Time(), 1);
}

TEST_F(ActiveAnimations, PlayerLoopsItsClip) {
    // The object is activated only after clip and loop are set, so the player wakes with its
    // settings complete.
    engine::GameObject* g = Dormant("Spinner");
    auto* player = g->AddComponent<ZUIActiveAnimationPlayer>();
    player->anim = Slide("Spin");
    player->loop = true;
    g->SetActive(true);
    world.Tick(0.25f);
    ASSERT_TRUE(player->activeAnimation);
    EXPECT_EQ(player->activeAnimation->callWhenFinished, ZUIActiveAnimationPlayer::FinishedMethod);
    // The test adds no Animation itself; the player has to bring one and register its clip there
    // under the clip's own name.
    auto* anim2 = g->GetComponent<engine::Animation>();
    ASSERT_NE(anim2->GetState("Spin"), nullptr);
    bool wrapped = false;
    float last = 0;
    // Twelve ticks are 3 seconds for a one-second clip. Time only grows in a forward run, so a
    // smaller value than the last one proves a rewind.
    for (int i = 0; i < 12; ++i) {
        world.Tick(0.25f);
        const float t = anim2->GetState("Spin")->time;
        if (t < last) wrapped = true;
        last = t;
    }
    EXPECT_TRUE(wrapped) << "finished, rewound and played again";

    // Switched off in the middle of a run: that run still plays to its end, and 2 seconds are
    // enough for it. The time then stays at 1 instead of wrapping.
    player->loop = false;
    for (int i = 0; i < 8; ++i) world.Tick(0.25f);
    EXPECT_TRUE(player->animFinished);
    EXPECT_EQ(anim2->GetState("Spin")->time, 1);
}
