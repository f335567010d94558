#include "engine/ui/Texture2D.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Engine {

std::vector<std::uint8_t> ZeroedBytes(std::size_t count) {
    static constexpr std::uint8_t kZeros[4096] = {};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count);
    while (bytes.size() < count) {
        const std::size_t block = std::min(count - bytes.size(), sizeof kZeros);
        bytes.insert(bytes.end(), kZeros, kZeros + block);
    }
    return bytes;
}

Texture2D::Texture2D(int width_, int height_)
    : width(std::max(width_, 1)),
      height(std::max(height_, 1)),
      pixels(ZeroedBytes(static_cast<std::size_t>(width) * height * 4)) {}

Color Texture2D::GetPixel(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    // Rounds half up as std::lround does on these non-negative values, without the library
    // call that was a tenth of the game's start-up time.
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
    };
    p[0] = byte(color.r);
    p[1] = byte(color.g);
    p[2] = byte(color.b);
    p[3] = byte(color.a);
}

}  // namespace Engine
