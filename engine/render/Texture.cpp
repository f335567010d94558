/*
 * Stores an image as one flat byte array and converts to and from float colours at its edges.
 * Writes go through SetPixel, which drops coordinates outside the image and raises the version
 * once for each pixel stored.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

std::uint8_t ToByte(float channel) {
    // Clamping first keeps the rounded result within 0..255; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (!Inside(x, y)) {
        return;
    }
    // In an image 4 pixels wide, (1, 2) gives (2 * 4 + 1) * 4 = 36, where its red byte lies.
    std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixels_[at] = ToByte(color.r);
    pixels_[at + 1] = ToByte(color.g);
    pixels_[at + 2] = ToByte(color.b);
    pixels_[at + 3] = ToByte(color.a);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    if (!Inside(x, y)) {
        return Color::clear();
    }
    std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {pixels_[at] / 255.0f, pixels_[at + 1] / 255.0f, pixels_[at + 2] / 255.0f,
            pixels_[at + 3] / 255.0f};
}

void Texture::Fill(const Color& color) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            SetPixel(x, y, color);
        }
    }
}

}  // namespace Engine
