/*
 * Decides whether a sound event may start again and ramps the volume of its plays. The count limit
 * keeps expiry times per event name in a table shared by all copies: isCanPlay reads it before a
 * play and OnAudioTrigger adds to it afterwards. The fades never refuse; a new play restarts their
 * coroutines, which move the source's volume in real time and end a fade-out by stopping the sound
 * through the manager.
 */
#include "audio/ZAudioLimits.h"

#include "audio/ZAudioManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

ENGINE_DEFINE_COMPONENT(ZAudioLimitTimeAndCount) {
    b.Field("maxCount", &ZAudioLimitTimeAndCount::maxCount);
    b.Field("deltaTime", &ZAudioLimitTimeAndCount::deltaTime);
}

ENGINE_DEFINE_COMPONENT(ZAudioAuxFade) {
    b.Field("fadeInTime", &ZAudioAuxFade::fadeInTime);
    b.Field("fadeOutTime", &ZAudioAuxFade::fadeOutTime);
    b.Field("autoFadeout", &ZAudioAuxFade::autoFadeout);
}

ZAudioLimitTimeAndCount::Records ZAudioLimitTimeAndCount::s_records;

// True means the window is full. With m_max 2 and a window of 0.2 s, plays at 0.00 and 0.05 expire
// at 0.20 and 0.25: a query at 0.10 gets true, one at 0.21 drops the first entry and gets false.
// Dropping stops at the first live entry, so the deque has to stay in ascending order.
bool CountLimit::Check() {
    const double now = ZAudioNow();
    while (!timeBound.empty() && timeBound.front() < now) timeBound.pop_front();
    return static_cast<int>(timeBound.size()) >= m_max;
}

bool CountLimit::Add(double time) {
    const double now = ZAudioNow();
    while (!timeBound.empty() && timeBound.front() < now) timeBound.pop_front();
    if (static_cast<int>(timeBound.size()) > m_max) return false;
    timeBound.push_back(time);
    return true;
}

bool ZAudioLimitTimeAndCount::Limit(const std::string& name) {
    auto it = s_records.find(std::string_view(name));
    return it != s_records.end() && it->second.Check();
}

void ZAudioLimitTimeAndCount::OnAudioTrigger(const engine::AudioClipRef&) {
    const double expiry = ZAudioNow() + deltaTime;
    if (auto it = s_records.find(std::string_view(game_object->name)); it != s_records.end()) {
        it->second.Add(expiry);
    } else {
        // The first play of a name creates its record and fixes maxCount for it; later copies only
        // add expiries.
        s_records.emplace(game_object->name, CountLimit(expiry, maxCount));
    }
}

// Fades ----------------------------------------------------------------------------------------

void ZAudioAuxFade::OnAudioTrigger(const engine::AudioClipRef& clip) {
    // Ramps left from the previous play would go on writing the same volume, so they end first.
    StopAllCoroutines();
    StartCoroutine(FadeIn());
    if (autoFadeout && fadeOutTime > 0 && clip) StartCoroutine(AutoFadeOut(clip));
}

engine::Task ZAudioAuxFade::FadeIn() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (fadeInTime <= 0 || !source) co_return;
    engine::Handle<engine::AudioSource> audio = source;
    const float target = source->Volume();
    // Volume per second: a target of 0.8 over 400 ms gives 2.0, so a 0.1 s frame adds 0.2.
    const double speed = target / (fadeInTime * 0.001);
    source->SetVolume(0);
    double last = ZAudioNow();
    for (;;) {
        if (!audio) co_return;
        const double now = ZAudioNow();
        const double volume = audio->Volume() + speed * (now - last);
        last = now;
        if (volume > target) {
            audio->SetVolume(target);
            co_return;
        }
        audio->SetVolume(static_cast<float>(volume));
        co_await engine::NextFrame();
    }
}

// Waits until only the fade's length is left: a 3 s clip with a 500 ms fade starts fading after
// 2.5 s, and a clip no longer than the fade does so at once.
engine::Task ZAudioAuxFade::AutoFadeOut(engine::AudioClipRef clip) {
    const double len = clip->Length();
    const double t = fadeOutTime * 0.001;
    if (len > t) {
        const double start = ZAudioNow();
        while (!(ZAudioNow() - start > len - t)) co_await engine::NextFrame();
    }
    StartCoroutine(FadeOut(nullptr));
}

engine::Task ZAudioAuxFade::FadeOut(OnFadeOutDegelate onFadeOutDegelate) {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (fadeOutTime <= 0 || !source) co_return;
    engine::Handle<engine::AudioSource> audio = source;
    const double speed = source->Volume() / (fadeOutTime * 0.001);
    double last = ZAudioNow();
    // A silent source would never fall below 0: it has reached silence already.
    double volume = speed > 0 ? source->Volume() : -1.0;
    while (volume >= 0) {
        const double now = ZAudioNow();
        volume = audio->Volume() - speed * (now - last);
        last = now;
        if (volume < 0) break;
        audio->SetVolume(static_cast<float>(volume));
        co_await engine::NextFrame();
        // The source may be destroyed while the coroutine waits; the callback is then not made.
        if (!audio) co_return;
    }
    audio->SetVolume(0);
    if (ZAudioManager* manager = ZAudioManager::instance()) manager->StopSound(audio.Get());
    if (onFadeOutDegelate) onFadeOutDegelate();
}
