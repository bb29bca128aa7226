/*
 * Computes easing curves as functions without state: each maps v to a value on the way from s to
 * e, and some overshoot. The in curves start slowly, the out curves are the same shape turned
 * round, and the in-out ones join two halves at v = 0.5, mostly by working on a doubled v. Ease is
 * the entry point for tracks and uses the enum value as an index into a table of these functions.
 */
#include "scene/roam/TrackAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f; // kBack * 1.525
constexpr float kPeriod = 0.3f;
constexpr float kShift = 0.075f; // a quarter period: the change itself is the amplitude
} // namespace

float TrackAlgorithm::linear(float s, float e, float v) { return s + (e - s) * std::clamp(v, 0.0f, 1.0f); }
float TrackAlgorithm::easeInQuad(float s, float e, float v) { return (e - s) * v * v + s; }
float TrackAlgorithm::easeOutQuad(float s, float e, float v) { return -(e - s) * v * (v - 2) + s; }
// At v = 0.25, w is 0.5 and the result is 0.125 of the change; at v = 0.75 the second parabola
// gives 0.875, the mirror image.
float TrackAlgorithm::easeInOutQuad(float s, float e, float v) {
    const float c = e - s, w = 2 * v;
    if (w < 1) return c / 2 * w * w + s;
    return -c / 2 * ((w - 1) * (w - 3) - 1) + s;
}
float TrackAlgorithm::easeInCubic(float s, float e, float v) { return (e - s) * v * v * v + s; }
float TrackAlgorithm::easeOutCubic(float s, float e, float v) {
    const float w = v - 1;
    return (e - s) * (w * w * w + 1) + s;
}
float TrackAlgorithm::easeInOutCubic(float s, float e, float v) {
    const float c = e - s, w = 2 * v;
    if (w < 1) return c / 2 * w * w * w + s;
    const float x = w - 2;
    return c / 2 * (x * x * x + 2) + s;
}
float TrackAlgorithm::easeInQuart(float s, float e, float v) { return (e - s) * v * v * v * v + s; }
// w runs from -1 to 0. An even power of it is positive, so the sign is flipped outside, unlike in
// the cubic and quintic versions; v = 0.5 gives 1 - 0.0625 = 0.9375 of the change.
float TrackAlgorithm::easeOutQuart(float s, float e, float v) {
    const float w = v - 1;
    return -(e - s) * (w * w * w * w - 1) + s;
}
float TrackAlgorithm::easeInOutQuart(float s, float e, float v) {
    const float c = e - s, w = 2 * v;
    if (w < 1) return c / 2 * w * w * w * w + s;
    const float x = w - 2;
    return -c / 2 * (x * x * x * x - 2) + s;
}
float TrackAlgorithm::easeInQuint(float s, float e, float v) { return (e - s) * v * v * v * v * v + s; }
float TrackAlgorithm::easeOutQuint(float s, float e, float v) {
    const float w = v - 1;
    return (e - s) * (w * w * w * w * w + 1) + s;
}
float TrackAlgorithm::easeInOutQuint(float s, float e, float v) {
    const float c = e - s, w = 2 * v;
    if (w < 1) return c / 2 * w * w * w * w * w + s;
    const float x = w - 2;
    return c / 2 * (x * x * x * x * x + 2) + s;
}
float TrackAlgorithm::easeInSine(float s, float e, float v) {
    const float c = e - s;
    return -c * std::cos(v * (kPi / 2)) + c + s;
}
float TrackAlgorithm::easeOutSine(float s, float e, float v) { return (e - s) * std::sin(v * (kPi / 2)) + s; }
float TrackAlgorithm::easeInOutSine(float s, float e, float v) { return -(e - s) / 2 * (std::cos(kPi * v) - 1) + s; }
// At v = 0 this gives 2^-10, about 0.001 of the change, rather than nothing; easeOutExpo falls
// short by the same amount at v = 1.
float TrackAlgorithm::easeInExpo(float s, float e, float v) { return (e - s) * std::pow(2.0f, 10 * (v - 1)) + s; }
float TrackAlgorithm::easeOutExpo(float s, float e, float v) { return (e - s) * (1 - std::pow(2.0f, -10 * v)) + s; }
float TrackAlgorithm::easeInOutExpo(float s, float e, float v) {
    const float c = e - s, w = 2 * v;
    if (w < 1) return c / 2 * std::pow(2.0f, 10 * (w - 1)) + s;
    return c / 2 * (2 - std::pow(2.0f, -10 * (w - 1))) + s;
}
// The square root needs v within -1..1; beyond that the result is NaN. Track::Update clamps its
// percent before easing.
float TrackAlgorithm::easeInCirc(float s, float e, float v) { return -(e - s) * (std::sqrt(1 - v * v) - 1) + s; }
float TrackAlgorithm::easeOutCirc(float s, float e, float v) {
    const float w = v - 1;
    return (e - s) * std::sqrt(1 - w * w) + s;
}
float TrackAlgorithm::easeInOutCirc(float s, float e, float v) {
    const float c = e - s, w = 2 * v;
    if (w < 1) return -c / 2 * (std::sqrt(1 - w * w) - 1) + s;
    const float x = w - 2;
    return c / 2 * (std::sqrt(1 - x * x) + 1) + s;
}
// Runs easeOutBounce backwards: at v = 0.5 it gives 1 - 0.765625 = 0.234375 of the change. Passing
// 0 as the start keeps s out until the last addition.
float TrackAlgorithm::easeInBounce(float s, float e, float v) {
    const float c = e - s;
    return c - easeOutBounce(0, c, 1 - v) + s;
}
// Four parabolas of equal steepness. 7.5625 is 2.75 squared, so the first reaches the full change
// at v = 1 / 2.75. The later ones dip to 0.75, 0.9375 and 0.984375 of it at their middles and
// return to 1 at their edges, so the pieces join without a jump.
float TrackAlgorithm::easeOutBounce(float s, float e, float v) {
    const float c = e - s;
    float y;
    if (v < 1 / 2.75f) {
        y = 7.5625f * v * v;
    } else if (v < 2 / 2.75f) {
        const float w = v - 1.5f / 2.75f;
        y = 7.5625f * w * w + 0.75f;
    } else if (v < 2.5f / 2.75f) {
        const float w = v - 2.25f / 2.75f;
        y = 7.5625f * w * w + 0.9375f;
    } else {
        const float w = v - 2.625f / 2.75f;
        y = 7.5625f * w * w + 0.984375f;
    }
    return c * y + s;
}
float TrackAlgorithm::easeInOutBounce(float s, float e, float v) {
    const float c = e - s;
    if (v < 0.5f) return easeInBounce(0, c, 2 * v) / 2 + s;
    return easeOutBounce(0, c, 2 * v - 1) / 2 + c / 2 + s;
}
float TrackAlgorithm::easeInBack(float s, float e, float v) { return (e - s) * v * v * ((kBack + 1) * v - kBack) + s; }
float TrackAlgorithm::easeOutBack(float s, float e, float v) {
    const float w = v - 1;
    return (e - s) * (w * w * ((kBack + 1) * w + kBack) + 1) + s;
}
float TrackAlgorithm::easeInOutBack(float s, float e, float v) {
    const float c = e - s, w = 2 * v;
    if (w < 1) return c / 2 * (w * w * ((kBackInOut + 1) * w - kBackInOut)) + s;
    const float x = w - 2;
    return c / 2 * (x * x * ((kBackInOut + 1) * x + kBackInOut) + 2) + s;
}
// The exact tests return the ends without the wave, whose leftover at v = 0 would be small but not
// zero. With kShift the sine is -1 at w = 0, so the swing grows into the full change as v nears 1.
float TrackAlgorithm::easeInElastic(float s, float e, float v) {
    if (v == 0) return s;
    if (v == 1) return e;
    const float c = e - s, w = v - 1;
    return -(c * std::pow(2.0f, 10 * w) * std::sin((w - kShift) * (2 * kPi) / kPeriod)) + s;
}
float TrackAlgorithm::easeOutElastic(float s, float e, float v) {
    if (v == 0) return s;
    if (v == 1) return e;
    const float c = e - s;
    return c * std::pow(2.0f, -10 * v) * std::sin((v - kShift) * (2 * kPi) / kPeriod) + c + s;
}
// The halves meet at w = 0, where the sine is -1 and both formulas give half the change.
float TrackAlgorithm::easeInOutElastic(float s, float e, float v) {
    if (v == 0) return s;
    if (2 * v == 2) return e;
    const float c = e - s, w = 2 * v - 1;
    if (w < 0) return -0.5f * (c * std::pow(2.0f, 10 * w) * std::sin((w - kShift) * (2 * kPi) / kPeriod)) + s;
    return c * std::pow(2.0f, -10 * w) * std::sin((w - kShift) * (2 * kPi) / kPeriod) * 0.5f + c + s;
}

bool TrackAlgorithm::Ease(TrackType type, float s, float e, float v, float& out) {
    using F = float (*)(float, float, float);
    // The order must match TrackType, so a new curve goes to the same place in both. The assert
    // below catches a changed count, not two swapped entries.
    static constexpr F curves[] = {
        linear,        easeInQuad,     easeOutQuad,      easeInOutQuad,   easeInCubic,   easeOutCubic,   easeInOutCubic,
        easeInQuart,   easeOutQuart,   easeInOutQuart,   easeInQuint,     easeOutQuint,  easeInOutQuint, easeInSine,
        easeOutSine,   easeInOutSine,  easeInExpo,       easeOutExpo,     easeInOutExpo, easeInCirc,     easeOutCirc,
        easeInOutCirc, easeInBounce,   easeOutBounce,    easeInOutBounce, easeInBack,    easeOutBack,    easeInOutBack,
        easeInElastic, easeOutElastic, easeInOutElastic,
    };
    static_assert(std::size(curves) == 31);
    const int i = static_cast<int>(type);
    if (i < 0 || i >= static_cast<int>(std::size(curves))) return false;
    out = curves[i](s, e, v);
    return true;
}
