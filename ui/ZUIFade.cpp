/*
 * Blends the colour of a covering sprite over time to fade a screen in or out. FadeIn and FadeOut
 * set the state and the first colour, and Update then moves the running fade on through Advance
 * until its time is over. The end of a fade runs its callback, and a fade-out with a scene name
 * then loads that scene.
 */
#include "ui/ZUIFade.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "ui/ZUIMeshSprite.h"

ENGINE_DEFINE_COMPONENT(ZUIFade) {
    b.Field("autoFadeInWhenStart", &ZUIFade::autoFadeInWhenStart);
    b.Field("fadeInColorBegin", &ZUIFade::fadeInColorBegin);
    b.Field("fadeInColorEnd", &ZUIFade::fadeInColorEnd);
    b.Field("fadeInTime", &ZUIFade::fadeInTime);
    b.Field("fadeOutColorBegin", &ZUIFade::fadeOutColorBegin);
    b.Field("fadeOutColorEnd", &ZUIFade::fadeOutColorEnd);
    b.Field("fadeOutTime", &ZUIFade::fadeOutTime);
    b.Method("FadeIn", &ZUIFade::FadeIn);
    b.Method("FadeOut", static_cast<void (ZUIFade::*)(const std::string&)>(&ZUIFade::FadeOut));
}

void ZUIFade::Awake() {
    transform->SetLocalScale({size.x, size.y, 1});
    m_Sprite = GetComponent<ZUIMeshSprite>();
}

void ZUIFade::Start() {
    if (autoFadeInWhenStart) FadeIn();
}

void ZUIFade::Update() {
    // With steps of at most 0.05 s, a 3 s fade takes at least 60 frames, however slow they are.
    const float dt = std::clamp(engine::Time::DeltaTime(), 0.0f, MaxStep);
    if (state == State::FadeOut) UpdateFadeOut(dt);
    else if (state == State::FadeIn) UpdateFadeIn(dt);
}

void ZUIFade::SetOverlay(const engine::Color& c) {
    if (ZUIMeshSprite* s = m_Sprite.Get()) s->SetColor(c);
}

void ZUIFade::FadeIn() {
    state = State::FadeIn;
    // Calling this or FadeOut during a fade drops the running one and starts again from the first
    // colour.
    time = 0;
    SetOverlay(fadeInColorBegin);
}

void ZUIFade::FadeOut(const std::string& scene) {
    state = State::FadeOut;
    time = 0;
    fadeOutScene = scene;
    SetOverlay(fadeOutColorBegin);
}

bool ZUIFade::Advance(float deltaTime, float length, const engine::Color& begin, const engine::Color& end) {
    time += deltaTime;
    if (m_Sprite) {
        // A zero length is at its end at once.
        const float t = length > 0 ? std::clamp(time / length, 0.0f, 1.0f) : 1.0f;
        // Linear blend written with sums and products only: from alpha 1 to 0 at t = 0.25 it gives
        // 1 + (0 - 1) * 0.25 = 0.75.
        SetOverlay(begin + (end + begin * -1.0f) * t);
    }
    if (!(time > length)) return false;
    // Set to idle before the caller runs its callback, so a callback that starts another fade is
    // not overwritten.
    state = State::Idle;
    return true;
}

void ZUIFade::UpdateFadeIn(float deltaTime) {
    if (Advance(deltaTime, fadeInTime, fadeInColorBegin, fadeInColorEnd) && OnFadeInCallback) OnFadeInCallback();
}

void ZUIFade::UpdateFadeOut(float deltaTime) {
    // An empty scene name ends here, before the callback as well as the load.
    if (!Advance(deltaTime, fadeOutTime, fadeOutColorBegin, fadeOutColorEnd) || fadeOutScene.empty()) return;
    if (OnFadeOutCallback) OnFadeOutCallback();
    if (engine::World* w = engine::World::Current()) w->LoadScene(fadeOutScene);
}

bool ZUIFade::HandleInput(const ZUIInput& input) {
    if (state == State::Idle) return false;
    return PtInControl(input.position);
}
