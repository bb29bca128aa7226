#pragma once
// A sound clip: 16-bit samples read once from a WAV or Ogg file under the content root, or made
// in memory. Clips are shared; a template names one by resource path ("Audio/UI_click").
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Type.h"

namespace engine {

class AudioClip {
public:
    // The clip behind a resource path, read on first use and kept for the run. None, with a
    // logged error, when the path is unsafe, missing or not a readable sound file.
    static std::shared_ptr<AudioClip> Load(const std::string& resource_path);
    // A clip made from interleaved samples in -1..1.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<float>& samples,
                                                  int channels, int frequency);
    // Reads a sound file by its file system path; none when it cannot be read.
    static std::shared_ptr<AudioClip> ReadFile(const std::string& file_path, std::string name);
    // Forgets the loaded clips (tests).
    static void ClearCache();

    const std::string& Name() const { return name_; }
    float Length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
    int   Frequency() const { return frequency_; }
    int   Channels() const { return channels_; }
    int64_t Frames() const { return frames_; }
    const std::vector<int16_t>& Pcm() const { return pcm_; }

    // The device's buffer for this clip, 0 until a device has uploaded it.
    uint32_t device_buffer = 0;
    uint64_t device_generation = 0;

private:
    std::string name_;
    int frequency_ = 0;
    int channels_ = 1;
    int64_t frames_ = 0;
    std::vector<int16_t> pcm_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

// Template fields name a clip by resource path; a missing clip is logged and left empty.
template <> struct FieldReader<AudioClipRef> {
    static bool Read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx);
};

} // namespace engine
