#include "app/web/CanvasElements.h"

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

Box DrawnBox(Engine::GameObject* object) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(object->transform());
    if (!rect) {
        return {};
    }
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return {{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f},
            {corners[2].x - corners[0].x, corners[2].y - corners[0].y},
            true};
}

}  // namespace CanvasElements
