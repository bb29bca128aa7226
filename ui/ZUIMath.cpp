/*
 * Stateless arithmetic for the UI: packed colours, angles in degrees, rectangles between pixels
 * and texture coordinates, pixel snapping and springs. Rectangles are converted edge by edge, and
 * the flip of y swaps which edge becomes the minimum. The springs turn deltaTime into whole steps
 * and repeat one small move per step. SpringDampen also writes the caller's velocity; the other
 * functions just return their result.
 */
#include "ui/ZUIMath.h"

#include "engine/core/Settings.h"

#include <cmath>
#include <limits>

int ZUIMath::RoundToEven(float v) {
    // Widths and scales come from scenes: a zero scale makes them infinite.
    if (std::isnan(v)) return 0;
    const float r = std::nearbyint(v);
    // Casting a float outside int's range is undefined, so both ends are cut off first. 2147483520
    // is the largest float below 2^31; the next one up no longer fits.
    if (r >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

int ZUIMath::HexToDecimal(char32_t ch) {
    if (ch >= '0' && ch <= '9') return static_cast<int>(ch - '0');
    if (ch >= 'A' && ch <= 'F') return static_cast<int>(ch - 'A') + 10;
    if (ch >= 'a' && ch <= 'f') return static_cast<int>(ch - 'a') + 10;
    return 15;
}

uint32_t ZUIMath::ColorToInt(const engine::Color& c) {
    // Channels are expected in 0..1, since the mask keeps the low eight bits and does not clamp.
    // 0.5 gives 127.5, which rounds to the even 128.
    auto byte = [](float v) { return static_cast<uint32_t>(RoundToEven(v * 255.0f)) & 0xFFu; };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

engine::Color ZUIMath::IntToColor(uint32_t value) {
    const float k = 1.0f / 255.0f;
    return {static_cast<float>((value >> 24) & 0xFF) * k, static_cast<float>((value >> 16) & 0xFF) * k,
            static_cast<float>((value >> 8) & 0xFF) * k, static_cast<float>(value & 0xFF) * k};
}

// Both ends are kept: 180 stays 180 and -180 stays -180, while 190 becomes -170.
float ZUIMath::WrapAngle(float angle) {
    while (angle > 180.0f) angle -= 360.0f;
    while (angle < -180.0f) angle += 360.0f;
    return angle;
}

// The result is not wrapped: 350 toward 10 differs by -340, wrapped to 20, so a maxAngle of 15
// gives 365 and one of 30 gives 370.
float ZUIMath::RotateTowards(float from, float to, float maxAngle) {
    float diff = WrapAngle(to - from);
    if (std::fabs(diff) > maxAngle) diff = maxAngle * (diff > 0 ? 1.0f : -1.0f);
    return from + diff;
}

engine::Rect ZUIMath::ConvertToTexCoords(const engine::Rect& rect, int width, int height) {
    if (width == 0 || height == 0) return rect;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // In a 256 x 128 texture, x 64..128 and y 0..32 become u 0.25..0.5 and v 0.75..1.
    return engine::Rect::MinMax(rect.XMin() / w, 1 - rect.YMax() / h, rect.XMax() / w, 1 - rect.YMin() / h);
}

engine::Rect ZUIMath::ConvertToPixels(const engine::Rect& rect, int width, int height, bool round) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    float xMin = rect.XMin() * w, xMax = rect.XMax() * w;
    float yMin = (1 - rect.YMax()) * h, yMax = (1 - rect.YMin()) * h;
    // Rounding edges rather than position and size keeps an edge shared by two rectangles shared,
    // though a width can change: 0.4..10.6 becomes 0..11.
    if (round) {
        xMin = std::round(xMin);
        yMin = std::round(yMin);
        xMax = std::round(xMax);
        yMax = std::round(yMax);
    }
    return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

engine::Rect ZUIMath::MakePixelPerfect(const engine::Rect& rect) {
    return engine::Rect::MinMax(std::round(rect.XMin()), std::round(rect.YMin()), std::round(rect.XMax()),
                                std::round(rect.YMax()));
}

engine::Rect ZUIMath::MakePixelPerfect(const engine::Rect& rect, int width, int height) {
    return ConvertToTexCoords(ConvertToPixels(rect, width, height, true), width, height);
}

engine::Vector3 ZUIMath::ApplyHalfPixelOffset(const engine::Vector3& pos) {
    if (!engine::BuildSettings::IsEditor()) return pos;
    return {pos.x - 0.5f, pos.y + 0.5f, pos.z};
}

engine::Vector3 ZUIMath::ApplyHalfPixelOffset(const engine::Vector3& pos, const engine::Vector3& scale) {
    if (!engine::BuildSettings::IsEditor()) return pos;
    engine::Vector3 out = pos;
    // Each axis is judged alone: a scale of 4 x 5 shifts x and leaves y.
    if (static_cast<int>(std::round(scale.x)) % 2 == 0) out.x -= 0.5f;
    if (static_cast<int>(std::round(scale.y)) % 2 == 0) out.y += 0.5f;
    return out;
}

engine::Vector2 ZUIMath::ConstrainRect(engine::Vector2 minRect, engine::Vector2 maxRect, engine::Vector2 minArea,
                                       engine::Vector2 maxArea) {
    engine::Vector2 offset(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float content = maxRect[axis] - minRect[axis];
        const float area = maxArea[axis] - minArea[axis];
        // Content larger than the area may slide as long as it still covers it. Area 0..100 with
        // content 150 long grows to -50..150, so content at 20..170 is moved by -20 to 0..150.
        if (area < content) {
            const float diff = content - area;
            minArea[axis] -= diff;
            maxArea[axis] += diff;
        }
        if (minRect[axis] < minArea[axis]) offset[axis] += minArea[axis] - minRect[axis];
        if (maxRect[axis] > maxArea[axis]) offset[axis] -= maxRect[axis] - maxArea[axis];
    }
    return offset;
}

namespace {
// 0.016 s makes 16 steps; less than half a millisecond makes none, and the springs then leave
// their value as it is.
int Steps(float deltaTime) { return static_cast<int>(std::round(deltaTime * 1000.0f)); }
// The share of the remaining distance covered per step: 1/60 at strength 0, shrinking to 0 at
// strength 1000.
float SpringFactor(float strength) { return (1.0f - 0.001f * strength) / 60.0f; }
} // namespace

engine::Vector3 ZUIMath::SpringDampen(engine::Vector3& velocity, float strength, float deltaTime) {
    engine::Vector3 offset(0);
    const int n = Steps(deltaTime);
    const float keep = 1.0f - 0.001f * strength;
    for (int i = 0; i < n; ++i) {
        // Added before damping, so the first step uses the full incoming velocity.
        offset += velocity * 0.06f;
        velocity *= keep;
    }
    return offset;
}

float ZUIMath::SpringLerp(float from, float to, float strength, float deltaTime) {
    const int n = Steps(deltaTime);
    const float t = SpringFactor(strength);
    // At strength 0, 16 steps from 0 toward 100 reach about 23.6.
    for (int i = 0; i < n; ++i) from += (to - from) * t;
    return from;
}

engine::Vector2 ZUIMath::SpringLerp(engine::Vector2 from, engine::Vector2 to, float strength, float deltaTime) {
    const int n = Steps(deltaTime);
    const float t = SpringFactor(strength);
    for (int i = 0; i < n; ++i) from += (to - from) * t;
    return from;
}

engine::Vector3 ZUIMath::SpringLerp(engine::Vector3 from, engine::Vector3 to, float strength, float deltaTime) {
    const int n = Steps(deltaTime);
    const float t = SpringFactor(strength);
    for (int i = 0; i < n; ++i) from += (to - from) * t;
    return from;
}

engine::Quaternion ZUIMath::SpringLerp(engine::Quaternion from, engine::Quaternion to, float strength,
                                       float deltaTime) {
    const int n = Steps(deltaTime);
    const float t = SpringFactor(strength);
    // slerp takes the shorter arc between the two rotations.
    for (int i = 0; i < n; ++i) from = glm::slerp(from, to, t);
    return from;
}
