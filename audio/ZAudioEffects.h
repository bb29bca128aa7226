#pragma once
// The three kinds of sound event: a random pick among clips (weights, spacing, jitter, loop
// modes), a sequence stepping through its clips, and a group triggering other events together
// or spread over a span. Each sits on the object of its audio source and its limits.
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/ZAudioInterfaces.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Task.h"

enum class LoopMode { Default = 0, SingleLoop = 1, MultiLoop = 2 };

class ZAudioEffectRandom : public IZAudioEvent {
    ENGINE_COMPONENT(ZAudioEffectRandom, IZAudioEvent)
public:
    bool isSfx = true;
    std::vector<engine::AudioClipRef> audioClips;
    std::vector<float> probability;
    float volumOffset = 0;
    float pitchOffset = 0;
    LoopMode loopMode = LoopMode::Default;
    bool cutoff = false;
    int  delayTime = 0;          // milliseconds
    bool autoDestroy = false;
    bool randomStartPosition = false;
    int  maxIntervalTime = 0;    // whole seconds
    int  intervalRangeMin = 0;   // milliseconds
    int  intervalRangeMax = 0;   // milliseconds

    void Trigger() override { Trigger(false); }
    void Trigger(bool delay);
    void Stop() override;
    bool isPlaying() const override { return m_isPlaying; }
    bool isLoop() const override;
    int  currentPlayIndex() const { return m_lastRandomIndex; }
    float nullProbabilityValue() const { return nullProbability; }

    void Awake() override;
    void OnDestroy() override;

    // Shared by every copy of one event name for the whole run.
    static std::unordered_map<std::string, int> s_random_index;
    static std::unordered_map<std::string, double> s_play_interval;
    static void ClearRecords() {
        s_random_index.clear();
        s_play_interval.clear();
    }

private:
    engine::Task DelayedTrigger(double seconds);
    engine::Task PlayOver(double seconds);

    std::vector<engine::Handle<IZAudioLimit>> m_audioLimits;
    int   m_lastRandomIndex = -1;
    // The records' key, kept while the object's name stays the one it was made from.
    std::string m_key, m_keyName;
    float m_volumBase = 1, m_pitchBase = 1;
    float nullProbability = -1;
    bool  m_isPlaying = false;
    bool  m_awake = false;
};

class ZAudioEffectSequence : public IZAudioEvent {
    ENGINE_COMPONENT(ZAudioEffectSequence, IZAudioEvent)
public:
    bool isSfx = true;
    std::vector<engine::AudioClipRef> audioClips;
    float deltaTime = 0.2f; // seconds; negative never restarts

    void Trigger() override;
    void Stop() override;
    bool isPlaying() const override { return false; }
    bool isLoop() const override { return false; }
    int  lastPlayIndex() const { return m_lastPlayIndex; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<engine::Handle<IZAudioLimit>> m_audioLimits;
    float  m_volumBase = 1;
    int    m_lastPlayIndex = -1;
    double m_triggerTime = 0;
    bool   m_isTimeout = true;
    bool   m_awake = false;
};

struct DelayAndIndex {
    int index = 0;
    float deltaTime = 0;
    DelayAndIndex(int i, float d) : index(i), deltaTime(d) {}
};

class ZAudioEffectTogether : public IZAudioEvent {
    ENGINE_COMPONENT(ZAudioEffectTogether, IZAudioEvent)
public:
    std::vector<std::string> audioEffectRefs; // sound-event template paths
    float maxDelayTime = 0;                   // milliseconds
    bool  useDelayPlay = false;
    std::vector<float> delayTimeArray;        // fractions of maxDelayTime, one per member

    void Trigger() override;
    void Stop() override;
    bool isPlaying() const override;
    bool isLoop() const override;
    static int Compare(const DelayAndIndex& a, const DelayAndIndex& b);
    const std::vector<engine::Handle<IZAudioEvent>>& Members() const { return audioEvts; }

    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Handle<IZAudioEvent>> audioEvts;
    std::vector<engine::Handle<IZAudioLimit>> audioLimits;
    double playTime = 0;
    bool   isPlay = false;
    int    lastPlayIndex = -1;
    bool   m_awake = false;
    std::vector<DelayAndIndex> delayAndIndex;
};
