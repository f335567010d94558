#include "engine/render/gl/TextureCache.h"

#include "engine/render/gl/MipChain.h"

namespace Engine::Gl {

namespace {

GLuint MakeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [address, entry] : entries_) {
        glDeleteTextures(1, &entry.id);
    }
    if (white_ != 0) {
        glDeleteTextures(1, &white_);
    }
}

// The texture of untextured meshes. It is sampled exactly as the scene's textures are (a power
// of two with a whole mip chain): a software driver compiles the lit shader again for every
// kind of texture it meets, a tenth of a second on the first frame.
void TextureCache::Init() {
    white_ = MakeTexture();
    Texture white("White", 2, 2);
    white.Fill(Color::white());
    Upload(white_, white);
}

GLuint TextureCache::Get(const std::shared_ptr<const Texture>& texture) {
    if (!texture || texture->width() == 0 || texture->height() == 0) {
        return white_;
    }
    auto found = entries_.find(texture.get());
    if (found == entries_.end()) {
        ReleaseUnused();
        found = entries_.emplace(texture.get(), Entry{texture, MakeTexture(), {}}).first;
    }
    Entry& entry = found->second;
    const TextureStamp now = TextureStamp::Of(*texture);
    // A new entry's stamp has no size, so it never matches.
    if (entry.stamp != now) {
        Upload(entry.id, *texture);
        entry.stamp = now;
        ++uploads_;
    }
    return entry.id;
}

void TextureCache::ReleaseUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.use_count() == 1) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Every level down to 1 x 1, made here rather than by glGenerateMipmap (see HalveLevel).
void TextureCache::Upload(GLuint id, const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    int width = texture.width();
    int height = texture.height();
    const std::uint8_t* texels = texture.pixels().data();
    MipLevel level;
    for (int index = 1; width > 1 || height > 1; ++index) {
        level = HalveLevel(texels, width, height);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.texels.data());
        width = level.width;
        height = level.height;
        texels = level.texels.data();
    }
}

}  // namespace Engine::Gl
