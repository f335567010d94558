/*
 * Supplies sprites from the bake, or paints them when the bake does not hold them. PaintSprite
 * passes BakedSprite the key that SpriteKey builds and its painting loop, and the pixels stay
 * packed in the sprite it returns.
 */
#include "engine/ui/SpritePainter.h"

#include <cstdint>
#include <span>
#include <vector>

#include "engine/ui/BakedTexture.h"

namespace Engine {

std::string SpriteKey(std::string_view name, std::initializer_list<std::string> parameters) {
    std::string key = BakeKey({"sprite", name});
    for (const std::string& parameter : parameters) {
        key += "/" + parameter;
    }
    return key;
}

std::shared_ptr<const Sprite> BakedSprite(std::string_view name, const std::string& key,
                                          SpriteBorder border, Function<Texture2D()> paint) {
    // The size comes from the check of the baked bytes or from the painting, so both are read only
    // after BakedBytesOr has returned.
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> packed = BakedBytesOr(
        key,
        [&](std::span<const std::uint8_t> bytes) { return BakedTextureSize(bytes, width, height); },
        [&] {
            Texture2D painted = paint();
            width = painted.width;
            height = painted.height;
            return painted;
        });
    // Kept packed until a renderer asks for the pixels, so that a screen's sprites are never
    // all unpacked at once.
    return std::make_shared<const Sprite>(std::string(name), width, height, std::move(packed),
                                          border);
}

}  // namespace Engine
