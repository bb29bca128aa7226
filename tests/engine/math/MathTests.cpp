// The single-precision helpers, colours and rotations.
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/VectorExpect.h"

using namespace engine;

using testing_support::ExpectNear;

TEST(MathTest, RoundHalfToEven) {
    struct Case { float in; float out; };
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{2.4f, 2}, Case{2.6f, 3}})
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(4.5f), 4);
}

TEST(MathTest, ScalarHelpers) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Color32::FromColor(Color(1, 0.5f, 0, 1)), (Color32{255, 128, 0, 255}));
}

TEST(MathTest, EulerAnglesRoundTripInDegrees) {
    const Vector3 cases[] = {{0, 90, 0}, {30, 45, 60}, {10, 200, 300}, {80, 0, 0}, {0, 0, 270}};
    for (const Vector3& e : cases) {
        Quaternion q = Quat::Euler(e);
        ExpectNear(Quat::ToEuler(q), e, 1e-2f);
    }
    // Yaw turns forward towards +x (a left-handed, y-up frame).
    ExpectNear(Quat::Euler(0, 90, 0) * Vector3(0, 0, 1), Vector3(1, 0, 0));
    // Pitch down is positive x.
    ExpectNear(Quat::Euler(90, 0, 0) * Vector3(0, 0, 1), Vector3(0, -1, 0));
}

// No turn skips the sine and cosine: it must still give what the general formula gives, signed
// zeros included, on any axis.
TEST(MathTest, AZeroTurnAboutAnyAxisIsTheGeneralFormulasBits) {
    const Vector3 axes[] = {Vector3(1, 0, 0), Vector3(0, -1, 0), Vector3(0.3f, -0.4f, 2), Vector3(-5, -5, -5)};
    for (const Vector3& axis : axes)
        for (float degrees : {0.0f, -0.0f}) {
            const Quaternion fast = Quat::AngleAxis(degrees, axis);
            const Quaternion general = glm::angleAxis(degrees * Mathf::Deg2Rad, Vec::Normalized(axis));
            EXPECT_EQ(std::memcmp(&fast, &general, sizeof fast), 0) << axis.x << " " << axis.y << " " << axis.z << " " << degrees;
        }
    ExpectNear(Quat::AngleAxis(90, Vector3(0, 2, 0)) * Vector3(0, 0, 1), Vector3(1, 0, 0));
}
