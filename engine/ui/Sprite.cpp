#include "engine/ui/Sprite.h"

#include <utility>

namespace Engine {

Sprite::Sprite(std::string name, Texture2D texture, SpriteBorder border)
    : name_(std::move(name)), texture_(std::move(texture)), border_(border) {}

}  // namespace Engine
