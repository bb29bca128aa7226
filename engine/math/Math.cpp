/*
 * Implements the colour, rectangle, box, scalar, vector and quaternion helpers on top of glm. The
 * functions keep no state between calls; the velocity of SmoothDamp belongs to the caller. Higher
 * helpers lean on lower ones: clamped interpolation goes through Clamp01, angle differences
 * through Repeat, and several rotation builders through Vec::Normalized, whose zero result marks a
 * vector without a direction. Much of the branching deals with degenerate input: zero lengths,
 * parallel or opposite directions, and rounding that would leave the domain of acos.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color32 Color32::FromColor(const Color& c) {
    // Clamping comes first, as a value outside 0..255 would not fit the byte. 0.5 becomes 127.5
    // and rounds to 128.
    auto to8 = [](float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

bool Rect::Overlaps(const Rect& o) const {
    // Strict comparisons: rectangles that only share an edge do not overlap, unlike
    // Bounds::Intersects, where touching counts.
    return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 mn = Min(), mx = Max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

// The box only grows. A default Bounds is a point at the origin, so adding (2, 2, 2) to it gives
// centre 1 and extents 1, with the origin still inside.
void Bounds::Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
void Bounds::Encapsulate(const Bounds& b) { Encapsulate(b.Min()); Encapsulate(b.Max()); }

namespace Mathf {

// A NaN fails both comparisons and comes back unchanged.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int   Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75. An empty range
// gives 0 instead of a division by zero.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// The floor makes negative input wrap upwards: -30 with length 360 gives -30 + 360 = 330. The
// clamp holds back rounding errors; a tiny negative t can still come out as length itself.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    // Folds a period of twice the length: 5 with length 3 stays 5 in the period of 6, then 3 - |5
    // - 3| = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
    // An exact half turn stays +180.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float max_delta) {
    // Returning the target itself prevents overshoot and lands on it exactly. A negative max_delta
    // moves away from the target.
    if (std::fabs(target - current) <= max_delta) return target;
    return current + Sign(target - current) * max_delta;
}

float MoveTowardsAngle(float current, float target, float max_delta) {
    float d = DeltaAngle(current, target);
    if (-max_delta < d && d < max_delta) return target;
    // Moves along the short way by aiming at current + d, which may lie outside 0..360: from 350
    // towards 10 by 5, the aim is 370 and the result 355.
    return MoveTowards(current, current + d, max_delta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends: t = 0.25 becomes 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// A critically damped spring: the caller keeps velocity between calls and hands the same variable
// back each time.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt, float max_speed) {
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original_to = target;
    float max_change = max_speed * smooth_time;
    // Limiting the distance the spring feels is what limits the speed; target is moved to match,
    // which is why the real one was saved first.
    change = Clamp(change, -max_change, max_change);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the real target, seen from the side it started on; the result
    // then stops on the target.
    if ((original_to - current > 0.0f) == (out > original_to)) {
        out = original_to;
        velocity = (out - original_to) / dt;
    }
    return out;
}

float Round(float v) { return std::nearbyint(v); } // default rounding mode is to nearest, ties to even
int   RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int   FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int   CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
    // The tolerance scales with the larger value: 100000 and 100000.05 are equal within 0.1, but 0
    // and 0.00001 are not equal. The second term serves values at or next to zero.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

} // namespace Mathf

namespace Vec {

const Vector3 zero(0, 0, 0), one(1, 1, 1), forward(0, 0, 1), back(0, 0, -1), up(0, 1, 0), down(0, -1, 0),
    right(1, 0, 0), left(-1, 0, 0);

float   Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float   Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
float   Magnitude(const Vector3& v) { return glm::length(v); }
float   SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
Vector3 Normalized(const Vector3& v) { float m = glm::length(v); return m > 1e-5f ? v / m : Vector3(0); }
Vector2 Normalized(const Vector2& v) { float m = glm::length(v); return m > 1e-5f ? v / m : Vector2(0); }
float   Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    float d = Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    // Positive when from turns to to around axis by the cross product's direction: forward to
    // right around up is +90. Parallel vectors have a zero cross product and take the plus sign.
    float s = Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
    return a * s;
}

float Angle(const Vector2& from, const Vector2& to) { return Angle(Vector3(from, 0), Vector3(to, 0)); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float max_delta) {
    Vector3 d = target - current;
    float m = glm::length(d);
    if (m <= max_delta || m == 0.0f) return target;
    return current + d / m * max_delta;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    float sq = glm::dot(n, n);
    // Dividing by the squared length lets n have any length. A zero normal names no plane, so v is
    // returned whole; Project returns zero in that case, and the two still add up to v.
    if (sq < Mathf::Epsilon) return v;
    return v - n * (glm::dot(v, n) / sq);
}

Vector3 Project(const Vector3& v, const Vector3& on) {
    float sq = glm::dot(on, on);
    if (sq < Mathf::Epsilon) return Vector3(0);
    return on * (glm::dot(v, on) / sq);
}

Vector3 Reflect(const Vector3& dir, const Vector3& n) { return dir - 2.0f * glm::dot(n, dir) * n; }

Vector3 ClampMagnitude(const Vector3& v, float max_length) {
    float sq = SqrMagnitude(v);
    if (sq > max_length * max_length) return v / std::sqrt(sq) * max_length;
    return v;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

// Turns the direction along the arc and blends the length separately: halfway from (1, 0, 0) to
// (0, 3, 0) lies at 45 degrees with length 2.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float angle = std::acos(Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f));
    float len = la + (lb - la) * t;
    if (angle < 1e-5f) return Normalized(Lerp(na, nb, t)) * len;
    Vector3 axis = glm::cross(na, nb);
    // Opposite vectors have no unique arc, so any perpendicular axis will do; the second choice is
    // for na close to the x axis, where the first cross product would vanish.
    if (glm::length(axis) < 1e-6f) axis = std::fabs(na.x) < 0.9f ? glm::cross(na, Vector3(1, 0, 0)) : glm::cross(na, Vector3(0, 1, 0));
    Quaternion r = glm::angleAxis(angle * t, glm::normalize(axis));
    return (r * na) * len;
}

Vector3 RotateTowards(const Vector3& current, const Vector3& target, float max_radians, float max_magnitude) {
    float lc = glm::length(current), lt = glm::length(target);
    // A zero vector has no direction to turn, so only the length limit applies.
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, max_magnitude);
    Vector3 nc = current / lc, nt = target / lt;
    float angle = std::acos(Mathf::Clamp(glm::dot(nc, nt), -1.0f, 1.0f));
    float len = Mathf::MoveTowards(lc, lt, max_magnitude);
    if (angle <= max_radians) return nt * len;
    Vector3 axis = glm::cross(nc, nt);
    if (glm::length(axis) < 1e-6f) axis = Vector3(0, 1, 0);
    return (glm::angleAxis(max_radians, glm::normalize(axis)) * nc) * len;
}

} // namespace Vec

namespace Quat {

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec::Normalized(axis);
    // Normalized gives length 1 or 0, so this test singles out an axis too short to use.
    if (glm::length(n) < 0.5f) return Identity();
    // No turn (bends and sways at rest): the sine of a zero half angle is that zero itself.
    if (degrees == 0) {
        const float half = degrees * Mathf::Deg2Rad * 0.5f;
        return Quaternion(1, n * half);
    }
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    // The right-hand factor acts first, hence the z, x, y order; ToEuler takes apart this same
    // product.
    return AngleAxis(y, Vector3(0, 1, 0)) * AngleAxis(x, Vector3(1, 0, 0)) * AngleAxis(z, Vector3(0, 0, 1));
}

Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Vector3 ToEuler(const Quaternion& q0) {
    Quaternion q = glm::normalize(q0);
    // Matrix elements of R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sx = -m[2][1];
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 (beyond about 89.2 degrees) cos x almost vanishes and y and z turn about the
    // same axis. Only their combination can be read, so all of it goes to y and z becomes 0.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // Adding 360 to a tiny negative angle can round to exactly 360, which must read as 0.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec::Normalized(forward);
    if (glm::length(f) < 0.5f) return Identity();
    Vector3 r = glm::cross(up, f);
    // up is only a hint and gives no right vector when it is zero or parallel to f; another axis,
    // one not close to f, then takes its place.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec::Normalized(from), b = Vec::Normalized(to);
    float d = glm::dot(a, b);
    if (d > 0.999999f) return Identity();
    // For opposite directions the cross product gives no axis, so a half turn about any
    // perpendicular of a is used.
    if (d < -0.999999f) {
        Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping the sign keeps the blend on the short way round.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(a * (1 - t) + bb * t);
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // Angles below about 0.16 degrees read as 0. RotateTowards then returns its target at once and
    // never divides by zero.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, max_degrees / angle));
}

} // namespace Quat

} // namespace engine
