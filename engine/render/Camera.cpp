/*
 * Converts points between world, viewport and screen space, with viewport space in the middle: the
 * screen variants only scale by the pixel size. The way in goes through the view and projection
 * matrices, the way back through the field of view and the depth in z, without inverting the
 * projection. Nothing is cached, so a changed transform, lens field or screen size shows in the
 * next call.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/vec4.hpp>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace Engine {

float Camera::aspect() const {
    return pixelHeight() > 0 ? static_cast<float>(pixelWidth()) / pixelHeight() : 1.0f;
}

int Camera::pixelWidth() const {
    return Screen::width();
}

int Camera::pixelHeight() const {
    return Screen::height();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale is fixed at one so that a scaled object does not distort view-space distances.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one())
        .inverse();
}

// Projected by hand rather than through MultiplyPoint: the clip-space w is needed as it is,
// and it is the view-space depth, which becomes z.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint(world);
    glm::vec4 clip = projectionMatrix().m * glm::vec4(view.glm(), 1.0f);
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Half the view's height at that depth: 60 degrees at z = 10 gives about 5.77, so viewport y =
    // 1 lands 5.77 above the axis and y = 0.5 on it.
    float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * viewport.z;
    float halfWidth = halfHeight * aspect();
    Vector3 view{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight,
                 viewport.z};
    return transform()->position() + transform()->rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()),
            screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()),
            viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // The direction comes from the offset between camera and near point, so a near plane at 0
    // would leave it without length.
    return {nearPoint, nearPoint - transform()->position()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace Engine
