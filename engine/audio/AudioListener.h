#pragma once
// The one listener of the scene and the reverb zones the sources may pass through.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener, Component)
public:
    // The first enabled listener of the current world, or none.
    static AudioListener* Current();
};

// A reverb zone; switching the component on and off switches the reverb. Sources that bypass
// effects do not take it.
class AudioReverbZone : public Component {
    ENGINE_COMPONENT(AudioReverbZone, Component)
public:
    float minDistance = 10.0f;
    float maxDistance = 15.0f;
    int   reverbPreset = 0;
    // The zones of the current world that are switched on.
    static int ActiveCount();
    void OnEnable() override;
    void OnDisable() override;
};

void RegisterAudioEngineTypes();

} // namespace engine
