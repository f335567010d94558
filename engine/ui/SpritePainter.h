#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/BakedData.h"
#include "engine/ui/BakedTexture.h"
#include "engine/ui/SdfShapes.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// What names a sprite in the bake: its generator and every parameter that shapes it.
std::string SpriteKey(std::string_view name, std::initializer_list<std::string> parameters);

// A sprite generator's whole work: the sprite `name`, `width` x `height` pixels, painted by
// `layers(p, out)` for the centre of every pixel (p from the texture's centre; the callback
// blends its layers into `out`, which starts clear). The bake's texture under the sprite's key,
// when it holds one, stands in for the painting, so `parameters` must name every value that
// shapes the picture (see BakeNumber).
template <typename Layers>
std::shared_ptr<const Sprite> PaintSprite(std::string_view name,
                                          std::initializer_list<std::string> parameters, int width,
                                          int height, Layers layers, SpriteBorder border = {}) {
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::vector<std::uint8_t> packed = BakedBytesOr(
        SpriteKey(name, parameters),
        [&](std::span<const std::uint8_t> bytes) {
            return BakedTextureSize(bytes, pictureWidth, pictureHeight);
        },
        [&] {
            Texture2D painted(width, height);
            for (int y = 0; y < painted.height; ++y) {
                for (int x = 0; x < painted.width; ++x) {
                    Sdf::Point p{x + 0.5f - painted.width * 0.5f, y + 0.5f - painted.height * 0.5f};
                    Color out = Color::clear();
                    layers(p, out);
                    painted.SetPixel(x, y, out);
                }
            }
            pictureWidth = painted.width;
            pictureHeight = painted.height;
            return painted;
        });
    // Kept packed until a renderer asks for the pixels, so that a screen's sprites are never
    // all unpacked at once.
    return std::make_shared<const Sprite>(std::string(name), pictureWidth, pictureHeight,
                                          std::move(packed), border);
}

}  // namespace Engine
