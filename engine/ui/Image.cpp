#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

float Image::preferredWidth() const {
    return sprite_ ? sprite_->rect().width : 0.0f;
}

float Image::preferredHeight() const {
    return sprite_ ? sprite_->rect().height : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (rect && sprite_) {
        rect->SetSizeDelta(sprite_->rect().size());
    }
}

Rect Image::DrawRect() const {
    const RectTransform* rectTransform = this->rectTransform();
    Rect rect = rectTransform ? rectTransform->rect() : Rect{};
    if (!preserveAspect_ || !sprite_ || sprite_->rect().height <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    // Shrink the too-long side around the pivot, as the rectangle grows from there.
    const float spriteAspect = sprite_->rect().width / sprite_->rect().height;
    const float rectAspect = rect.width / rect.height;
    const Vector2 pivot = rectTransform->pivot();
    if (spriteAspect > rectAspect) {
        float height = rect.width / spriteAspect;
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    } else {
        float width = rect.height * spriteAspect;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    }
    return rect;
}

ImageQuad Image::GetQuad() const {
    ImageQuad quad{DrawRect(), {0.0f, 0.0f, 1.0f, 1.0f}, color()};
    if (type_ != Type::Filled) {
        return quad;
    }
    const float shown = fillAmount_;
    const float cut = quad.rect.width * (1.0f - shown);
    quad.rect.width -= cut;
    quad.uv.width = shown;
    if (fillOrigin_ == OriginHorizontal::Right) {
        quad.rect.x += cut;
        quad.uv.x = 1.0f - shown;
    }
    return quad;
}

}  // namespace Engine
