/*
 * Looks up a graphic's rectangle and canvas, tests screen points against that rectangle, and keeps
 * the event system's list of graphics in step with enabling and disabling.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

// Without a RectTransform the graphic is never hit.
bool Graphic::Raycast(Vector2 screenPosition) const {
    const RectTransform* rect = rectTransform();
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPosition);
}

void Graphic::OnEnable() {
    detail::RegisterGraphic(this);
}

void Graphic::OnDisable() {
    detail::UnregisterGraphic(this);
}

}  // namespace Engine
