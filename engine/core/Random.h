#pragma once
// The one random source of the game, so a test can fix every draw with one seed.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    static void     InitState(uint32_t seed);
    static int      Range(int min, int max_exclusive);      // min when the range is empty
    static float    Range(float min, float max_inclusive);
    static float    Value();                                // 0..1 inclusive
    static uint32_t NextU32();
    static Vector3  InsideUnitSphere();
    static Vector2  InsideUnitCircle();
    static Vector3  OnUnitSphere();
};

} // namespace engine
