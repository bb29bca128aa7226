// Tweens: easing values, the loop modes over time, exact final values, time scale 0, jumping to
// the end, and where each tween puts its value.
#include "tests/ui/UiTestSupport.h"
#include "ui/ZUIAnimation.h"
#include "ui/ZUIMeshSprite.h"

#include <cmath>

using namespace ui_test;
using M = Algorithm::Method;

namespace {

// A value tween that records what it reports.
class RecordingAnim : public ZUIValueAnim {
    ENGINE_COMPONENT(RecordingAnim, ZUIValueAnim)
public:
    std::vector<float> values;
    void OnValueUpdate(float v) override { values.push_back(v); }
};

template <class A = RecordingAnim>
A* MakeTween(float begin, float end, float length, M method = M::Line, bool loop = false, bool pingPong = false) {
    engine::GameObject* g = Dormant("Tween");
    A* a = g->AddComponent<A>();
    a->m_fBeginValue = begin;
    a->m_fEndValue = end;
    a->m_fTimeLength = length;
    a->m_method = method;
    a->m_bLoop = loop;
    a->m_bPingPong = pingPong;
    g->SetActive(true);
    return a;
}

class Tweens : public UiTest {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        UiTest::TearDown();
    }
    void Ticks(int n, float dt) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
};

} // namespace

ENGINE_DEFINE_COMPONENT(RecordingAnim) {}

TEST(Easing, ValuesOfEachFamily) {
    // begin 0, end 10 over 2 seconds unless the case says otherwise.
    struct Case { M method; float time, length, expected; } cases[] = {
        {M::Line, 1, 2, 5},
        {M::Line, 0, 2, 0},
        {static_cast<M>(9), 1, 2, 5}, // an unknown method is linear
        {M::ExponentialOut, 1, 2, 9.6875f},
        {M::ExponentialOut, 0, 2, 0},
        {M::ExponentialIn, 1, 2, 0.3025f},
        {M::ExponentialIn, 2, 2, 9.99f}, // never quite reaches the end by itself
        {M::SineIn, 1, 2, 2.9289322f},
        {M::SineOut, 1, 2, 7.0710678f},
        {M::SineInAndOut, 1, 2, 5},
        {M::SineInAndOut, 0.5f, 2, 1.4644661f},
        {M::Damped, 0, 2, 0},            // end - amplitude
        {M::Damped, 0.4f, 2, 10},        // cosine at a quarter turn
        {M::Damped, 0.8f, 2, 16.703200f}, // overshoot by e^-0.4 of the amplitude
        {M::Damped, 2, 2, 10},
        {M::Line, 1, 0, 10},             // no length: at the end, not a division by zero
        {M::Damped, 1, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Algorithm::Lerp(c.method, 0, 10, 10, c.time, 0.1f, c.length), c.expected, 1e-4f)
            << static_cast<int>(c.method) << " t=" << c.time << " L=" << c.length;
}

TEST(Easing, DampedUsesTheGivenAmplitude) {
    // The amplitude is the tween's stored delta, not end - begin.
    EXPECT_NEAR(Algorithm::Lerp(M::Damped, 0, 10, 4, 0, 0, 2), 6, 1e-5f);
}

TEST_F(Tweens, LoopModesOverTime) {
    struct Case {
        const char* name;
        bool loop, pingPong;
        float dt;
        int frames;
        std::vector<float> values;
        bool finished;
    } cases[] = {
        {"once", false, false, 0.25f, 5, {2.5f, 5, 7.5f, 10}, true},
        {"once, overshooting", false, false, 0.3f, 5, {3, 6, 9, 10}, true},
        {"loop", true, false, 0.3f, 5, {3, 6, 9, 0, 3}, false},
        {"ping-pong", false, true, 0.25f, 9, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}, true},
        {"ping-pong, overshooting", false, true, 0.3f, 9, {3, 6, 9, 10, 7, 4, 1, 0}, true},
        {"looping ping-pong", true, true, 0.3f, 9, {3, 6, 9, 10, 7, 4, 1, 0, 3}, false},
    };
    for (const Case& c : cases) {
        RecordingAnim* a = MakeTween(0, 10, 1, M::Line, c.loop, c.pingPong);
        Ticks(c.frames, c.dt);
        ASSERT_EQ(a->values.size(), c.values.size()) << c.name;
        for (size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(a->values[i], c.values[i], 1e-4f) << c.name << " #" << i;
        EXPECT_EQ(a->m_bFinished, c.finished) << c.name;
        world.DestroyImmediate(a->game_object);
    }
}

TEST_F(Tweens, FinishingFrameReportsTheExactEnd) {
    // ExponentialIn alone would stop at 0.999 of the way.
    RecordingAnim* a = MakeTween(0, 10, 2, M::ExponentialIn);
    Ticks(3, 0.3f);
    Ticks(8, 0.25f);
    ASSERT_TRUE(a->m_bFinished);
    EXPECT_EQ(a->values.back(), 10.0f);
    const size_t n = a->values.size();
    world.Tick(0.25f);
    EXPECT_EQ(a->values.size(), n) << "a finished tween reports nothing more";
}

TEST_F(Tweens, TimeScaleZeroStopsTweensButNotRealTime) {
    RecordingAnim* a = MakeTween(0, 10, 1);
    engine::GameObject* g = engine::GameObject::Create("Real");
    auto* real = g->AddComponent<ZUIIgnoreTimeScale>();
    world.Tick(0.25f);
    real->UpdateRealTimeDelta();
    engine::Time::SetTimeScale(0);
    Ticks(4, 0.25f);
    EXPECT_FLOAT_EQ(a->m_fTime, 0.25f);
    EXPECT_FALSE(a->m_bFinished);
    EXPECT_NEAR(real->UpdateRealTimeDelta(), 1.0f, 1e-5f);
    EXPECT_NEAR(real->realTimeDelta(), 1.0f, 1e-5f);
    EXPECT_EQ(real->UpdateRealTimeDelta(), 0.0f);
    engine::Time::SetTimeScale(1);
    world.Tick(0.25f);
    EXPECT_FLOAT_EQ(a->m_fTime, 0.5f);
}

TEST_F(Tweens, UpdateImmediatelyJumpsToTheEndAndKeepsTheShorterLength) {
    RecordingAnim* a = MakeTween(0, 10, 1);
    Ticks(2, 0.2f);
    ASSERT_NEAR(a->m_fTime, 0.4f, 1e-6f);
    a->UpdateImmdietly();
    EXPECT_NEAR(a->values.back(), 10, 1e-5f);
    EXPECT_NEAR(a->m_fTimeLength, 0.4f, 1e-6f);
    EXPECT_TRUE(a->m_bFinished);

    // The press effect's use: a new end value, cleared flag, jump.
    a->m_fEndValue = 4;
    a->m_bFinished = false;
    a->UpdateImmdietly();
    EXPECT_NEAR(a->values.back(), 4, 1e-5f);
}

TEST_F(Tweens, DeltaIsTakenBeforeTheBeginValueIsReadFromTheObject) {
    engine::GameObject* g = Dormant("Moving");
    g->transform->SetPosition({30, 0, 0});
    auto* a = g->AddComponent<ZUITransXAnim>();
    a->m_fBeginValue = 0;
    a->m_fEndValue = 10;
    a->m_fTimeLength = 1;
    a->m_method = M::Damped;
    g->SetActive(true);
    world.Tick(0.0001f);
    EXPECT_FLOAT_EQ(a->m_fBeginValue, 30);
    EXPECT_FLOAT_EQ(a->m_fDeltaValue, 10);
}

TEST_F(Tweens, TargetsReceiveTheValue) {
    // Scale: minValue 0.2, begin 1 shows 1 at start and about 1.2 after its first update.
    {
        auto* s = MakeTween<ZUIScaleAnim>(1, 2, 1);
        s->minValue = 0.2f;
        s->Start();
        EXPECT_FLOAT_EQ(s->transform->LocalScale().x, 1);
        world.Tick(0.01f);
        EXPECT_NEAR(s->transform->LocalScale().x, 1.21f, 1e-4f);
        EXPECT_NEAR(s->transform->LocalScale().z, 1.21f, 1e-4f);
    }
    // Rotation about z in degrees, begin read from the object.
    {
        engine::GameObject* g = Dormant("Turn");
        g->transform->SetEulerAngles({0, 0, 10});
        auto* r = g->AddComponent<ZUIRotateAnim>();
        r->m_fEndValue = 50;
        r->m_fBeginValue = 10;
        r->m_fTimeLength = 1;
        g->SetActive(true);
        Ticks(2, 0.25f);
        EXPECT_NEAR(r->transform->EulerAngles().z, 30, 1e-3f);
    }
    // Image alpha: begin from the sprite, sprite flagged when it changes.
    {
        engine::GameObject* g = Dormant("Fading");
        auto* sprite = g->AddComponent<ZUIMeshSprite>();
        sprite->m_color.a = 0.8f;
        auto* a = g->AddComponent<ZUIImageAlphaAnim>();
        a->m_fBeginValue = 0.8f;
        a->m_fEndValue = 0;
        a->m_fTimeLength = 1;
        g->SetActive(true);
        Ticks(3, 0.25f);
        EXPECT_NEAR(sprite->alpha(), 0.2f, 1e-5f);
        Ticks(2, 0.25f);
        EXPECT_EQ(sprite->alpha(), 0.0f);
    }
    // Y position flags a rebuild only for a clipped control.
    {
        engine::GameObject* clip = engine::GameObject::Create("Clip");
        for (bool clipped : {false, true}) {
            engine::GameObject* g = Dormant("Sliding");
            auto* control = g->AddComponent<ZUIControlImpl>();
            if (clipped) control->m_showClipObj = clip;
            auto* flag = g->AddComponent<ZUINeedUpdateBase>();
            auto* y = g->AddComponent<ZUITransYAnim>();
            y->m_fEndValue = 8;
            y->m_fTimeLength = 1;
            g->SetActive(true);
            world.Tick(0);
            flag->SetNeedUpdate(false);
            Ticks(2, 0.25f);
            EXPECT_NEAR(g->transform->Position().y, 4, 1e-5f);
            EXPECT_EQ(flag->m_bNeedUpdate, clipped);
        }
    }
}
