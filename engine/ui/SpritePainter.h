#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/BakedData.h"
#include "engine/core/Function.h"
#include "engine/ui/SdfShapes.h"
#include "engine/ui/Sprite.h"

namespace Engine {

// What names a sprite in the bake: its generator and every parameter that shapes it.
std::string SpriteKey(std::string_view name, std::initializer_list<std::string> parameters);

// The sprite `name` as the bake holds it under `key`, kept packed; else `paint()` packed (and
// recorded while baking). What every PaintSprite shares, so a generator's own code is its
// painting alone.
std::shared_ptr<const Sprite> BakedSprite(std::string_view name, const std::string& key,
                                          SpriteBorder border, Function<Texture2D()> paint);

// A sprite generator's whole work: the sprite `name`, `width` x `height` pixels, painted by
// `layers(p, out)` for the centre of every pixel (p from the texture's centre; the callback
// blends its layers into `out`, which starts clear). The bake's texture under the sprite's key,
// when it holds one, stands in for the painting, so `parameters` must name every value that
// shapes the picture (see BakeNumber).
template <typename Layers>
std::shared_ptr<const Sprite> PaintSprite(std::string_view name,
                                          std::initializer_list<std::string> parameters, int width,
                                          int height, Layers layers, SpriteBorder border = {}) {
    return BakedSprite(name, SpriteKey(name, parameters), border, [&] {
        Texture2D painted(width, height);
        for (int y = 0; y < painted.height; ++y) {
            for (int x = 0; x < painted.width; ++x) {
                Sdf::Point p{x + 0.5f - painted.width * 0.5f, y + 0.5f - painted.height * 0.5f};
                Color out = Color::clear();
                layers(p, out);
                painted.SetPixel(x, y, out);
            }
        }
        return painted;
    });
}

}  // namespace Engine
