#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

Vector4 NodeTrack::Sample(float time) const {
    if (times.empty() || values.size() < times.size()) return Vector4(0);
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values[times.size() - 1];
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    size_t lo = hi - 1;
    if (interpolation == Interpolation::Step) return values[lo];
    float span = times[hi] - times[lo];
    float t = span > 0 ? (time - times[lo]) / span : 0;
    const Vector4& a = values[lo];
    const Vector4& b = values[hi];
    if (property != Property::Rotation) return a + (b - a) * t;
    // Keys sit close together: a normalised blend is as good as a slerp there and far cheaper.
    Vector4 to = glm::dot(a, b) < 0 ? -b : b;
    Vector4 q = a + (to - a) * t;
    float len = glm::length(q);
    return len > 1e-6f ? q / len : a;
}

void AnimationClip::AddEvent(AnimationEvent e) {
    auto pos = std::upper_bound(events_.begin(), events_.end(), e.time,
                                [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(pos, std::move(e));
}

} // namespace engine
