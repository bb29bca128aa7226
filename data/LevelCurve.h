#pragma once
// The level curves and price rules the progression records share, all in single precision.
#include <cmath>
#include <limits>

#include "data/config/UpgradeConfig.h"

namespace level_curve {

// c.base at level 1 up to c.max at the top level `max_level`; `steps` is the level minus one
// (the next value passes the level itself). A top level of 1 or less has nothing to climb and
// stays at the base, where the formula would divide by zero.
inline float Curve(const UpgradeConfig& c, int steps, int max_level) {
    if (max_level <= 1) return c.base_data;
    return c.base_data + (static_cast<float>(steps) * (c.max_data - c.base_data)) / static_cast<float>(max_level - 1);
}

// Toward zero, as a price or a clip size is taken; out-of-range values pin to the int range.
inline int Truncate(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// (ParaB + ParaA x (level - 1)^ParaK) x factor, truncated; 0 once the level is at the top.
inline int Price(float para_a, float para_b, float para_k, float factor, int level, int max_level) {
    if (level >= max_level) return 0;
    float grown = para_b + para_a * std::pow(static_cast<float>(level - 1), para_k);
    return Truncate(grown * factor);
}

} // namespace level_curve
