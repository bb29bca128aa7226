#pragma once
// Colour and numeric helpers of the UI kit.
#include <cstdint>

#include "engine/math/Math.h"

class ZUIMath {
public:
    // '0'..'9' -> 0..9, 'A'..'F' and 'a'..'f' -> 10..15, anything else 15.
    static int HexToDecimal(char32_t ch);
    // Channels x 255 to the nearest integer (halves to even): red in the top byte, alpha lowest.
    static uint32_t ColorToInt(const engine::Color& c);
    static engine::Color IntToColor(uint32_t value);
    static engine::Color HexToColor(uint32_t value) { return IntToColor(value); }

    // Into -180..180 degrees.
    static float WrapAngle(float angle);
    // From `from` toward `to` the short way round, by at most maxAngle degrees.
    static float RotateTowards(float from, float to, float maxAngle);

    // Pixel rectangle (y from the top) to texture coordinates (v from the bottom) and back.
    static engine::Rect ConvertToTexCoords(const engine::Rect& rect, int width, int height);
    static engine::Rect ConvertToPixels(const engine::Rect& rect, int width, int height, bool round);
    static engine::Rect MakePixelPerfect(const engine::Rect& rect);
    static engine::Rect MakePixelPerfect(const engine::Rect& rect, int width, int height);

    // Desktop GL of the authoring tool samples texel centres half a pixel off.
    static engine::Vector3 ApplyHalfPixelOffset(const engine::Vector3& pos);
    static engine::Vector3 ApplyHalfPixelOffset(const engine::Vector3& pos, const engine::Vector3& scale);

    // The offset that moves the rectangle (minRect..maxRect) inside the area (minArea..maxArea).
    static engine::Vector2 ConstrainRect(engine::Vector2 minRect, engine::Vector2 maxRect, engine::Vector2 minArea,
                                         engine::Vector2 maxArea);

    // Frame-rate independent springs: one step per millisecond of deltaTime.
    static engine::Vector3 SpringDampen(engine::Vector3& velocity, float strength, float deltaTime);
    static float SpringLerp(float from, float to, float strength, float deltaTime);
    static engine::Vector2 SpringLerp(engine::Vector2 from, engine::Vector2 to, float strength, float deltaTime);
    static engine::Vector3 SpringLerp(engine::Vector3 from, engine::Vector3 to, float strength, float deltaTime);
    static engine::Quaternion SpringLerp(engine::Quaternion from, engine::Quaternion to, float strength, float deltaTime);

    // The nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static int RoundToEven(float v);
};
