#pragma once

#include <memory>

#include "engine/ui/Sprite.h"

// The engine's plain shapes, painted in code with anti-aliased edges (or taken from the bake,
// see PaintSprite). They are white so that an Image's colour tints them. A game paints its own
// pictures with PaintSprite and the distance fields of SdfShapes.h.
namespace Engine::Sprites {

std::shared_ptr<const Sprite> RoundedRectangle(int width, int height, float radius);
// The smallest rounded rectangle with corners of `radius`: the corners and a two-pixel middle,
// bordered at the corners, for sliced Images of any size.
std::shared_ptr<const Sprite> RoundedPlate(float radius);
std::shared_ptr<const Sprite> Circle(int diameter);
std::shared_ptr<const Sprite> Ring(int diameter, float thickness);
// A filled bar with round ends, for progress fills.
std::shared_ptr<const Sprite> Bar(int width, int height);

}  // namespace Engine::Sprites
