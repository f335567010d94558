#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine {

class Canvas;
class RectTransform;

// Something drawn on a canvas: an Image or a Text. It tints what it draws by `color` and, while
// raycastTarget is on, catches the pointer inside its rectangle.
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool raycastTarget) { raycastTarget_ = raycastTarget; }

    // None when the object was made with a plain Transform.
    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object, or none.
    Canvas* canvas() const;
    // Whether the pointer at `screenPosition` falls inside this graphic's rectangle.
    virtual bool Raycast(Vector2 screenPosition) const;

protected:
    Graphic() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace Engine
