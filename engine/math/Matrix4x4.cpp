/*
 * Builds transform and projection matrices with GLM and applies them to points and directions.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Mathf.h"

namespace Engine {

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    // Each step multiplies on the right, so a point is scaled first, then rotated, then moved.
    glm::mat4 result = glm::translate(glm::mat4(1.0f), t.glm());
    result *= glm::mat4_cast(r.glm());
    result = glm::scale(result, s.glm());
    return {result};
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    return {glm::perspectiveLH_NO(fovDegrees * Mathf::Deg2Rad, aspect, zNear, zFar)};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    glm::vec4 r = m * glm::vec4(p.glm(), 1.0f);
    // Affine matrices leave w at 1 and skip the divide; a w near 0 returns the undivided values.
    if (std::fabs(r.w) > 1e-12f && r.w != 1.0f) {
        return {r.x / r.w, r.y / r.w, r.z / r.w};
    }
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    // With w = 0 the translation drops out, while rotation and scale still apply.
    glm::vec4 r = m * glm::vec4(v.glm(), 0.0f);
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    return {glm::inverse(m)};
}

}  // namespace Engine
