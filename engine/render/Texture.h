#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// An RGBA8 image made in code, rows from the bottom up like texture coordinates. `version`
// tells a renderer when to upload it again.
class Texture {
public:
    Texture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t version() const { return version_; }
    // Four bytes per pixel, width * height pixels.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Coordinates outside the image are ignored on write and read as clear.
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    void Fill(const Color& color);

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 0;
};

}  // namespace Engine
