/*
 * Turns a JSON description into mono 16-bit WAV clips and JSON template files. ReadDescription
 * fills a Description; WriteAll then passes each clip through Synthesize, Quantize and WriteWav,
 * and writes one template per event and rule. Each clip starts with its own generator, phase and
 * filter state, so the order of clips does not affect their samples. WriteAll stops at the first
 * failed write and leaves the files already written in place.
 */
#include "tools/sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <sndfile.h>

namespace sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small fixed generator, so the noise is the same on every machine.
struct Lcg {
    uint32_t state;
    explicit Lcg(uint32_t seed) : state(seed ? seed : 1) {}
    double Next() { // -1..1
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits, the least random of such a generator, leaves 0..16777215;
        // dividing by 8388608 and subtracting 1 gives -1 up to just below 1.
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

// Fades both ends to zero so a clip does not click. The fades take 4 and 6 ms, but at most a tenth
// of the length: a 0.02 s clip gets 2 ms each.
double Envelope(double t, double length, double decay) {
    const double attack = std::min(0.004, length * 0.1);
    const double release = std::min(0.006, length * 0.1);
    double level = decay > 0 ? std::exp(-t / decay) : 1.0;
    if (t < attack) level *= t / attack;
    if (t > length - release) level *= std::max(0.0, (length - t) / release);
    return level;
}

} // namespace

bool ReadDescription(const std::string& text, Description& out, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    out = Description{};
    out.rate = doc.value("rate", 22050);
    if (out.rate < 8000 || out.rate > 48000) {
        error = "rate out of range";
        return false;
    }
    for (const auto& c : doc.value("clips", nlohmann::json::array())) {
        ClipSpec s;
        s.name = c.value("name", "");
        s.shape = c.value("shape", "tone");
        s.length = c.value("length", 0.1);
        s.freq = c.value("freq", 440.0);
        s.freq_end = c.value("freq_end", 0.0);
        s.gain = c.value("gain", 0.5);
        s.decay = c.value("decay", 0.0);
        s.rate = c.value("rate", 0.0);
        s.notes = c.value("notes", std::vector<int>{});
        s.seed = c.value("seed", 1u);
        // The name becomes a file name and WriteAll adds ".wav", so "ui/click" and "click.wav" are
        // both refused.
        if (s.name.empty() || s.name.find_first_of("/\\.") != std::string::npos) {
            error = "bad clip name '" + s.name + "'";
            return false;
        }
        // The upper bound also limits memory: 10 s at 48000 Hz is 480000 frames per clip.
        if (!(s.length > 0 && s.length <= 10)) {
            error = "clip " + s.name + ": length out of range";
            return false;
        }
        out.clips.push_back(std::move(s));
    }
    out.events = doc.value("events", nlohmann::json::array());
    out.rules = doc.value("rules", nlohmann::json::array());
    // EventTemplate reads e["event"] from a const object, which requires the key to exist.
    for (const auto& e : out.events)
        if (!e.is_object() || !e.contains("name") || !e.contains("event")) {
            error = "an event needs a name and an event";
            return false;
        }
    return true;
}

// A length of 0.1 s at 22050 Hz gives 2205 frames. An unknown shape leaves v at 0, so its clip is
// silent but has the full length.
std::vector<float> Synthesize(const ClipSpec& c, int rate) {
    const size_t frames = static_cast<size_t>(std::llround(c.length * rate));
    std::vector<float> out(frames, 0.0f);
    Lcg noise(c.seed);
    double phase = 0, low = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        if (c.shape == "tone") {
            v = std::sin(2 * kPi * c.freq * t) * Envelope(t, c.length, c.decay);
        } else if (c.shape == "sweep") {
            const double f = c.freq + (c.freq_end - c.freq) * (t / c.length);
            // The phase is summed step by step because sin(2 * pi * f * t) with a moving f would
            // overshoot: a sweep from 400 to 800 Hz would end sounding at 1200.
            phase += 2 * kPi * f / rate;
            v = std::sin(phase) * Envelope(t, c.length, c.decay);
        } else if (c.shape == "noise") {
            // One-pole low pass: freq sets how bright the noise is.
            const double a = std::clamp(2 * kPi * c.freq / rate, 0.0, 1.0);
            // Each sample moves `low` by the fraction a towards a new random value. At 22050 Hz a
            // freq of 441 gives a of about 0.126; from about 3509 Hz a is 1 and the noise passes
            // unfiltered.
            low += a * (noise.Next() - low);
            v = low * 2.0 * Envelope(t, c.length, c.decay);
        } else if (c.shape == "burst") {
            const double period = c.rate > 0 ? 1.0 / c.rate : c.length;
            const double local = std::fmod(t, period);
            const double a = std::clamp(2 * kPi * c.freq / rate, 0.0, 1.0);
            low += a * (noise.Next() - low);
            // `local` restarts at 0 each period, so every burst decays afresh; the 2 ms floor also
            // avoids dividing by zero. The outer envelope gets decay 0 and only fades the ends of
            // the clip.
            v = low * 2.0 * std::exp(-local / std::max(c.decay, 0.002)) * Envelope(t, c.length, 0);
        } else if (c.shape == "hum") {
            const double vibrato = 1.0 + 0.01 * std::sin(2 * kPi * 5 * t);
            phase += 2 * kPi * c.freq * vibrato / rate;
            v = (0.7 * std::sin(phase) + 0.3 * std::sin(3 * phase)) * Envelope(t, c.length, 0);
        } else if (c.shape == "music") {
            const size_t n = std::max<size_t>(1, c.notes.size());
            const double step = c.length / n;
            // Rounding in t / step could reach n at the very end; the min keeps k a valid index
            // into notes.
            const size_t k = std::min(n - 1, static_cast<size_t>(t / step));
            const double local = t - k * step;
            // Twelve semitones double the frequency: from 220 Hz, note 12 gives 440 and -12 gives
            // 110. No notes means one note at freq.
            const double f = c.freq * std::pow(2.0, (c.notes.empty() ? 0 : c.notes[k]) / 12.0);
            const double note = 0.8 * std::sin(2 * kPi * f * local) + 0.2 * std::sin(4 * kPi * f * local);
            // The envelope spans one step, so each note has faded out before the next restarts its
            // sine at `local` 0.
            v = note * Envelope(local, step, step * 0.6);
        }
        out[i] = static_cast<float>(std::clamp(v * c.gain, -1.0, 1.0));
    }
    return out;
}

// Scales by 32767 on both sides, so -1 becomes -32767 and 0.5 becomes 16384. The clamp comes first
// because a larger value would not fit in 16 bits.
std::vector<int16_t> Quantize(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

std::string TemplatePath(const nlohmann::json& entry, const char* folder) {
    return std::string(folder) + "/" + entry.value("name", "");
}

namespace {

nlohmann::json Component(const std::string& type, nlohmann::json fields) {
    return {{"type", type}, {"fields", fields.is_null() ? nlohmann::json::object() : std::move(fields)}};
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
std::string ShortName(const std::string& name) { return name.substr(name.rfind('/') + 1); }

} // namespace

nlohmann::json EventTemplate(const nlohmann::json& e) {
    nlohmann::json components = nlohmann::json::array();
    components.push_back(Component("AudioSource", e.value("source", nlohmann::json::object())));
    nlohmann::json event = e["event"];
    nlohmann::json fields = event.value("fields", nlohmann::json::object());
    // Clips are named by their file under "Audio/".
    if (event.contains("clips")) {
        nlohmann::json paths = nlohmann::json::array();
        for (const auto& c : event["clips"]) paths.push_back("Audio/" + c.get<std::string>());
        // Replaces any "audioClips" already given in the event's fields.
        fields["audioClips"] = paths;
    }
    components.push_back(Component(event.value("type", "ZAudioEffectRandom"), fields));
    for (const auto& limit : e.value("limits", nlohmann::json::array()))
        components.push_back(Component(limit.value("type", ""), limit.value("fields", nlohmann::json::object())));
    return {{"root", {{"name", ShortName(e.value("name", ""))}, {"components", components}}}};
}

// Members are event names: the prefix added here matches the folder WriteAll passes to
// TemplatePath for events. "evtRefs" is written even when there are no members.
nlohmann::json RuleTemplate(const nlohmann::json& r) {
    nlohmann::json fields = r.value("fields", nlohmann::json::object());
    nlohmann::json refs = nlohmann::json::array();
    for (const auto& m : r.value("members", nlohmann::json::array())) refs.push_back("SoundEvent/" + m.get<std::string>());
    fields["evtRefs"] = refs;
    return {{"root", {{"name", ShortName(r.value("name", ""))},
                      {"components", nlohmann::json::array({Component("ZAudioRuleMaxTime", fields)})}}}};
}

namespace {

bool WriteWav(const std::string& path, const std::vector<int16_t>& pcm, int rate, std::string& error) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    sf_count_t written = sf_write_short(file, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(file);
    if (written != static_cast<sf_count_t>(pcm.size())) {
        error = path + ": short write";
        return false;
    }
    return true;
}

bool WriteJson(const std::string& path, const nlohmann::json& doc, std::string& error) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Binary mode keeps "\n" as it is on every platform, so the files can be compared byte for
    // byte.
    out << doc.dump(2) << "\n";
    if (!out) {
        error = path + ": cannot write";
        return false;
    }
    return true;
}

} // namespace

bool WriteAll(const Description& d, const std::string& resources_dir, std::string& error) {
    namespace fs = std::filesystem;
    // WriteWav does not create folders, unlike WriteJson, so "Audio" must exist before the first
    // clip.
    fs::create_directories(fs::path(resources_dir) / "Audio");
    for (const ClipSpec& c : d.clips)
        if (!WriteWav((fs::path(resources_dir) / "Audio" / (c.name + ".wav")).string(), Quantize(Synthesize(c, d.rate)),
                      d.rate, error))
            return false;
    for (const auto& e : d.events)
        if (!WriteJson((fs::path(resources_dir) / (TemplatePath(e, "SoundEvent") + ".json")).string(), EventTemplate(e),
                       error))
            return false;
    for (const auto& r : d.rules)
        if (!WriteJson((fs::path(resources_dir) / (TemplatePath(r, "SoundRule") + ".json")).string(), RuleTemplate(r),
                       error))
            return false;
    return true;
}

} // namespace sound
