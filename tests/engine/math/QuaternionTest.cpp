#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace Engine;

namespace {

void ExpectVectorNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Two quaternions are the same rotation when they are equal up to sign.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(std::fabs(Quaternion::Dot(a, b)), 1.0f, 1e-5f);
}

}  // namespace

TEST(Quaternion, euler_angles_read_back_in_0_to_360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{350, 45, 10}, {350, 45, 10}},    {{0, 0, 0}, {0, 0, 0}},
        {{30, -90, 0}, {30, 270, 0}},      {{10, 20, 30}, {10, 20, 30}},
        {{-45, 370, -10}, {315, 10, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectVectorNear(Quaternion::Euler(c.in).eulerAngles(), c.out);
    }
}

TEST(Quaternion, euler_beyond_90_on_x_reads_back_as_an_equal_rotation) {
    Quaternion q = Quaternion::Euler(-170, 0, 0);
    Vector3 e = q.eulerAngles();
    for (float v : {e.x, e.y, e.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
    ExpectSameRotation(Quaternion::Euler(e), q);
    // With y and z both at 180, x reads back as 180 - (-170) = 350.
    ExpectVectorNear(e, {350, 180, 180});
}

TEST(Quaternion, euler_turns_z_then_x_then_y) {
    Quaternion q = Quaternion::Euler(90, 90, 0);
    // X by 90 takes forward to down; Y by 90 leaves down alone.
    ExpectVectorNear(q * Vector3::forward(), Vector3::down());
    Quaternion expected = Quaternion::AngleAxis(90, Vector3::up()) *
                          Quaternion::AngleAxis(90, Vector3::right()) *
                          Quaternion::AngleAxis(0, Vector3::forward());
    ExpectSameRotation(q, expected);
    // Y by 90 turns forward to right (left-handed, seen from above: clockwise).
    ExpectVectorNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, look_rotation_turns_forward_onto_the_direction) {
    Quaternion q = Quaternion::LookRotation(Vector3::right(), Vector3::up());
    ExpectVectorNear(q * Vector3::forward(), Vector3::right());
    ExpectVectorNear(q * Vector3::up(), Vector3::up());
    ExpectVectorNear(q.eulerAngles(), {0, 90, 0});

    Quaternion tilted = Quaternion::LookRotation({0, 1, 1}, Vector3::up());
    ExpectVectorNear(tilted * Vector3::forward(), Vector3(0, 1, 1).normalized());
}

TEST(Quaternion, slerp_and_lerp_meet_at_the_ends_and_halfway) {
    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 1), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    // Slerp keeps the angular speed constant; normalised lerp does not, but stays unit length.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-3f);
    Quaternion l = Quaternion::Lerp(a, b, 0.25f);
    EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
    // Both take the short way even when the inputs have opposite signs.
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
}

TEST(Quaternion, inverse_undoes_and_angle_axis_rotates) {
    Quaternion q = Quaternion::Euler(12, 34, 56);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity());
    ExpectVectorNear(Quaternion::AngleAxis(90, Vector3::forward()) * Vector3::right(),
                     Vector3::up());
}
