/*
 * Owns the process's single OpenAL device and context, with the sources (voices), clip buffers and
 * one reverb slot that live on it. Open or OpenLoopback picks the device and MakeContext finishes
 * the setup; Close tears it all down. The calls share one DeviceState, and without a device they
 * do nothing or return 0, so the game can run silent. A generation number tells buffers of the
 * present context from those of an earlier one.
 */
#include "engine/audio/AudioDevice.h"

#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    // Raised by each successful MakeContext and each Close. A clip uploaded at 2 finds 3 after
    // Close and 4 after reopening, so its old buffer id is not used again. Clips start at 0, which
    // matches no generation.
    uint64_t generation = 1;
    std::vector<ALuint> buffers;
    std::vector<ALuint> voices;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    // Effects: one reverb on one slot, put in and taken out by the scene's zones.
    bool reverb_on = false;
    // A slot of 0 means no reverb is available, and the reverb calls then leave OpenAL alone.
    ALuint effect = 0, slot = 0;
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
};

DeviceState& S() {
    static DeviceState state;
    return state;
}

// Expects s.device to be open. On failure it closes that device and clears the pointer, so
// IsOpen() turns false and callers have nothing to undo. The attributes may be null for the
// device's defaults.
bool MakeContext(const ALCint* attributes) {
    DeviceState& s = S();
    s.context = alcCreateContext(s.device, attributes);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        Log::Warning("audio: no context on the device; running silent");
        if (s.context) alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        return false;
    }
    s.generation += 1;
    alDistanceModel(AL_NONE);
    if (alcIsExtensionPresent(s.device, "ALC_EXT_EFX")) {
        s.genEffects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
        s.deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
        s.effecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
        s.genSlots = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(alGetProcAddress("alGenAuxiliaryEffectSlots"));
        s.deleteSlots = reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(alGetProcAddress("alDeleteAuxiliaryEffectSlots"));
        s.sloti = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(alGetProcAddress("alAuxiliaryEffectSloti"));
        if (s.genEffects && s.deleteEffects && s.effecti && s.genSlots && s.deleteSlots && s.sloti) {
            // Clears any earlier error, so the check below speaks for the effect setup alone.
            // Failing there costs only the reverb; the context stays usable.
            alGetError();
            s.genEffects(1, &s.effect);
            s.effecti(s.effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
            s.genSlots(1, &s.slot);
            // SetReverb may have been called before a device was open, or under an earlier one;
            // the remembered choice takes effect here.
            s.sloti(s.slot, AL_EFFECTSLOT_EFFECT, s.reverb_on ? static_cast<ALint>(s.effect) : AL_EFFECT_NULL);
            if (alGetError() != AL_NO_ERROR) s.slot = 0;
        }
    }
    return true;
}

} // namespace

// An already open device is kept, whatever name is asked for. An empty name selects the system
// default.
bool AudioDevice::Open(const std::string& device_name) {
    if (IsOpen()) return true;
    DeviceState& s = S();
    s.device = alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
    if (!s.device) {
        Log::Warning("audio: no sound device opened; running silent");
        return false;
    }
    s.loopback = false;
    if (!MakeContext(nullptr)) return false;
    Log::Info("audio: playing on ", DeviceName());
    return true;
}

// Unlike Open, this replaces a device that is already open. Sound is then mixed only when
// RenderLoopback asks for it.
bool AudioDevice::OpenLoopback(int frequency) {
    if (IsOpen()) Close();
    DeviceState& s = S();
    // The extension is asked of the null device because it is needed before any device can be
    // opened.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Warning("audio: no loopback device");
        return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !s.render) return false;
    s.device = open(nullptr);
    if (!s.device) return false;
    s.loopback = true;
    // Key and value pairs ended by 0. The format must match what RenderLoopback hands out:
    // interleaved 16-bit stereo.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    return MakeContext(attributes);
}

// The buffer must hold two samples per frame: 512 frames fill 1024 values. It is left untouched
// when no loopback device is open.
void AudioDevice::RenderLoopback(int16_t* stereo_out, int frames) {
    DeviceState& s = S();
    if (!s.device || !s.loopback || !s.render || frames <= 0) return;
    s.render(s.device, stereo_out, frames);
}

void AudioDevice::Close() {
    DeviceState& s = S();
    if (!s.device) return;
    // Order matters: OpenAL refuses to delete a buffer or an effect slot that a source still uses,
    // so the voices go first. All of these deletions need the context current, so it is released
    // only afterwards.
    if (!s.voices.empty()) alDeleteSources(static_cast<ALsizei>(s.voices.size()), s.voices.data());
    if (!s.buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(s.buffers.size()), s.buffers.data());
    if (s.slot) s.deleteSlots(1, &s.slot);
    if (s.effect) s.deleteEffects(1, &s.effect);
    s.slot = s.effect = 0;
    s.voices.clear();
    s.buffers.clear();
    alcMakeContextCurrent(nullptr);
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.loopback = false;
    s.generation += 1;
}

bool AudioDevice::IsOpen() { return S().device != nullptr; }
bool AudioDevice::IsLoopback() { return S().loopback; }
uint64_t AudioDevice::Generation() { return S().generation; }

std::string AudioDevice::DeviceName() {
    DeviceState& s = S();
    if (!s.device) return {};
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

// Returns 0 when there is no device or it has no source left to give. The voice belongs to the
// device's list until ReleaseVoice or Close deletes it.
uint32_t AudioDevice::AcquireVoice() {
    DeviceState& s = S();
    if (!s.device) return 0;
    alGetError();
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR || voice == 0) return 0;
    // Sounds are not placed in space: every source plays at the listener.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice, AL_POSITION, 0, 0, 0);
    s.voices.push_back(voice);
    // Starts the voice feeding the reverb slot; while the reverb is off that slot holds no effect.
    SetVoiceBypass(voice, false);
    return voice;
}

// Switches the effect in the shared slot and leaves the voices' sends alone, so a bypassed voice
// stays bypassed. The choice is kept even with no device open.
void AudioDevice::SetReverb(bool on) {
    DeviceState& s = S();
    s.reverb_on = on;
    // Off takes the effect out of its slot, so no old echo rings on when it comes back.
    if (s.device && s.slot) s.sloti(s.slot, AL_EFFECTSLOT_EFFECT, on ? static_cast<ALint>(s.effect) : AL_EFFECT_NULL);
}

bool AudioDevice::ReverbOn() { return S().reverb_on; }

// Changes only the voice's send 0 to the reverb slot; its direct sound is unaffected.
void AudioDevice::SetVoiceBypass(uint32_t voice, bool bypass) {
    DeviceState& s = S();
    if (!s.device || !s.slot || voice == 0) return;
    alSource3i(voice, AL_AUXILIARY_SEND_FILTER, bypass ? AL_EFFECTSLOT_NULL : static_cast<ALint>(s.slot), 0,
               AL_FILTER_NULL);
}

void AudioDevice::ReleaseVoice(uint32_t voice) {
    DeviceState& s = S();
    if (!s.device || voice == 0) return;
    for (size_t i = 0; i < s.voices.size(); ++i) {
        if (s.voices[i] != voice) continue;
        alSourceStop(voice);
        alDeleteSources(1, &voice);
        // The last voice fills the gap, since the list's order carries no meaning: releasing 5
        // from 5, 6, 7 leaves 7, 6.
        s.voices[i] = s.voices.back();
        s.voices.pop_back();
        return;
    }
}

// Uploads a clip once per generation and then answers with the id stored on it. Returns 0 for an
// empty clip, a closed device or a failed upload; a failure stores nothing, so the next call tries
// again.
uint32_t AudioDevice::BufferFor(AudioClip& clip) {
    DeviceState& s = S();
    if (!s.device || clip.Frames() == 0) return 0;
    if (clip.device_buffer && clip.device_generation == s.generation) return clip.device_buffer;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.Pcm().data(),
                 static_cast<ALsizei>(clip.Pcm().size() * sizeof(int16_t)), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("audio: cannot upload clip ", clip.Name());
        if (buffer) alDeleteBuffers(1, &buffer);
        return 0;
    }
    // The device owns the buffer from here on and deletes it in Close.
    s.buffers.push_back(buffer);
    clip.device_buffer = buffer;
    clip.device_generation = s.generation;
    return buffer;
}

} // namespace engine
