#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Takes a world point and direction into `t`'s local space, undoing each transform from the
// root down; cheaper than inverting the composed matrix. False for a zero scale on the way,
// which leaves nothing of the rectangle to hit.
bool IntoLocalSpace(const Transform& t, Vector3& point, Vector3& direction) {
    if (t.parent() && !IntoLocalSpace(*t.parent(), point, direction)) {
        return false;
    }
    const Vector3 scale = t.localScale();
    if (std::abs(scale.x) < 1e-9f || std::abs(scale.y) < 1e-9f || std::abs(scale.z) < 1e-9f) {
        return false;
    }
    Vector3 p = point - t.localPosition();
    Vector3 d = direction;
    // Most UI is never rotated; skipping the identity saves most of the cost of a hit test.
    if (t.localRotation() != Quaternion::identity()) {
        const Quaternion inverse = Quaternion::Inverse(t.localRotation());
        p = inverse * p;
        d = inverse * d;
    }
    point = {p.x / scale.x, p.y / scale.y, p.z / scale.z};
    direction = {d.x / scale.x, d.y / scale.y, d.z / scale.z};
    return true;
}

}  // namespace

// The screen point is a ray along +Z through the overlay; a rotated rectangle is hit where that
// ray meets its plane.
bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Camera* /*camera*/,
                                                              Vector2& localPoint) {
    Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    Vector3 direction = Vector3::forward();
    if (!IntoLocalSpace(rect, origin, direction) || std::abs(direction.z) < 1e-6f) {
        return false;
    }
    float t = -origin.z / direction.z;
    localPoint = {origin.x + direction.x * t, origin.y + direction.y * t};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

}  // namespace Engine
