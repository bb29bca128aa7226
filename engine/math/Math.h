/*
 * Names the glm types used for vectors, rotations and matrices, and declares small value structs
 * and free functions beside them. The functions are grouped by what they work on: Mathf for
 * scalars, Vec for vectors, Quat for rotations. They return their result and leave their arguments
 * alone, except SmoothDamp, which updates the velocity passed to it; Encapsulate likewise changes
 * its box in place. Short accessors, SameBits and TRS are defined here so that callers can inline
 * them.
 */
#pragma once
// Value types and single-precision helpers shared by the engine and the game.
// Conventions: y is up, +z is forward, +x is right (a left-handed frame); angles are degrees.
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2    = glm::vec2;
using Vector3    = glm::vec3;
using Vector4    = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4  = glm::mat4;

// Channels are floats, normally 0..1, but the operators do not clamp: sums and products may leave
// that range until Color32::FromColor cuts them off.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // Exact comparison of each channel, without tolerance.
    bool operator==(const Color&) const = default;
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too: White() * 0.5f is also half transparent.
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red()   { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue()  { return {0, 0, 1, 1}; }
    static constexpr Color Gray()  { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(const Color& a, const Color& b, float t);
};

// One byte per channel. Converting from Color loses precision, but a Color32 turned into a Color
// and back keeps its values.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 FromColor(const Color& c);
    Color ToColor() const;
};

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The minimum edges belong to the rectangle and the maximum ones do not, so a point on the
    // border of two adjacent rectangles is in just one: with x = 0 and width 10, 0 is inside and
    // 10 is not.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const;
    // The corners are not sorted: swapped ones give a negative size, and Contains is then false
    // for every point.
    static Rect MinMax(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }
};

// Axis-aligned box by centre and half size.
struct Bounds {
    // extents is half the size: centre 5 and extent 2 on an axis span 3 to 7.
    Vector3 center{0}, extents{0};
    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& o) const;
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
};

namespace Mathf {

constexpr float PI      = 3.14159265358979323846f;
// Multiply by these to convert: 90 * Deg2Rad is about 1.571.
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
// So small that, as a cutoff, it catches little besides zero itself. It is no general tolerance;
// use Approximately for that.
constexpr float Epsilon = 1.17549435e-38f;

float Clamp(float v, float lo, float hi);
int   Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);           // t clamped to 0..1
// With t outside 0..1 this continues the line past a or b: from 0 to 10, t = 1.5 gives 15.
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float max_delta);
float MoveTowardsAngle(float current, float target, float max_delta);
float DeltaAngle(float current, float target);   // shortest signed difference, -180..180
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
// Keep one velocity per smoothed value, normally starting at 0. smooth_time is roughly the time
// taken to reach the target, and max_speed is in units per second if the times are in seconds.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float delta_time,
                 float max_speed = 1e30f);
float Round(float v);                            // halves go to the even neighbour
int   RoundToInt(float v);                       // halves go to the even neighbour
int   FloorToInt(float v);
int   CeilToInt(float v);
float Sign(float v);                             // 1 for zero and positives
bool  Approximately(float a, float b);

} // namespace Mathf

namespace Vec {

extern const Vector3 zero, one, forward, back, up, down, right, left;

float   Distance(const Vector3& a, const Vector3& b);
float   Distance(const Vector2& a, const Vector2& b);
float   Magnitude(const Vector3& v);
float   SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);            // zero for tiny vectors
Vector2 Normalized(const Vector2& v);
float   Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float   Angle(const Vector3& from, const Vector3& to);          // degrees, 0..180
// The size comes from Angle and the sign from axis, so the range is -180..180.
float   SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
float   Angle(const Vector2& from, const Vector2& to);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);     // t clamped
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float max_delta);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 Project(const Vector3& v, const Vector3& on);
// normal must have length 1, as the formula does not divide by its length: (1, -1, 0) on (0, 1, 0)
// gives (1, 1, 0).
Vector3 Reflect(const Vector3& dir, const Vector3& normal);
Vector3 ClampMagnitude(const Vector3& v, float max_length);
Vector3 Scale(const Vector3& a, const Vector3& b);
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
// Unlike the other turning helpers here, this one takes its limit in radians. max_magnitude limits
// the change of length separately.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float max_radians, float max_magnitude);

} // namespace Vec

namespace Quat {

Quaternion Identity();
// Rotation about z, then x, then y (degrees).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// A negative angle comes back wrapped, so Euler(-30, 0, 0) reads as x = 330; compare angles with
// DeltaAngle rather than by their plain difference.
Vector3    ToEuler(const Quaternion& q);         // each component in 0..360
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees);
Quaternion Inverse(const Quaternion& q);
float      Angle(const Quaternion& a, const Quaternion& b);

} // namespace Quat

// The same to the bit: what a memo keyed on floats asks, where == takes 0 for -0 and never
// matches a NaN.
template <class T>
inline bool SameBits(const T& a, const T& b) {
    // Compares raw memory, so T should be plain data without padding: padding bytes can differ
    // between values whose members are all equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Inline: every transform refresh makes one.
inline Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    // Equals translation * rotation * scale, so a point is scaled first and moved last: with t =
    // (5, 0, 0), no rotation and scale 2, the point (1, 0, 0) lands on (7, 0, 0). r must be
    // normalised, or it would add a scale of its own.
    Matrix4x4 m = glm::mat4_cast(r);
    // Scaling the columns gives the same result as multiplying by a scale matrix, with far fewer
    // operations.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t, 1.0f);
    return m;
}

} // namespace engine
