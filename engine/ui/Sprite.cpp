/*
 * Keeps a sprite's picture in two forms, raw pixels and packed bytes, and moves between them on
 * demand. texture() unpacks when the pixels are empty; ReleasePixels drops them once packed bytes
 * exist. Both are const, as they change only which form is held.
 */
#include "engine/ui/Sprite.h"

#include <utility>

#include "engine/core/BakedData.h"
#include "engine/core/Log.h"
#include "engine/ui/BakedTexture.h"

namespace Engine {

Sprite::Sprite(std::string name, Texture2D texture, SpriteBorder border)
    : name_(std::move(name)), texture_(std::move(texture)), border_(border) {}

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> packed,
               SpriteBorder border)
    : name_(std::move(name)), packed_(std::move(packed)), border_(border) {
    // The size is set before any unpacking, so it can be read without the pixels.
    texture_.width = width;
    texture_.height = height;
}

const Texture2D& Sprite::texture() const {
    if (texture_.pixels.empty() && !packed_.empty()) {
        ByteReader reader(packed_);
        if (!ReadBaked(reader, texture_)) {
            // Cannot happen for bytes WriteBaked made; an empty picture beats a crash.
            Log::Error("sprite " + name_ + ": its packed pixels do not read back");
            texture_.pixels.assign(std::size_t(texture_.width) * texture_.height * 4, 0);
        }
    }
    return texture_;
}

void Sprite::ReleasePixels() const {
    if (texture_.pixels.empty()) {
        return;
    }
    // Packing happens once; later releases reuse the bytes.
    if (packed_.empty()) {
        ByteWriter writer;
        WriteBaked(writer, texture_);
        packed_ = std::move(writer.bytes);
    }
    // Cleared and shrunk: the size stays for rect().
    texture_.pixels = {};
}

}  // namespace Engine
