#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/gl/UiAtlas.h"
#include "engine/ui/Rect.h"

namespace Engine {
class Canvas;
class GameObject;
class Graphic;
class Image;
class Text;
class Transform;
class World;
}  // namespace Engine

namespace Engine::Gl {

// How the shader reads the atlas for a quad.
enum class UiQuadKind : std::uint8_t {
    Picture = 0,  // premultiplied texels tinted by the colour
    Glyph = 1,    // a distance field: the colour inside, an outline and a soft shadow around
};

// One corner of a UI quad. Positions are framebuffer pixels from the bottom-left, texture
// coordinates are atlas texels (the shader divides by the atlas size, so a grown atlas needs
// no new vertices), the colour is the graphic's, straight alpha.
struct UiVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    UiQuadKind kind = UiQuadKind::Picture;
    std::uint8_t unused[3] = {0, 0, 0};
};

// Turns the canvases of a world into quads, GL-free: every active, enabled graphic under every
// enabled root canvas, the canvases in sorting order (then the order they were enabled in), the
// graphics of a canvas in hierarchy order, so that children draw over their parents and later
// siblings over earlier ones. Each quad is four vertices, bottom-left, top-left, top-right,
// bottom-right; the pictures and glyphs it needs are packed into the atlas on first sight.
// Once the buffers have grown to the busiest frame, building allocates nothing.
class UiBatch {
public:
    UiBatch();

    void Build(const World& world);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }
    // The canvases of the last Build, in drawing order.
    const std::vector<const Canvas*>& canvases() const { return drawn_; }
    UiAtlas& atlas() { return atlas_; }

private:
    // A RectTransform's local-to-world mapping of the canvas plane: world = origin + x * axisX
    // + y * axisY, in screen pixels.
    struct Plane {
        Vector2 origin;
        Vector2 axisX;
        Vector2 axisY;
        Vector2 Map(float x, float y) const { return origin + axisX * x + axisY * y; }
    };

    void FindCanvases(const Transform* transform);
    void OrderCanvases();
    void AddTree(const GameObject* object, const Matrix4x4& parentToWorld);
    void AddGraphic(const Graphic& graphic, const Matrix4x4& localToWorld);
    void AddImage(const Image& image, const Plane& plane);
    void AddText(const Text& text, const Plane& plane);
    void AddQuad(const Plane& plane, const Rect& rect, float u0, float v0, float u1, float v1,
                 const Color& color, UiQuadKind kind);

    UiAtlas atlas_;
    std::vector<UiVertex> vertices_;
    std::vector<const Canvas*> found_;
    // Every canvas seen drawing, in the order it appeared: the tie-break between canvases of
    // equal sorting order. A canvas that stops drawing leaves it and re-joins at the end.
    std::vector<const Canvas*> enableOrder_;
    std::vector<const Canvas*> drawn_;
};

}  // namespace Engine::Gl
