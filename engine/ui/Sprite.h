#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
//
// Once a renderer has copied the pixels to the GPU nothing reads them on the CPU again, so it
// lets them go (ReleasePixels): the sprite keeps them packed in runs, as the bake holds them (a
// few kilobytes for a shape of a hundred), and unpacks them the next time they are asked for,
// the same to the byte, for a second renderer, a screenshot or a test. The packed copy stays
// beside the unpacked one (the picture never changes), so letting them go again packs nothing.
class Sprite {
public:
    Sprite(std::string name, Texture2D texture, SpriteBorder border = {});
    // A picture `width` x `height` held packed as the bake holds it: `packed` is one texture as
    // WriteBaked writes it, of that size (BakedTextureSize says so). It is unpacked the first
    // time it is asked for, so a sprite read from the bake is never unpacked and packed again.
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> packed,
           SpriteBorder border = {});

    const std::string& name() const { return name_; }
    const Texture2D& texture() const;
    Rect rect() const {
        return {0.0f, 0.0f, static_cast<float>(texture_.width),
                static_cast<float>(texture_.height)};
    }
    const SpriteBorder& border() const { return border_; }
    bool hasBorder() const { return border_ != SpriteBorder{}; }

    // Keeps the pixels packed only, until texture() is next asked for. The pixels are a cache
    // of the picture, so a const sprite may let them go.
    void ReleasePixels() const;
    bool holdsPixels() const { return !texture_.pixels.empty() || packed_.empty(); }

private:
    std::string name_;
    mutable Texture2D texture_;
    mutable std::vector<std::uint8_t> packed_;
    SpriteBorder border_;
};

}  // namespace Engine
