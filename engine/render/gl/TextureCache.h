#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"

namespace Engine::Gl {

// What the cache knows of a texture it uploaded, and whether that is still current.
struct TextureStamp {
    std::uint32_t version = 0;
    int width = 0;
    int height = 0;

    static TextureStamp Of(const Texture& texture) {
        return {texture.version(), texture.width(), texture.height()};
    }
    bool operator==(const TextureStamp&) const = default;
};

// GL textures for the scene's textures, made the first time a texture is drawn and uploaded
// again only when its version (or size) changes. Textures repeat and are filtered with mipmaps;
// null draws as plain white.
//
// The cache holds on to every texture it uploaded, so that no other texture can take its
// address while its upload is cached; when a new texture shows up, the ones nobody else holds
// any more are let go with their GL textures. Nothing is made or freed on a frame that shows
// no new texture.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void Init();
    GLuint Get(const std::shared_ptr<const Texture>& texture);
    // What Get gives for no texture.
    GLuint white() const { return white_; }
    int uploads() const { return uploads_; }
    int size() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::shared_ptr<const Texture> texture;
        GLuint id = 0;
        TextureStamp stamp;
    };
    void Upload(GLuint id, const Texture& texture);
    void ReleaseUnused();

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
    int uploads_ = 0;
};

}  // namespace Engine::Gl
