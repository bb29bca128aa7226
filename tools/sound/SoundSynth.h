#pragma once
// The placeholder sound content: short clips synthesised from a description (shots, hits,
// beeps, hums, a music loop) and the "SoundEvent/" templates that play them. The description
// is assets/sound-src/sounds.json; the tool writes assets/resources/Audio/*.wav and the
// templates, and a test checks the committed files against the description.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sound {

struct ClipSpec {
    std::string name;
    std::string shape;        // tone, sweep, noise, burst, hum, music
    double length = 0.1;      // seconds
    double freq = 440;        // Hz: the tone, the sweep's start, the noise's brightness
    double freq_end = 0;      // Hz: the sweep's end
    double gain = 0.5;        // peak level 0..1
    double decay = 0;         // seconds: the envelope's time constant; 0 holds the level
    double rate = 0;          // bursts per second (burst)
    std::vector<int> notes;   // semitones from freq, one per equal step (music)
    uint32_t seed = 1;        // noise
};

struct Description {
    int rate = 22050;
    std::vector<ClipSpec> clips;
    nlohmann::json events = nlohmann::json::array(); // one per template
    nlohmann::json rules = nlohmann::json::array();  // rule templates
};

bool ReadDescription(const std::string& text, Description& out, std::string& error);

// Samples in -1..1, mono, at `rate`; the same every run.
std::vector<float> Synthesize(const ClipSpec& clip, int rate);
// The 16-bit samples the files hold.
std::vector<int16_t> Quantize(const std::vector<float>& samples);

// The template document of one event or rule entry.
nlohmann::json EventTemplate(const nlohmann::json& event);
nlohmann::json RuleTemplate(const nlohmann::json& rule);
// The resource path an entry is written to ("SoundEvent/UI_click").
std::string TemplatePath(const nlohmann::json& entry, const char* folder);

// Writes every clip and template under `resources_dir`; false with a message on failure.
bool WriteAll(const Description& d, const std::string& resources_dir, std::string& error);

} // namespace sound
