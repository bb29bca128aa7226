/*
 * Defines the listener and reverb-zone components and finds the ones switched on by searching the
 * world's objects on each call. Reverb is one switch for the whole device: the zones' enable and
 * disable hooks move a shared count, and the device hears reverb while that count is above zero.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioListener) {}

ENGINE_DEFINE_COMPONENT(AudioReverbZone) {
    b.Field("minDistance", &AudioReverbZone::minDistance);
    b.Field("maxDistance", &AudioReverbZone::maxDistance);
    b.Field("reverbPreset", &AudioReverbZone::reverbPreset);
}

AudioListener* AudioListener::Current() {
    for (AudioListener* l : GameObject::FindObjectsOfType<AudioListener>())
        if (l->IsEnabled()) return l;
    return nullptr;
}

namespace {
// Shared by all zones: with two on, switching one off leaves 1, so the reverb stays.
int g_zones_on = 0;
}

// The device hears reverb while any zone is on.
void AudioReverbZone::OnEnable() { AudioDevice::SetReverb(++g_zones_on > 0); }
void AudioReverbZone::OnDisable() { AudioDevice::SetReverb(--g_zones_on > 0); }

int AudioReverbZone::ActiveCount() {
    int n = 0;
    for (AudioReverbZone* z : GameObject::FindObjectsOfType<AudioReverbZone>())
        if (z->IsEnabled()) ++n;
    return n;
}

void RegisterAudioEngineTypes() {
    (void)AudioSource::StaticType();
    (void)AudioListener::StaticType();
    (void)AudioReverbZone::StaticType();
}

} // namespace engine
