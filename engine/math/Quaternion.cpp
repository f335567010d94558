/*
 * Builds, combines, blends and converts rotations held as unit quaternions. A quaternion and its
 * negation are the same rotation, so Angle and the blends check the sign of the dot product before
 * they compare or mix two of them. The blends finish with normalized(), because weighted sums
 * drift off unit length, and rotating a vector relies on that length.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Brings an angle into [0, 360): -90 gives 270 and 725 gives 5.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod can land exactly on 360 after the addition for tiny negative inputs.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    Quaternion qx = AngleAxis(x, Vector3::right());
    Quaternion qy = AngleAxis(y, Vector3::up());
    Quaternion qz = AngleAxis(z, Vector3::forward());
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vector3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about Y gives about (0, 0.707, 0, 0.707).
    float half = angle * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    // normalized() returns zero for a vector too short to have a direction, which ends up here.
    if (f.sqrMagnitude() < 1e-12f) {
        return identity();
    }
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() < 1e-12f) {
        // `up` is parallel to `forward`: any perpendicular will do.
        return FromToRotation(Vector3::forward(), f);
    }
    // Recomputed from f and r, so the three columns are perpendicular even when `up` is tilted
    // against `forward`.
    Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m(r.glm(), u.glm(), f.glm());  // columns: right, up, forward
    return Quaternion(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    float d = Vector3::Dot(a, b);
    // For nearly opposite vectors both the cross product and 1 + d below vanish, so this makes a
    // half turn about an axis perpendicular to `a`. Crossing with X fails when `a` lies along X;
    // then Y serves.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos, which normalises to the half angle. X
    // onto Y gives (0, 0, 1, 1), a 90 degree turn about Z. A zero-length input ends as identity.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(Dot(a, b));
    // Rounding can lift the dot product just above 1, where acos returns NaN.
    d = d > 1.0f ? 1.0f : d;
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion to = b;
    float cosom = Dot(a, b);
    // A negative dot product means the long way round; negating `b` keeps its rotation and takes
    // the shorter arc.
    if (cosom < 0.0f) {
        cosom = -cosom;
        to = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0 = 1.0f - t;
    float s1 = t;
    // Close rotations keep the linear weights, since sin(omega) near 0 would make the divisions
    // inaccurate or undefined.
    if (cosom < 0.9995f) {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    Quaternion r(a.x * s0 + to.x * s1, a.y * s0 + to.y * s1, a.z * s0 + to.z * s1,
                 a.w * s0 + to.w * s1);
    return r.normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quaternion r(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                 a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t);
    return r.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below away from a zero angle.
    if (angle < 1e-4f) {
        return to;
    }
    // The cap at 1 stops the turn at `to`: 30 degrees out of 90 gives t = 1/3. A negative
    // maxDegrees turns away from it.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix of q = qY * qX * qZ; the rows and columns below are those of
    // R = Ry * Rx * Rz, where R[1][2] = -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(glm()));
    // GLM indexes by column first; this lets the formulas below read as row, column.
    auto at = [&m](int row, int col) { return m[col][row]; };
    float sx = -at(1, 2);
    // asin needs -1..1, and rounding can step just outside.
    sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
    float ex = std::asin(sx);
    float ey;
    float ez;
    // Both arguments of each atan2 carry the factor cos(x), which cancels unless it is near 0.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(at(0, 2), at(2, 2));
        ez = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; put all of it in y.
        ey = std::atan2(-at(2, 0), at(0, 0));
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length has no rotation to keep, so it becomes identity.
    return m < 1e-12f ? identity() : Quaternion(x / m, y / m, z / m, w / m);
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    // The right operand turns first: (a * b) * v equals a * (b * v).
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q(x, y, z);
    // Holds 2(q x v), shared by both remaining terms of the formula; it is valid only for a unit
    // quaternion.
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

}  // namespace Engine
