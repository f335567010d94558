#pragma once

#include <glm/mat4x4.hpp>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Column-major 4x4 matrix, a thin wrapper over glm::mat4.
struct Matrix4x4 {
    glm::mat4 m{1.0f};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    // Left-handed perspective projection (camera looks down +Z) mapping depth to -1..1.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);

    Vector3 MultiplyPoint(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 inverse() const;
    Matrix4x4 operator*(const Matrix4x4& o) const { return {m * o.m}; }
};

}  // namespace Engine
