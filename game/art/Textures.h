#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace Gulpo::Textures {

// The belt's surface: cleats across it, one repeat along the whole belt (texture v), with a
// lighter edge down each side (texture u).
std::shared_ptr<const Engine::Texture> Belt();

}  // namespace Gulpo::Textures
