#pragma once
// Limits on a sound event's own object: a count per time window shared by every copy of one
// event name, and the fades that ramp each play in and out.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "audio/ZAudioInterfaces.h"
#include "engine/core/Task.h"

struct CountLimit {
    std::deque<double> timeBound; // expiry times, oldest first
    int m_max = 0;

    CountLimit(double t, int m) : timeBound{t}, m_max(m) {}
    bool Check();
    bool Add(double time);
};

class ZAudioLimitTimeAndCount : public IZAudioLimit {
    ENGINE_COMPONENT(ZAudioLimitTimeAndCount, IZAudioLimit)
public:
    int   maxCount = 0;
    float deltaTime = 0.2f; // seconds

    bool isCanPlay() override { return !Limit(game_object->name); }
    void OnAudioTrigger(const engine::AudioClipRef& clip) override;

    static bool Limit(const std::string& name);
    static void ClearRecords() { s_records.clear(); }

    // One record per event name, looked up without building a key string on each trigger.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using Records = std::unordered_map<std::string, CountLimit, NameHash, std::equal_to<>>;
    static Records s_records;
};

using OnFadeOutDegelate = std::function<void()>;

class ZAudioAuxFade : public IZAudioLimit {
    ENGINE_COMPONENT(ZAudioAuxFade, IZAudioLimit)
public:
    int  fadeInTime = 0;  // milliseconds
    int  fadeOutTime = 0; // milliseconds; 0 or less: no fade-out at all
    bool autoFadeout = false;

    bool isCanPlay() override { return true; }
    void OnAudioTrigger(const engine::AudioClipRef& clip) override;

    engine::Task FadeIn();
    engine::Task AutoFadeOut(engine::AudioClipRef clip);
    // Started by the caller on this component; calls back once the sound reached silence.
    engine::Task FadeOut(OnFadeOutDegelate onFadeOutDegelate);
};
