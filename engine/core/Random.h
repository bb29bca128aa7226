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
    // The point OnUnitSphere makes of its two draws: `z` from Range(-1, 1), then the angle `a`
    // from Range(0, 2 pi). Lets a caller draw now and make the point only if it is ever read.
    static Vector3  UnitSphereAt(float z, float a);
};

} // namespace engine
