#pragma once
// A clip: keyed node tracks (translation, rotation, scale) over a length in seconds, the wrap
// mode it plays with by default, and the events that call methods by name at their times.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// The numbers are the ones templates and callers pass.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationEvent {
    enum class Argument { None, Int, Float, String };
    float       time = 0;
    std::string function;
    Argument    argument = Argument::None;
    int         int_parameter = 0;
    float       float_parameter = 0;
    std::string string_parameter;
};

struct NodeTrack {
    enum class Property { Translation, Rotation, Scale };
    enum class Interpolation { Linear, Step };
    std::string   path;                // below the animated object; "" is the object itself
    Property      property = Property::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float>   times;        // ascending
    std::vector<Vector4> values;       // xyz, or a quaternion as (x, y, z, w)

    // The value at `time`, held at the ends.
    Vector4 Sample(float time) const;
    // The same value, bit for bit, the fast way: the key search starts at `cursor` (the key the
    // last sample fell after), so a clip playing forward finds its keys in a step or two, and a
    // prepared track whose keys all hold one value answers without looking at them.
    Vector4 Sample(float time, uint32_t& cursor) const {
        if (constant_) return time <= start_ || time >= end_ ? held_ : inner_; // inline: most tracks
        return SampleKeys(time, cursor);
    }
    // Loaders call this once the keys are in (and again after changing them).
    void Prepare();
    bool Constant() const { return constant_; }

private:
    friend class Animation; // reads where a held track's keys start and end
    Vector4 SampleKeys(float time, uint32_t& cursor) const;
    Vector4 Between(size_t lo, float time) const;

    bool    constant_ = false;
    float   start_ = 0, end_ = 0; // the first and last key times of a constant track
    Vector4 held_{0};             // its value at and past the ends
    Vector4 inner_{0};            // and between them (a rotation comes back normalised)
};

class AnimationClip {
public:
    std::string name;
    float       length = 0;            // seconds
    float       frame_rate = 30;
    WrapMode    wrap_mode = WrapMode::Default;
    std::vector<NodeTrack> tracks;

    // Kept sorted by time.
    const std::vector<AnimationEvent>& Events() const { return events_; }
    void AddEvent(AnimationEvent e);
    void ClearEvents() { events_.clear(); }

private:
    std::vector<AnimationEvent> events_;
};

} // namespace engine
