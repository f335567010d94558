#include "engine/render/gl/TextureCache.h"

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

void TextureCache::Init() {
    white_ = MakeTexture();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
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

void TextureCache::Upload(GLuint id, const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    ++uploads_;
}

}  // namespace Engine::Gl
