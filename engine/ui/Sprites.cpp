#include "engine/ui/Sprites.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SpritePainter.h"

namespace Engine::Sprites {

namespace {

using Sdf::Blend;
using Sdf::Coverage;
using Sdf::Point;

// The shape's edge runs through the centres of the outermost pixels, so a corner's arc is centred
// `radius` + 0.5 pixels in from both sides whatever the texture's size: the same corner pixels
// at any size.
auto RoundedRectangleLayers(int width, int height, float radius) {
    const float hw = width * 0.5f - 0.5f;
    const float hh = height * 0.5f - 0.5f;
    return [=](Point p, Color& out) {
        Blend(out, Color::white(), Coverage(Sdf::RoundBox(p, hw, hh, radius)));
    };
}

}  // namespace

std::shared_ptr<const Sprite> RoundedRectangle(int width, int height, float radius) {
    return PaintSprite("RoundedRectangle",
                       {BakeNumber(width), BakeNumber(height), BakeNumber(radius)}, width, height,
                       RoundedRectangleLayers(width, height, radius));
}

// The corners take whole pixels, so that the slices meet on texel edges; the two middle pixels
// lie on the straight part of every side and are alike, so stretching them shows no gradient.
std::shared_ptr<const Sprite> RoundedPlate(float radius) {
    const int corner = static_cast<int>(std::ceil(std::max(radius, 0.0f)));
    const int size = 2 * corner + 2;
    const auto border = static_cast<float>(corner);
    return PaintSprite("RoundedPlate", {BakeNumber(radius)}, size, size,
                       RoundedRectangleLayers(size, size, radius),
                       {border, border, border, border});
}

std::shared_ptr<const Sprite> Circle(int diameter) {
    const float r = diameter * 0.5f - 0.5f;
    return PaintSprite(
        "Circle", {BakeNumber(diameter)}, diameter, diameter,
        [&](Point p, Color& out) { Blend(out, Color::white(), Coverage(Sdf::Circle(p, r))); });
}

std::shared_ptr<const Sprite> Ring(int diameter, float thickness) {
    const float r = diameter * 0.5f - 0.5f - thickness * 0.5f;
    return PaintSprite("Ring", {BakeNumber(diameter), BakeNumber(thickness)}, diameter, diameter,
                       [&](Point p, Color& out) {
                           Blend(out, Color::white(),
                                 Coverage(Sdf::Stroke(Sdf::Circle(p, r), thickness)));
                       });
}

std::shared_ptr<const Sprite> Bar(int width, int height) {
    const float hw = width * 0.5f - 0.5f;
    const float hh = height * 0.5f - 0.5f;
    return PaintSprite("Bar", {BakeNumber(width), BakeNumber(height)}, width, height,
                       [&](Point p, Color& out) {
                           Blend(out, Color::white(), Coverage(Sdf::RoundBox(p, hw, hh, hh)));
                       });
}

}  // namespace Engine::Sprites
