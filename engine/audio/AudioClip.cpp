/*
 * Turns sound files or float samples into shared clips of interleaved 16-bit PCM. A template field
 * goes through FieldReader to Load, which answers from a cache keyed by resource path, or else
 * locates the file and has ReadFile decode it whole through libsndfile. FromSamples and ReadFile
 * bypass that cache. Load stores successes only, so a path that failed is tried again next time.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <sndfile.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
std::unordered_map<std::string, AudioClipRef>& Cache() {
    static std::unordered_map<std::string, AudioClipRef> cache;
    return cache;
}
const char* const kSoundExtensions[] = {".wav", ".ogg", nullptr};
} // namespace

AudioClipRef AudioClip::ReadFile(const std::string& file_path, std::string name) {
    SF_INFO info{};
    SNDFILE* file = sf_open(file_path.c_str(), SFM_READ, &info);
    if (!file) {
        Log::Error("cannot read sound ", file_path, ": ", sf_strerror(nullptr));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    // Stereo and mono only: the device takes nothing else.
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0) {
        Log::Error("unsupported sound ", file_path, ": ", info.channels, " channels at ", info.samplerate, " Hz");
        sf_close(file);
        return nullptr;
    }
    clip->channels_ = info.channels;
    clip->frequency_ = info.samplerate;
    clip->pcm_.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_count_t got = sf_readf_short(file, clip->pcm_.data(), info.frames);
    sf_close(file);
    // The header's frame count only sizes the buffer; what was decoded decides. A stereo file
    // announcing 1000 frames but yielding 900 ends with 1800 samples, so Frames() and Pcm() agree.
    if (got < 0) got = 0;
    clip->frames_ = got;
    clip->pcm_.resize(static_cast<size_t>(got) * info.channels);
    return clip;
}

AudioClipRef AudioClip::Load(const std::string& resource_path) {
    auto& cache = Cache();
    if (auto it = cache.find(resource_path); it != cache.end()) return it->second;
    std::optional<std::string> file = Resources::Locate(resource_path, kSoundExtensions);
    if (!file) {
        Log::Error("sound not found: ", resource_path);
        return nullptr;
    }
    // With no slash, npos + 1 wraps to 0 and the whole path becomes the name.
    std::string name = resource_path.substr(resource_path.find_last_of('/') + 1);
    AudioClipRef clip = ReadFile(*file, name);
    if (clip) cache.emplace(resource_path, clip);
    return clip;
}

AudioClipRef AudioClip::FromSamples(std::string name, const std::vector<float>& samples, int channels,
                                    int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->channels_ = std::clamp(channels, 1, 2);
    clip->frequency_ = frequency > 0 ? frequency : 22050;
    // Integer division drops an incomplete last frame: 5 stereo samples make 2 frames, and 4 are
    // kept.
    clip->frames_ = static_cast<int64_t>(samples.size()) / clip->channels_;
    clip->pcm_.resize(static_cast<size_t>(clip->frames_) * clip->channels_);
    for (size_t i = 0; i < clip->pcm_.size(); ++i) {
        float s = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.5
        // rounds to 16384.
        clip->pcm_[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return clip;
}

// Clips still referenced elsewhere live on, but a later Load of the same path makes a separate
// object.
void AudioClip::ClearCache() { Cache().clear(); }

// False means the JSON has the wrong type; a clip that fails to load still counts as read.
bool FieldReader<AudioClipRef>::Read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) return false;
    out = AudioClip::Load(j.get<std::string>());
    if (!out) Log::Error(ctx.Source(), ": clip ", j.get<std::string>(), " left empty");
    return true;
}

} // namespace engine
