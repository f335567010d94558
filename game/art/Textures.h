#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace Gulpo::Textures {

// The belt's surface: cleats across it, one repeat along the whole belt (texture v), with a
// lighter edge down each side (texture u).
std::shared_ptr<const Engine::Texture> Belt();
// The same in other colours (a room theme's): the belt and its cleats.
std::shared_ptr<const Engine::Texture> Belt(Engine::Color belt, Engine::Color cleats);

}  // namespace Gulpo::Textures
