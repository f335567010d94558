/*
 * Turns an image's settings into the quads a renderer draws. DrawRect settles the rectangle first;
 * GetQuad maps the whole sprite onto it and trims a filled image, while GetQuads hands a sliced
 * image with a bordered sprite to AddSlices, which cuts both axes with CutAxis. Nothing is cached,
 * so each call reflects the current settings and rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Where one axis of a sliced image is cut: positions in the rectangle and uvs in the sprite,
// from the low side to the high side.
struct Cuts {
    std::array<float, 4> at;
    std::array<float, 4> uv;
};

Cuts CutAxis(float start, float length, float spriteLength, float low, float high) {
    const float borders = low + high;
    // Borders of 20 and 20 on a length of 30 give 0.75, so both cuts meet at 15 and the middle has
    // no size. The uvs are not scaled by this, so a squeezed border shows whole.
    const float fit = borders > 0.0f ? std::clamp(length / borders, 0.0f, 1.0f) : 1.0f;
    return {{start, start + low * fit, start + length - high * fit, start + length},
            {0.0f, low / spriteLength, 1.0f - high / spriteLength, 1.0f}};
}

}  // namespace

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
    // Either height is divided by below, so a zero one returns the plain rectangle.
    if (!preserveAspect_ || !sprite_ || sprite_->rect().height <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    // Shrink the too-long side around the pivot, as the rectangle grows from there.
    const float spriteAspect = sprite_->rect().width / sprite_->rect().height;
    const float rectAspect = rect.width / rect.height;
    const Vector2 pivot = rectTransform->pivot();
    if (spriteAspect > rectAspect) {
        // A 2:1 sprite in a 100 by 100 rectangle gets height 50, and a pivot y of 0.5 moves it up
        // by 25.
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
    // The uvs lose the same share as the rectangle, so the sprite is uncovered, not squeezed.
    // Width 200 at 0.25 cuts 150; filled from the right, x moves by 150 and uv.x is 0.75.
    const float cut = quad.rect.width * (1.0f - shown);
    quad.rect.width -= cut;
    quad.uv.width = shown;
    if (fillOrigin_ == OriginHorizontal::Right) {
        quad.rect.x += cut;
        quad.uv.x = 1.0f - shown;
    }
    return quad;
}

ImageQuads Image::GetQuads() const {
    ImageQuads out;
    if (type_ == Type::Sliced && sprite_ && sprite_->hasBorder()) {
        AddSlices(out);
    } else {
        out.quads[0] = GetQuad();
        out.count = 1;
    }
    return out;
}

void Image::AddSlices(ImageQuads& out) const {
    const Rect rect = DrawRect();
    const Rect size = sprite_->rect();
    const SpriteBorder& border = sprite_->border();
    const Cuts x = CutAxis(rect.x, rect.width, size.width, border.left, border.right);
    const Cuts y = CutAxis(rect.y, rect.height, size.height, border.bottom, border.top);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect slice{x.at[column], y.at[row], x.at[column + 1] - x.at[column],
                             y.at[row + 1] - y.at[row]};
            // Skipped slices take no slot, so count can end below nine and the quads stay
            // contiguous.
            if (slice.width <= 0.0f || slice.height <= 0.0f) {
                continue;
            }
            const Rect uv{x.uv[column], y.uv[row], x.uv[column + 1] - x.uv[column],
                          y.uv[row + 1] - y.uv[row]};
            out.quads[out.count++] = {slice, uv, color()};
        }
    }
}

}  // namespace Engine
