#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine {

// The screen point is a ray along +Z through the overlay; a rotated rectangle is hit where that
// ray meets its plane.
bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Camera* /*camera*/,
                                                              Vector2& localPoint) {
    Matrix4x4 toLocal = rect.worldToLocalMatrix();
    Vector3 origin = toLocal.MultiplyPoint({screenPoint.x, screenPoint.y, 0.0f});
    Vector3 direction = toLocal.MultiplyVector(Vector3::forward());
    if (std::abs(direction.z) < 1e-6f) {
        return false;
    }
    float t = -origin.z / direction.z;
    localPoint = {origin.x + direction.x * t, origin.y + direction.y * t};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

}  // namespace Engine
