#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

class Camera;
class RectTransform;

// Screen-to-rectangle conversions for canvases that overlay the screen, where a screen pixel is
// a world position on the canvas. The camera is there for the common signature; overlay canvases
// take none, and it must be null.
struct RectTransformUtility {
    // The point of `rect`'s plane under `screenPoint`, in its local space (relative to its pivot).
    // False, leaving `localPoint` alone, when the plane is seen edge-on.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace Engine
