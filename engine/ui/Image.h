#pragma once

#include <array>
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// What a renderer draws for an Image: a rectangle in the image's local space, the part of the
// texture mapped onto it (uv 0..1, v up) and the tint.
struct ImageQuad {
    Rect rect;
    Rect uv;
    Color color;
};

// The quads a renderer draws for an Image, in order: one, or up to nine for a sliced image.
struct ImageQuads {
    static constexpr int kMaxQuads = 9;
    std::array<ImageQuad, kMaxQuads> quads{};
    int count = 0;

    const ImageQuad* begin() const { return quads.data(); }
    const ImageQuad* end() const { return quads.data() + count; }
};

// A sprite (or, without one, a flat rectangle of its colour) stretched over its rectangle.
// A sliced image keeps its sprite's border at its size instead: a border of N sprite pixels
// covers N units of the rectangle, and borders too wide for the rectangle shrink in proportion.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled, Sliced };
    // Filled images fill horizontally, from the chosen side.
    enum class OriginHorizontal { Left, Right };

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    OriginHorizontal fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(OriginHorizontal origin) { fillOrigin_ = origin; }
    // Fits the sprite inside the rectangle with its own proportions; the spare room is split as
    // the pivot splits the rectangle (evenly for a centred pivot).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    float preferredWidth() const;
    float preferredHeight() const;

    // The whole picture as one quad; for a sliced image, its outline with the whole sprite.
    ImageQuad GetQuad() const;
    // What to draw: the quad, or the slices of a sliced image with a bordered sprite (rows from
    // the bottom, each from the left; slices of no size are left out).
    ImageQuads GetQuads() const;

private:
    Rect DrawRect() const;
    void AddSlices(ImageQuads& out) const;

    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
    OriginHorizontal fillOrigin_ = OriginHorizontal::Left;
    bool preserveAspect_ = false;
};

}  // namespace Engine
