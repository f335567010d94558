/*
 * Pins down the conventions of the math helpers: clamping, angle wrapping, axis directions and the
 * order inside a TRS matrix.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace Engine;

TEST(Mathf, scalar_helpers) {
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    // Lerp clamps its factor, so 3 counts as 1 and gives the end value.
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    // Negative input wraps upwards, where a plain remainder would give -10.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    // The short way round: 340 degrees forward is 20 back.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
}

TEST(Vector3, cross_is_left_handed_by_convention_of_the_axes) {
    // right x up = forward with the usual formula; the axes make it left-handed.
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
}

TEST(Matrix4x4, trs_moves_turns_and_scales_points) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale gives (0, 0, 2), the turn (2, 0, 0), the move (3, 2, 3).
    Vector3 p = m.MultiplyPoint({0, 0, 1});
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    Vector3 back = m.inverse().MultiplyPoint(p);
    EXPECT_NEAR(back.z, 1.0f, 1e-5f);
}
