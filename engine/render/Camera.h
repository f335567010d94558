#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"

namespace Engine {

// A perspective camera on its object: it looks down the object's +Z with +Y up (left-handed),
// over the whole screen. View space is the camera's own frame without scale (+Z forward), and
// the projection maps it to clip space with depth -1..1 (OpenGL style).
//
// Viewport points run 0..1 from the bottom-left of the view; screen points are pixels from the
// bottom-left (Engine::Screen). In both, z is the distance in front of the camera in world
// units, measured along its forward axis.
class Camera : public Behaviour {
public:
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::FromHex(0x314D79);

    // Width over height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
};

}  // namespace Engine
