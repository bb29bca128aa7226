#pragma once
// Vectors compared component by component, each component its own expectation.
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace testing_support {

inline void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace testing_support
