#include "engine/render/gl/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine::Gl {

namespace {

// Room for a busy frame from the start; the buffers still grow if a frame needs more.
constexpr std::size_t kReservedQuads = 2048;
constexpr std::size_t kReservedCanvases = 16;

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(value) * 255.0f));
}

bool IsEmpty(const Rect& rect) {
    return rect.width <= 0.0f || rect.height <= 0.0f;
}

}  // namespace

UiBatch::UiBatch() {
    vertices_.reserve(kReservedQuads * 4);
    found_.reserve(kReservedCanvases);
    enableOrder_.reserve(kReservedCanvases);
    drawn_.reserve(kReservedCanvases);
}

void UiBatch::Build(const World& world) {
    vertices_.clear();
    found_.clear();
    for (const GameObject* root : world.roots()) {
        FindCanvases(root->transform());
    }
    OrderCanvases();
    for (const Canvas* canvas : drawn_) {
        const Transform* transform = canvas->transform();
        const Transform* parent = transform->parent();
        AddTree(canvas->gameObject(),
                parent ? parent->localToWorldMatrix() : Matrix4x4::identity());
    }
}

// The first canvas on every path down from a root is a root canvas; what lies below it belongs
// to it, nested canvases included.
void UiBatch::FindCanvases(const Transform* transform) {
    const GameObject* object = transform->gameObject();
    if (!object->activeInHierarchy()) {
        return;
    }
    if (const Canvas* canvas = object->GetComponent<Canvas>()) {
        if (canvas->isActiveAndEnabled()) {
            found_.push_back(canvas);
        }
        return;
    }
    for (int i = 0; i < transform->childCount(); ++i) {
        FindCanvases(transform->GetChild(i));
    }
}

// The renderer sees the world once a frame, so "the order they were enabled in" is the order
// in which canvases first appeared to it; canvases that appear in the same frame keep their
// hierarchy order. Only pointers still in the scene this frame are ever read.
void UiBatch::OrderCanvases() {
    auto present = [this](const Canvas* canvas) {
        return std::find(found_.begin(), found_.end(), canvas) != found_.end();
    };
    std::erase_if(enableOrder_, [&](const Canvas* canvas) { return !present(canvas); });
    for (const Canvas* canvas : found_) {
        if (std::find(enableOrder_.begin(), enableOrder_.end(), canvas) == enableOrder_.end()) {
            enableOrder_.push_back(canvas);
        }
    }
    // Insertion sort: stable, in place, and the list is a handful long.
    drawn_.assign(enableOrder_.begin(), enableOrder_.end());
    for (std::size_t i = 1; i < drawn_.size(); ++i) {
        const Canvas* canvas = drawn_[i];
        std::size_t j = i;
        for (; j > 0 && drawn_[j - 1]->sortingOrder() > canvas->sortingOrder(); --j) {
            drawn_[j] = drawn_[j - 1];
        }
        drawn_[j] = canvas;
    }
}

// World matrices are composed on the way down, parent by local, as Transform composes them,
// so each object costs one product instead of a walk up to the root.
void UiBatch::AddTree(const GameObject* object, const Matrix4x4& parentToWorld) {
    if (!object->activeInHierarchy()) {
        return;
    }
    // A disabled canvas below the root hides what it holds, as the root's own does.
    if (const Canvas* nested = object->GetComponent<Canvas>(); nested && !nested->enabled()) {
        return;
    }
    const Transform* transform = object->transform();
    const Matrix4x4 localToWorld =
        parentToWorld * Matrix4x4::TRS(transform->localPosition(), transform->localRotation(),
                                       transform->localScale());
    for (const auto& component : object->components()) {
        if (component.get() == transform) {
            continue;
        }
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic && graphic->isActiveAndEnabled()) {
            AddGraphic(*graphic, localToWorld);
        }
    }
    for (int i = 0; i < transform->childCount(); ++i) {
        AddTree(transform->GetChild(i)->gameObject(), localToWorld);
    }
}

void UiBatch::AddGraphic(const Graphic& graphic, const Matrix4x4& localToWorld) {
    const Vector3 origin = localToWorld.MultiplyPoint(Vector3::zero());
    const Vector3 right = localToWorld.MultiplyPoint(Vector3::right()) - origin;
    const Vector3 up = localToWorld.MultiplyPoint(Vector3::up()) - origin;
    const Plane plane{{origin.x, origin.y}, {right.x, right.y}, {up.x, up.y}};
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        AddImage(*image, plane);
    } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        AddText(*text, plane);
    }
}

// The slices of a sliced image map onto adjoining parts of the sprite's region, their uvs
// meeting on the texel edges of the seams: filtering at a seam then blends the texels on both
// sides of it, as it would inside the whole picture, and the gutter keeps the outer edges clean.
void UiBatch::AddImage(const Image& image, const Plane& plane) {
    if (image.color().a <= 0.0f) {
        return;
    }
    const AtlasRegion* region = nullptr;
    for (const ImageQuad& quad : image.GetQuads()) {
        if (IsEmpty(quad.rect)) {
            continue;
        }
        if (!image.sprite()) {
            const AtlasRegion& white = atlas_.white();
            const float u = white.x + white.width * 0.5f;
            const float v = white.y + white.height * 0.5f;
            AddQuad(plane, quad.rect, u, v, u, v, quad.color, UiQuadKind::Picture);
            continue;
        }
        // Packed on first sight of something to draw, so that a bar at no fill packs nothing.
        if (!region && !(region = atlas_.Sprite(image.sprite()))) {
            return;
        }
        const float u0 = region->x + quad.uv.x * region->width;
        const float v0 = region->y + quad.uv.y * region->height;
        const float u1 = region->x + quad.uv.xMax() * region->width;
        const float v1 = region->y + quad.uv.yMax() * region->height;
        AddQuad(plane, quad.rect, u0, v0, u1, v1, quad.color, UiQuadKind::Picture);
    }
}

void UiBatch::AddText(const Text& text, const Plane& plane) {
    for (const GlyphQuad& glyph : text.GetLayout().glyphs) {
        if (glyph.color.a <= 0.0f) {
            continue;
        }
        const AtlasGlyph* field = atlas_.Glyph(glyph.font, glyph.codepoint);
        if (!field) {
            continue;
        }
        const float size = glyph.fontSize;
        const Rect rect{glyph.rect.x + field->offsetX * size, glyph.rect.y + field->offsetY * size,
                        field->width * size, field->height * size};
        const AtlasRegion& region = field->region;
        AddQuad(plane, rect, static_cast<float>(region.x), static_cast<float>(region.y),
                static_cast<float>(region.x + region.width),
                static_cast<float>(region.y + region.height), glyph.color, UiQuadKind::Glyph);
    }
}

void UiBatch::AddQuad(const Plane& plane, const Rect& rect, float u0, float v0, float u1, float v1,
                      const Color& color, UiQuadKind kind) {
    UiVertex corner;
    corner.r = Byte(color.r);
    corner.g = Byte(color.g);
    corner.b = Byte(color.b);
    corner.a = Byte(color.a);
    corner.kind = kind;
    auto add = [&](float x, float y, float u, float v) {
        const Vector2 p = plane.Map(x, y);
        corner.x = p.x;
        corner.y = p.y;
        corner.u = u;
        corner.v = v;
        vertices_.push_back(corner);
    };
    add(rect.xMin(), rect.yMin(), u0, v0);
    add(rect.xMin(), rect.yMax(), u0, v1);
    add(rect.xMax(), rect.yMax(), u1, v1);
    add(rect.xMax(), rect.yMin(), u1, v0);
}

}  // namespace Engine::Gl
