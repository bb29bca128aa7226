// The animation utility on a real clip player: unknown clips and objects, the wrap mode given
// with each play, the end and fraction tests, speed by length, and the effect receiver.
#include "audio/AnimationUtil.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include "tests/support/TestSupport.h"
#include <gtest/gtest.h>

using engine::AnimationClip;
using engine::GameObject;
using engine::WrapMode;

namespace {

class AnimUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        actor = world.CreateObject("Actor");
        anim = actor->AddComponent<engine::Animation>();
        // Without this a clip could be playing that no test asked for, and the checks on what
        // plays would prove nothing.
        anim->play_automatically = false;
        // The first pair has to name its type: the list's element type is deduced from it, and the
        // bare braces after it convert to that type.
        for (auto [name, length] : {std::pair{"Shoot", 0.5f}, {"Run", 1.0f}, {"Reload", 2.0f}}) {
            auto c = std::make_shared<AnimationClip>();
            c->name = name;
            c->length = length;
            anim->AddClip(c);
        }
    }
    // The tests dereference the result unchecked, so pass only the names added in SetUp.
    engine::AnimationState* S(const char* n) { return anim->GetState(n); }
    engine::World world;
    GameObject* actor = nullptr;
    engine::Animation* anim = nullptr;
};

// Run loops from the start as a witness: each call for the missing clip, whether play, cross,
// blend or speed, has to leave it playing.
TEST_F(AnimUtilTest, UnknownClipsAndObjectsWithoutTheComponentChangeNothing) {
    AnimationUtil::PlayAnimate(actor, "Run", WrapMode::Loop);
    AnimationUtil::PlayAnimate(actor, "Missing", WrapMode::Once);
    AnimationUtil::CrossAnimate(actor, "Missing", WrapMode::Once);
    AnimationUtil::CrossAnimate(actor, "Missing", WrapMode::Once, 0.1f);
    AnimationUtil::BlendAnimate(actor, "Missing", WrapMode::Once, 0.1f);
    AnimationUtil::SetAnimationSpeedWithLength(actor, "Missing", 2);
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(actor, "Run"));
    EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(actor, "Missing"));
    // A state waiting for a clip the model lacks must not wait forever.
    EXPECT_TRUE(AnimationUtil::AnimationEnds(actor, "Missing"));
    // For an unknown clip both progress questions answer true while the playing question answers
    // false, so code that waits on either one moves on.
    EXPECT_TRUE(AnimationUtil::IsAnimationPlayedPercentage(actor, "Missing", 0.85f));

    GameObject* bare = world.CreateObject("Bare");
    // The two cases are an object without a clip player and no object at all. The cast is needed
    // because a braced list must deduce a single element type, and a plain nullptr has its own.
    for (GameObject* g : {bare, static_cast<GameObject*>(nullptr)}) {
        AnimationUtil::Stop(g);
        AnimationUtil::Stop(g, "Run");
        AnimationUtil::PlayAnimate(g, "Run", WrapMode::Loop);
        EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(g, "Run"));
    }
}

// Run lasts 1 s and is advanced by 20 steps of 0.1 s, twice its length. By then Once has run out,
// Loop is still going round, and ClampForever holds its last pose and still counts as playing.
TEST_F(AnimUtilTest, EachPlayCallSetsTheWrapModeItIsGiven) {
    struct Case { const char* how; WrapMode mode; bool playing_after_two_seconds; };
    const Case cases[] = {
        {"play", WrapMode::Once, false}, {"play", WrapMode::ClampForever, true}, {"cross", WrapMode::Loop, true},
        {"cross", WrapMode::Once, false}, {"blend", WrapMode::ClampForever, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(static_cast<int>(c.mode)));
        // The cases share one actor, so what the previous case left playing is cleared before the
        // next call.
        AnimationUtil::Stop(actor);
        // Copied to a string so that the comparisons below look at the text; comparing two char
        // pointers would compare addresses.
        std::string how = c.how;
        if (how == "play") AnimationUtil::PlayAnimate(actor, "Run", c.mode);
        else if (how == "cross") AnimationUtil::CrossAnimate(actor, "Run", c.mode);
        else AnimationUtil::BlendAnimate(actor, "Run", c.mode, 0.2f);
        EXPECT_EQ(S("Run")->wrap_mode, c.mode);
        for (int i = 0; i < 20; ++i) anim->Advance(0.1f);
        EXPECT_EQ(AnimationUtil::IsPlayingAnimation(actor, "Run"), c.playing_after_two_seconds);
    }
}

// Half weight after 0.15 s fits a linear fade of 0.3 s when no time is given; with 0.1 s given,
// the half is reached at 0.05 s.
TEST_F(AnimUtilTest, CrossAnimateFadesOverTheDefaultOrTheGivenTime) {
    AnimationUtil::PlayAnimate(actor, "Run", WrapMode::Loop);
    AnimationUtil::CrossAnimate(actor, "Reload", WrapMode::ClampForever);
    anim->Advance(0.15f);
    EXPECT_NEAR(S("Reload")->weight, 0.5f, 1e-4);
    AnimationUtil::Stop(actor);
    AnimationUtil::PlayAnimate(actor, "Run", WrapMode::Loop);
    AnimationUtil::CrossAnimate(actor, "Reload", WrapMode::ClampForever, 0.1f);
    anim->Advance(0.05f);
    EXPECT_NEAR(S("Reload")->weight, 0.5f, 1e-4);
    // 0.05 + 0.06 = 0.11 s takes the fade past its 0.1 s. Run was looping and would not end by
    // itself, so it is the finished cross-fade that stops it.
    anim->Advance(0.06f);
    EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(actor, "Run"));
}

// The fraction test includes its threshold: on the 2 s Reload, 1.7 s is exactly 0.85 and passes,
// while 1.69 s is 0.845 and does not. A clamped clip ends from its full length on, so 2.0 s and
// 3.0 s both count.
TEST_F(AnimUtilTest, EndsAndPlayedFractionReadTheClipsOwnTime) {
    struct Case { const char* clip; WrapMode mode; float time; bool ends; float fraction; bool played; };
    const Case cases[] = {
        {"Run", WrapMode::Loop, 0.0f, true, 0.0f, true},            // a loop has "ended" at once
        {"Reload", WrapMode::ClampForever, 0.0f, false, 0.0f, true}, // fraction 0: true at once
        {"Reload", WrapMode::ClampForever, 1.69f, false, 0.85f, false},
        {"Reload", WrapMode::ClampForever, 1.7f, false, 0.85f, true},
        {"Reload", WrapMode::ClampForever, 1.99f, false, 1.0f, false},
        {"Reload", WrapMode::ClampForever, 2.0f, true, 1.0f, true},  // fraction 1: from the last frame on
        {"Reload", WrapMode::ClampForever, 3.0f, true, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.time));
        AnimationUtil::Stop(actor);
        AnimationUtil::PlayAnimate(actor, c.clip, c.mode);
        // Written after the play call and never advanced, so both questions below read exactly the
        // time of the case.
        S(c.clip)->time = c.time;
        EXPECT_EQ(AnimationUtil::AnimationEnds(actor, c.clip), c.ends);
        EXPECT_EQ(AnimationUtil::IsAnimationPlayedPercentage(actor, c.clip, c.fraction), c.played);
    }
}

TEST_F(AnimUtilTest, StopOneOrAllAndSpeedFromADuration) {
    anim->Play("Run");
    // Blend keeps Run going beside Shoot; with two clips playing, the named stop can be seen to
    // end one and spare the other.
    anim->Blend("Shoot");
    AnimationUtil::Stop(actor, "Shoot");
    EXPECT_TRUE(AnimationUtil::IsPlayingAnimation(actor, "Run"));
    EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(actor, "Shoot"));
    AnimationUtil::Stop(actor);
    EXPECT_FALSE(AnimationUtil::IsPlayingAnimation(actor, "Run"));
    AnimationUtil::SetAnimationSpeedWithLength(actor, "Reload", 0.5f);
    // Speed is the clip's length over the wanted duration: 2 s squeezed into 0.5 s gives 4.
    EXPECT_FLOAT_EQ(S("Reload")->speed, 4);
}

TEST_F(AnimUtilTest, AnimCallBackSwitchesItsTargetsOffAtCreationAndOnByIndex) {
    testing_support::ExpectLogError logged_error("targetObj[");
    testing_support::ExpectLogError logged_error_2("targetObj is null!!");
    GameObject* fx = world.CreateObject("Fx");
    GameObject* spark = world.CreateObject("Spark");
    spark->transform->SetParent(fx->transform, false);
    GameObject* model = world.CreateObject("Model");
    // The object stays inactive until its targets are filled in, because the component goes
    // through targetObj in Awake, which runs on activation.
    model->SetActive(false);
    auto* cb = model->AddComponent<AnimCallBack>();
    // The null second entry serves the index 1 case below. Index 7 lies past the end of the list,
    // and both are reported in the same form instead of failing.
    cb->targetObj = {fx, nullptr};
    model->SetActive(true);  // the model is created: Awake
    EXPECT_FALSE(fx->ActiveSelf());
    // Spark is a child of Fx, and its own flag is off too: the switch goes down the hierarchy and
    // does not rely on the inactive parent hiding it. Switching on has to reach the child in the
    // same way.
    EXPECT_FALSE(spark->ActiveSelf());

    engine::LogCapture log;
    model->SendMessage("PlayEffect", std::any(1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "targetObj[1] is null!!"));
    EXPECT_FALSE(fx->ActiveSelf());
    model->SendMessage("PlayEffect", std::any(0));
    EXPECT_TRUE(fx->ActiveSelf());
    EXPECT_TRUE(spark->ActiveSelf());
    model->SendMessage("PlayEffect", std::any(7));
    EXPECT_TRUE(log.Contains("targetObj[7] is null!!"));

    engine::LogCapture none;
    // This object is active already, so Awake runs inside AddComponent, before a target could be
    // set; that is how the empty list gets reported.
    world.CreateObject("Empty")->AddComponent<AnimCallBack>();
    EXPECT_TRUE(none.Contains(engine::LogLevel::Error, "targetObj is null!!"));
}

} // namespace
