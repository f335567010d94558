#pragma once

#include <string>

#include "engine/ui/Rect.h"
#include "engine/ui/Texture2D.h"

namespace Engine {

// How far in from each side of a sprite its stretchable middle starts, in sprite pixels. A sliced
// Image keeps the corners at their size, stretches the edges along one axis and the middle along
// both.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool operator==(const SpriteBorder&) const = default;
};

// A picture an Image draws: the whole of its texture.
class Sprite {
public:
    Sprite(std::string name, Texture2D texture, SpriteBorder border = {});

    const std::string& name() const { return name_; }
    const Texture2D& texture() const { return texture_; }
    Rect rect() const {
        return {0.0f, 0.0f, static_cast<float>(texture_.width),
                static_cast<float>(texture_.height)};
    }
    const SpriteBorder& border() const { return border_; }
    bool hasBorder() const { return border_ != SpriteBorder{}; }

private:
    std::string name_;
    Texture2D texture_;
    SpriteBorder border_;
};

}  // namespace Engine
