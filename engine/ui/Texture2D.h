#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// `count` zero bytes. Made by copying zeros a block at a time: the page's optimiser keeps a
// vector's resize as a call for each byte it fills, which for a texture is a million calls.
std::vector<std::uint8_t> ZeroedBytes(std::size_t count);

// RGBA8 pixels, row 0 at the bottom (as UV v = 0), not premultiplied. A renderer uploads it.
struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Texture2D() = default;
    Texture2D(int width_, int height_);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
};

}  // namespace Engine
