/*
 * Finds UI elements by name path and measures them as drawn, keeping no state: a caller walks the
 * active objects, picks one with Matches, then reads its box and whether it takes taps.
 */
#include "app/web/CanvasElements.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace CanvasElements {

bool Matches(Engine::GameObject* object, std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (object->name() != path.substr(slash == std::string_view::npos ? 0 : slash + 1)) {
        return false;
    }
    if (slash == std::string_view::npos) {
        return true;
    }
    // The ancestor need not be the direct parent: for "A/B/C", a B with no A above it fails and
    // the climb goes on to the next B.
    for (Engine::Transform* up = object->transform()->parent(); up; up = up->parent()) {
        if (Matches(up->gameObject(), path.substr(0, slash))) {
            return true;
        }
    }
    return false;
}

bool TakesTaps(Engine::GameObject* object) {
    const Engine::Graphic* graphic = object->GetComponent<Engine::Graphic>();
    return graphic && graphic->enabled() && graphic->raycastTarget();
}

// The box round the four corners: a turned element (the settings button while the fold-out is
// out) has its corners in another order.
Box DrawnBox(Engine::GameObject* object) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform());
    // The default box has onCanvas false, which tells it from a real one of no size.
    if (!rect) {
        return {};
    }
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Starts from a real corner, since zero would stretch the box to the origin: x from 10 to 30
    // gives centre 20, width 20.
    Engine::Vector2 low{corners[0].x, corners[0].y};
    Engine::Vector2 high = low;
    for (const Engine::Vector3& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    return {
        {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f}, {high.x - low.x, high.y - low.y}, true};
}

}  // namespace CanvasElements
