#pragma once
// The sound output. Without an open device every source is silent but keeps its time; with one,
// OpenAL Soft plays what the sources play. ALSOFT_DRIVERS chooses OpenAL Soft's back end
// ("null" opens a device that plays into nothing).
#include <cstdint>
#include <string>

namespace engine {

class AudioClip;

class AudioDevice {
public:
    // Opens the default output (or the named one). False, with a logged warning, when no device
    // opens; the game goes on silent.
    static bool Open(const std::string& device_name = {});
    // A device that mixes only when asked (RenderLoopback): stereo 16-bit at `frequency`.
    static bool OpenLoopback(int frequency);
    static void RenderLoopback(int16_t* stereo_out, int frames);
    static void Close();
    static bool IsOpen();
    static bool IsLoopback();
    // The back end's own name for the open device.
    static std::string DeviceName();

    // For sources: a voice, or 0 when no device is open or none is left.
    static uint32_t AcquireVoice();
    static void     ReleaseVoice(uint32_t voice);
    // The device buffer of a clip, uploaded on first use; 0 without a device.
    static uint32_t BufferFor(AudioClip& clip);
    // The scene's reverb, heard by every voice that does not bypass effects. Without a device
    // or without effects support it only keeps the switch.
    static void SetReverb(bool on);
    static bool ReverbOn();
    static void SetVoiceBypass(uint32_t voice, bool bypass);

    // Changes each time a device opens, so voices and buffers of an older device are not reused.
    static uint64_t Generation();
};

} // namespace engine
