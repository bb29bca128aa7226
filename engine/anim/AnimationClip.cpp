#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cstring>

namespace engine {

Vector4 NodeTrack::Sample(float time) const {
    if (times.empty() || values.size() < times.size()) return Vector4(0);
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values[times.size() - 1];
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    return Between(hi - 1, time);
}

Vector4 NodeTrack::SampleKeys(float time, uint32_t& cursor) const {
    const size_t n = times.size();
    if (n == 0 || values.size() < n) return Vector4(0);
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values[n - 1];
    // Inside the keys: the answer is the last key at or before `time`, as the search finds it.
    size_t lo = cursor;
    if (lo + 1 >= n || !(times[lo] <= time && time < times[lo + 1])) {
        if (lo + 2 < n && times[lo + 1] <= time && time < times[lo + 2]) ++lo;
        else lo = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
        cursor = static_cast<uint32_t>(lo);
    }
    return Between(lo, time);
}

Vector4 NodeTrack::Between(size_t lo, float time) const {
    const size_t hi = lo + 1;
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

void NodeTrack::Prepare() {
    constant_ = false;
    const size_t n = times.size();
    if (n == 0 || values.size() < n) return;
    for (size_t i = 1; i < n; ++i)
        if (std::memcmp(&values[i], &values[0], sizeof(Vector4)) != 0) return;
    constant_ = true;
    start_ = times.front();
    end_ = times.back();
    held_ = values.front();
    // Between two equal keys the blend does not depend on where it falls (only a sign of zero
    // and a rotation's normalising can change the value), so one blend stands for all.
    inner_ = n > 1 ? Between(0, times[0]) : held_;
}

void AnimationClip::AddEvent(AnimationEvent e) {
    auto pos = std::upper_bound(events_.begin(), events_.end(), e.time,
                                [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(pos, std::move(e));
}

} // namespace engine
