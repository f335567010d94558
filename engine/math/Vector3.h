/*
 * Provides the vector used for positions, directions, scales and box sizes, with its arithmetic
 * and geometric helpers. The helpers that divide by a length check it first and return a fixed
 * result for degenerate input: zero, the target or an angle of 0. The plain division operators
 * make no such check.
 */
#pragma once

#include <cmath>

#include <glm/vec3.hpp>

#include "engine/math/Vector2.h"

namespace Engine {

// Left-handed: +X right, +Y up, +Z forward. Units are metres.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Implicit, with z set to 0; the conversion back is explicit because it discards z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr explicit Vector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr glm::vec3 glm() const { return {x, y, z}; }
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = magnitude();
        // Vectors of length 1e-5 or less give zero instead of a noisy direction, so callers can
        // test the result, as Quaternion::LookRotation does.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }

    // Indices other than 0 and 1 all select z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector3&) const = default;

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Order matters: right x up is forward, while up x right is back. Parallel inputs give
        // zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * t;
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        // Limits t to 0..1, so t = 1.5 ends at b where LerpUnclamped would go half as far again.
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        // Returns the target itself once it is within reach, so repeated calls arrive exactly:
        // from 0 to 10 in steps of 3 they give 3, 6, 9, 10. The second test avoids dividing by
        // zero when maxDelta is negative.
        return (m <= maxDelta || m < 1e-6f) ? target : current + d / m * maxDelta;
    }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        float s = onNormal.sqrMagnitude();
        // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto
        // (0, 2, 0) gives 8 / 4 = 2, hence (0, 4, 0).
        return s < 1e-12f ? zero() : onNormal * (Dot(v, onNormal) / s);
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) {
        // Removes the part along the normal, leaving (3, 0, 0) in that example; a zero normal
        // leaves v unchanged.
        return v - Project(v, normal);
    }
    // Unsigned angle in degrees.
    static float Angle(const Vector3& a, const Vector3& b);
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        // Works per component, so the result can be neither input: (1, 5, 0) and (2, 3, 0) give
        // (1, 3, 0). Bounds::Encapsulate grows its corners this way.
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
};

constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

inline float Vector3::Angle(const Vector3& a, const Vector3& b) {
    // Product of both lengths with a single square root.
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) {
        return 0.0f;
    }
    float c = Dot(a, b) / d;
    // Rounding can push the cosine past 1 for parallel vectors, and acos would then return NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c) * 57.29577951308232f;
}

}  // namespace Engine
