#pragma once
// The audio singleton: the music and sound volume factors every playing source is scaled by.
// It lives on the persistent scene object "ZAudioManager", made on first use.
#include "engine/core/Component.h"

class ZAudioManager : public engine::Component {
    ENGINE_COMPONENT(ZAudioManager, engine::Component)
public:
    // The manager, created with its object when none exists yet.
    static ZAudioManager* instance();
    // Whether a manager exists; never creates one.
    static bool checkInstance() { return s_instance != nullptr; }

    float musicVolume() const { return m_musicVolume; }
    float soundVolume() const { return m_soundVolume; }
    // Clamped to 0..1 and applied at once to what is playing.
    void musicVolume(float volume);
    void soundVolume(float volume);

    void Awake() override;
    void OnDestroy() override;

private:
    static ZAudioManager* s_instance;
    float m_musicVolume = 1.0f;
    float m_soundVolume = 1.0f;
};
