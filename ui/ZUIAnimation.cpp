/*
 * Computes a tween's value and writes it to a scene object. Each frame ZUIAnimation::Step moves
 * the clock and settles looping or finishing, ZUIValueAnim::DoUpdate turns the time into a float
 * through Algorithm::Lerp, and the subclass's OnValueUpdate applies it. Several subclasses replace
 * the begin value in Start with what the object currently shows. ZUIIgnoreTimeScale stands apart
 * and only measures real time between calls.
 */
#include "ui/ZUIAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "ui/ZUIControl.h"
#include "ui/ZUIMeshSprite.h"
#include "ui/ZUINeedUpdateBase.h"

ENGINE_DEFINE_COMPONENT(ZUIAnimation) {
    b.Field("m_strName", &ZUIAnimation::m_strName);
    b.Field("m_bLoop", &ZUIAnimation::m_bLoop);
    b.Field("m_bPingPong", &ZUIAnimation::m_bPingPong);
    b.Field("m_method", &ZUIAnimation::m_method);
    b.Field("m_fTimeLength", &ZUIAnimation::m_fTimeLength);
    b.Field("m_fTime", &ZUIAnimation::m_fTime);
    b.Field("m_bFinished", &ZUIAnimation::m_bFinished);
    b.Field("m_fDirection", &ZUIAnimation::m_fDirection);
}
// m_fDeltaValue is not bound because Awake derives it from these two.
ENGINE_DEFINE_COMPONENT(ZUIValueAnim) {
    b.Field("m_fBeginValue", &ZUIValueAnim::m_fBeginValue);
    b.Field("m_fEndValue", &ZUIValueAnim::m_fEndValue);
}
ENGINE_DEFINE_COMPONENT(ZUIImageAlphaAnim) {}
ENGINE_DEFINE_COMPONENT(ZUITextAlphaAnim) {}
ENGINE_DEFINE_COMPONENT(ZUIRotateAnim) {}
ENGINE_DEFINE_COMPONENT(ZUIScaleAnim) { b.Field("minValue", &ZUIScaleAnim::minValue); }
ENGINE_DEFINE_COMPONENT(ZUITransXAnim) {}
ENGINE_DEFINE_COMPONENT(ZUITransYAnim) {}
ENGINE_DEFINE_COMPONENT(ZUIIgnoreTimeScale) {}

// Easing ----------------------------------------------------------------------------------------

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kE = 2.7182817f;
} // namespace

float Algorithm::Lerp(Method method, float begin, float end, float delta, float time, float /*deltaTime*/,
                      float timeLength) {
    // A tween of no length is at its end at once rather than a division by zero.
    const bool empty = !(timeLength > 0);
    const float p = empty ? 1.0f : time / timeLength;
    const float d = end - begin;
    switch (method) {
    case Method::Damped:
        if (empty) return end;
        // A cosine swinging around `end`, fading with elapsed seconds rather than progress. It
        // crosses `end` at 1/5, 3/5 and 5/5 of the length, so it finishes there. From 0 to 10 over
        // 1 s with delta 10, time 0 gives 0 and time 0.4 overshoots to about 18.2.
        return end - std::pow(kE, -time / 2) * delta * std::cos(time * kHalfPi / (timeLength / 5));
    // At p = 1 this reaches 1 - 1/1024, about 99.9% of the way; a tween that finishes by itself
    // gets the exact end value from DoUpdate.
    case Method::ExponentialOut: return begin + d * (1 - std::pow(2.0f, -10 * p));
    // The 0.001 nearly cancels 2^-10 at p = 0, so the curve starts almost exactly at `begin`.
    case Method::ExponentialIn: return begin + d * (std::pow(2.0f, 10 * (p - 1)) - 0.001f);
    case Method::SineIn: return begin + d * (1 - std::cos(p * kHalfPi));
    case Method::SineOut: return begin + d * std::sin(p * kHalfPi);
    case Method::SineInAndOut: return begin + d * (-0.5f * (std::cos(p * kPi) - 1));
    case Method::Line:
    default: return begin + d * p;
    }
}

// Timing ----------------------------------------------------------------------------------------

void ZUIAnimation::Step(float deltaTime) {
    if (m_bFinished) return;
    m_fTime += deltaTime * m_fDirection;
    const float L = m_fTimeLength;
    if (!m_bLoop && !m_bPingPong) {
        // The time may stand past L here. DoUpdate still runs once below and, seeing the flag,
        // writes the end value instead of the overshoot.
        if (m_fTime >= L) m_bFinished = true;
    } else if (m_bLoop && !m_bPingPong) {
        // The overshoot is dropped: with L = 1, a time of 1.05 restarts at 0, not 0.05.
        if (m_fTime >= L) m_fTime = 0;
    } else if (!m_bLoop) {
        // One trip out and back: the clock is held at L and reversed, and the tween finishes when
        // it is back at 0.
        if (m_fTime >= L) {
            m_fTime = L;
            m_fDirection = -m_fDirection;
        } else if (m_fTime <= 0) {
            m_bFinished = true;
        }
    } else if (m_fTime >= L || m_fTime <= 0) {
        // Clamped to the limit it passed before turning, so the next step heads back inside the
        // range.
        m_fTime = m_fTime >= L ? L : 0;
        m_fDirection = -m_fDirection;
    }
    DoUpdate(deltaTime);
}

void ZUIAnimation::Update() { Step(engine::Time::DeltaTime()); }

void ZUIAnimation::UpdateImmdietly() {
    m_fTimeLength = m_fTime;
    // Runs before the flag is raised, so on a running ping-pong tween the value is that of
    // progress 1, not the begin value.
    DoUpdate(m_fTime);
    m_bFinished = true;
}

void ZUIValueAnim::Awake() { m_fDeltaValue = m_fEndValue - m_fBeginValue; }

void ZUIValueAnim::DoUpdate(float deltaTime) {
    float v = Algorithm::Lerp(m_method, m_fBeginValue, m_fEndValue, m_fDeltaValue, m_fTime, deltaTime, m_fTimeLength);
    // A finished ping-pong tween has returned, so it rests at its begin value.
    if (m_bFinished) v = m_bPingPong ? m_fBeginValue : m_fEndValue;
    OnValueUpdate(v);
}

// Targets ---------------------------------------------------------------------------------------

void ZUIImageAlphaAnim::Start() {
    m_Sprite = GetComponent<ZUIMeshSprite>();
    // The fade starts from the alpha now shown, replacing the begin value set in the scene.
    if (ZUIMeshSprite* s = m_Sprite.Get()) m_fBeginValue = s->alpha();
}

void ZUIImageAlphaAnim::OnValueUpdate(float value) {
    ZUIMeshSprite* s = m_Sprite.Get();
    // An unchanged alpha returns early and so does not flag the sprite for an update.
    if (!s || s->alpha() == value) return;
    s->SetNeedUpdate(true);
    s->SetAlpha(value);
}

void ZUITextAlphaAnim::Start() {
    if (auto* r = GetComponent<engine::Renderer>()) m_Material = r->GetMaterial();
    if (m_Material) m_fBeginValue = m_Material->GetColor().a;
}

void ZUITextAlphaAnim::OnValueUpdate(float value) {
    if (!m_Material) return;
    engine::Color c = m_Material->GetColor();
    c.a = value;
    m_Material->SetColor(c);
}

// The angle is tweened as a plain number, with no shortest way round: from 350 to an end of 10 it
// runs down through 180.
void ZUIRotateAnim::Start() { m_fBeginValue = transform->EulerAngles().z; }

void ZUIRotateAnim::OnValueUpdate(float value) {
    const engine::Vector3 e = transform->EulerAngles();
    transform->SetEulerAngles({e.x, e.y, value});
}

// Unlike the other tweens, this one imposes its begin value on the object instead of reading it.
void ZUIScaleAnim::Start() { transform->SetLocalScale(engine::Vector3(m_fBeginValue)); }

void ZUIScaleAnim::OnValueUpdate(float value) { transform->SetLocalScale(engine::Vector3(minValue + value)); }

void ZUITransXAnim::Start() {
    // Taken in world space, so m_fEndValue is a world x as well, not an offset.
    m_fBeginValue = transform->Position().x;
    m_NeedUpdateBase = GetComponent<ZUINeedUpdateBase>();
}

void ZUITransXAnim::OnValueUpdate(float value) {
    engine::Vector3 p = transform->Position();
    p.x = value;
    transform->SetPosition(p);
    // Flagged on every step, clipped or not, unlike the y tween.
    if (ZUINeedUpdateBase* n = m_NeedUpdateBase.Get()) n->SetNeedUpdate(true);
}

void ZUITransYAnim::Start() {
    m_fBeginValue = transform->Position().y;
    m_Controller = GetComponent<ZUIControlImpl>();
    m_NeedUpdateBase = GetComponent<ZUINeedUpdateBase>();
}

void ZUITransYAnim::OnValueUpdate(float value) {
    engine::Vector3 p = transform->Position();
    p.y = value;
    transform->SetPosition(p);
    ZUIControlImpl* c = m_Controller.Get();
    ZUINeedUpdateBase* n = m_NeedUpdateBase.Get();
    if (c && c->m_showClipObj && n) n->SetNeedUpdate(true);
}

// Real time -------------------------------------------------------------------------------------

void ZUIIgnoreTimeScale::Start() { mTime = static_cast<float>(engine::Time::RealTimeSinceStartup()); }
// Restarts the clock, so time spent disabled is not counted. Otherwise a component re-enabled
// after 10 s would take a first step of 10 s and throw its clip to the end.
void ZUIIgnoreTimeScale::OnEnable() { mTime = static_cast<float>(engine::Time::RealTimeSinceStartup()); }

float ZUIIgnoreTimeScale::UpdateRealTimeDelta() {
    const float now = static_cast<float>(engine::Time::RealTimeSinceStartup());
    mDelta = std::max(0.0f, now - mTime);
    mTime = now;
    return mDelta;
}
