#pragma once
// The audio singleton on the persistent object "ZAudioManager": the music and sound switches
// (stored as "MusicOff" / "SoundOff"), the two volume factors, the table of playing sources,
// and the rules by sample name that may refuse a play.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/ZAudioInterfaces.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

struct AudioInfo {
    engine::Handle<IZAudioEvent> audioEvt;
    bool  loop = false;
    bool  sfx = true;
    float volume = 1.0f; // the source's own volume at its latest play, before the factor
    engine::Handle<engine::AudioSource> source;
};

class ZAudioManager : public engine::Component {
    ENGINE_COMPONENT(ZAudioManager, engine::Component)
public:
    // The manager, created with its object when none exists yet.
    static ZAudioManager* instance();
    // Whether a manager exists; never creates one.
    static bool checkInstance() { return s_instance != nullptr; }

    bool isMusicOn() const { return m_isMusicOn; }
    bool isSoundOn() const { return m_isSoundOn; }
    void isMusicOn(bool on);
    void isSoundOn(bool on);

    float musicVolume() const { return m_musicVolume; }
    float soundVolume() const { return m_soundVolume; }
    // Clamped to 0..1 and applied at once to what is playing.
    void musicVolume(float volume);
    void soundVolume(float volume);

    void PlaySound(engine::AudioSource* audio, const engine::AudioClipRef& clip, bool loop, bool cutoff = false);
    void PlayMusic(engine::AudioSource* audio, const engine::AudioClipRef& clip, bool loop, bool cutoff = false);
    void StopSound(engine::AudioSource* audio);
    void StopMusic(engine::AudioSource* audio) { StopSound(audio); }
    void Pause(engine::AudioSource* audio);
    void StopAll();

    bool TryPlay(engine::GameObject* go, double length);
    void TryStop(engine::GameObject* go);
    void RegistRule(const std::string& name, IZAudioRule* rule);

    engine::AudioListener* AudioListener() const { return audioListener.Get(); }

    // A source object's name cut before "(Clone)".
    static std::string SampleName(const std::string& object_name);

    // The table, for the tests and the benchmark.
    size_t PlayingCount() const { return m_playAudios.size(); }
    const AudioInfo* Info(const engine::AudioSource* audio) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static uint64_t Key(const engine::AudioSource* audio);
    void Play(engine::AudioSource* audio, const engine::AudioClipRef& clip, bool loop, bool cutoff, bool sfx);

    std::map<uint64_t, AudioInfo> m_playAudios;
    std::unordered_map<std::string, std::vector<engine::Handle<IZAudioRule>>> m_audio_rules;
    bool  m_isMusicOn = true;
    bool  m_isSoundOn = true;
    float m_musicVolume = 1.0f;
    float m_soundVolume = 1.0f;
    engine::Handle<engine::AudioListener> audioListener;

    static ZAudioManager* s_instance;
};
