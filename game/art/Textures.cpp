#include "game/art/Textures.h"

#include "game/art/Palette.h"

namespace Gulpo::Textures {

namespace {

constexpr int kWidth = 8;
// Sixteen cleats along the belt, eight texels each: a power of two, which a software driver
// samples with the same shader as the other textures.
constexpr int kCleats = 16;
constexpr int kCleatTexels = 8;

}  // namespace

std::shared_ptr<const Engine::Texture> Belt() {
    static const std::shared_ptr<const Engine::Texture> texture =
        Belt(Palette::kBelt, Palette::kBeltStripe);
    return texture;
}

std::shared_ptr<const Engine::Texture> Belt(Engine::Color belt, Engine::Color cleats) {
    auto made = std::make_shared<Engine::Texture>("Belt", kWidth, kCleats * kCleatTexels);
    for (int y = 0; y < made->height(); ++y) {
        const bool cleat = y % kCleatTexels < 2;
        for (int x = 0; x < kWidth; ++x) {
            const bool edge = x == 0 || x == kWidth - 1;
            made->SetPixel(x, y, edge ? Palette::kRoller : (cleat ? cleats : belt));
        }
    }
    return made;
}

}  // namespace Gulpo::Textures
