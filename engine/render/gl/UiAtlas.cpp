#include "engine/render/gl/UiAtlas.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace Engine::Gl {

namespace {

// Empty texels around every picture, so that filtering at its border never reads a neighbour.
constexpr int kGutter = 1;
constexpr int kWhiteSize = 4;

// A shelf taller than this much over a picture's height wastes too much room under it; such a
// picture opens a shelf of its own instead.
bool ShelfFits(int shelfHeight, int height) {
    return shelfHeight >= height && shelfHeight <= height + height / 4 + 4;
}

std::uint8_t Premultiply(std::uint8_t value, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((value * alpha + 127) / 255);
}

}  // namespace

std::size_t UiAtlas::GlyphKeyHash::operator()(const GlyphKey& key) const {
    return std::hash<const void*>()(key.font) ^
           (static_cast<std::size_t>(key.codepoint) * 0x9E3779B97F4A7C15ull);
}

UiAtlas::UiAtlas(int initialSize, int maxSize)
    : width_(std::max(initialSize, 16)),
      height_(width_),
      maxSize_(std::max(maxSize, width_)),
      pixels_(std::size_t(width_) * height_ * 4, 0) {
    Place(kWhiteSize, kWhiteSize, white_);
    for (int y = 0; y < kWhiteSize; ++y) {
        std::fill_n(Texel(white_.x, white_.y + y), kWhiteSize * 4, std::uint8_t{255});
    }
}

const AtlasRegion* UiAtlas::Sprite(const std::shared_ptr<const Engine::Sprite>& sprite) {
    if (!sprite) {
        return nullptr;
    }
    SpriteSlot& slot = sprites_[sprite.get()];
    // A slot whose sprite has died belongs to an earlier sprite at the same address.
    if (slot.sprite.expired()) {
        slot.sprite = sprite;
        const Texture2D& texture = sprite->texture();
        slot.placed = Place(texture.width, texture.height, slot.region);
        if (slot.placed) {
            CopySprite(*sprite, slot.region);
        } else {
            Log::Error("UI atlas full: sprite " + sprite->name() + " is not drawn");
        }
    }
    return slot.placed ? &slot.region : nullptr;
}

const AtlasGlyph* UiAtlas::Glyph(const Font* font, char32_t codepoint) {
    if (!font) {
        return nullptr;
    }
    auto [it, added] = glyphs_.try_emplace(GlyphKey{font, codepoint});
    if (added) {
        it->second = MakeGlyph(font, codepoint);
    }
    return it->second.placed ? &it->second.glyph : nullptr;
}

UiAtlas::GlyphSlot UiAtlas::MakeGlyph(const Font* font, char32_t codepoint) {
    GlyphSlot slot;
    GlyphField& field = scratchField_;
    if (!font->GlyphDistanceField(codepoint, kGlyphFieldSize, kGlyphSpread, field)) {
        return slot;
    }
    slot.placed = Place(field.width, field.height, slot.glyph.region);
    if (!slot.placed) {
        Log::Error("UI atlas full: a glyph is not drawn");
        return slot;
    }
    CopyField(field, slot.glyph.region);
    float box[4];
    font->GlyphBox(codepoint, 1.0f, box);
    const float perPixel = 1.0f / kGlyphFieldSize;
    slot.glyph.offsetX = static_cast<float>(field.left) * perPixel - box[0];
    slot.glyph.offsetY = static_cast<float>(field.bottom) * perPixel - box[1];
    slot.glyph.width = static_cast<float>(field.width) * perPixel;
    slot.glyph.height = static_cast<float>(field.height) * perPixel;
    return slot;
}

bool UiAtlas::TakeChanges(int& beginRow, int& endRow, bool& resized) {
    if (!resized_ && changedBegin_ >= changedEnd_) {
        return false;
    }
    resized = resized_;
    beginRow = resized_ ? 0 : changedBegin_;
    endRow = resized_ ? height_ : changedEnd_;
    resized_ = false;
    changedBegin_ = changedEnd_ = 0;
    return true;
}

bool UiAtlas::Place(int width, int height, AtlasRegion& region) {
    const int paddedWidth = width + 2 * kGutter;
    const int paddedHeight = height + 2 * kGutter;
    while (!PlaceOnShelf(paddedWidth, paddedHeight, region)) {
        if (!Grow()) {
            return false;
        }
    }
    region = {region.x + kGutter, region.y + kGutter, width, height};
    return true;
}

bool UiAtlas::PlaceOnShelf(int width, int height, AtlasRegion& region) {
    if (width > width_) {
        return false;
    }
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (ShelfFits(shelf.height, height) && shelf.used + width <= width_ &&
            (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (!best) {
        if (shelvesTop_ + height > height_) {
            return false;
        }
        best = &shelves_.emplace_back(Shelf{shelvesTop_, height, 0});
        shelvesTop_ += height;
    }
    region = {best->used, best->y, width, height};
    best->used += width;
    return true;
}

// Doubles the shorter side (the height first), copying every row to the same place in the
// wider buffer: shelves keep their rows and gain room to the right.
bool UiAtlas::Grow() {
    const bool taller = height_ <= width_;
    const int newWidth = taller ? width_ : width_ * 2;
    const int newHeight = taller ? height_ * 2 : height_;
    if (newWidth > maxSize_ || newHeight > maxSize_) {
        return false;
    }
    std::vector<std::uint8_t> grown(std::size_t(newWidth) * newHeight * 4, 0);
    const std::size_t rowBytes = std::size_t(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        std::copy_n(&pixels_[y * rowBytes], rowBytes, &grown[std::size_t(y) * newWidth * 4]);
    }
    pixels_ = std::move(grown);
    width_ = newWidth;
    height_ = newHeight;
    resized_ = true;
    return true;
}

void UiAtlas::MarkRows(int begin, int end) {
    if (changedBegin_ >= changedEnd_) {
        changedBegin_ = begin;
        changedEnd_ = end;
    } else {
        changedBegin_ = std::min(changedBegin_, begin);
        changedEnd_ = std::max(changedEnd_, end);
    }
}

void UiAtlas::CopySprite(const Engine::Sprite& sprite, const AtlasRegion& region) {
    const std::vector<std::uint8_t>& source = sprite.texture().pixels;
    for (int y = 0; y < region.height; ++y) {
        const std::uint8_t* from = &source[std::size_t(y) * region.width * 4];
        std::uint8_t* to = Texel(region.x, region.y + y);
        for (int x = 0; x < region.width; ++x, from += 4, to += 4) {
            const std::uint8_t alpha = from[3];
            to[0] = Premultiply(from[0], alpha);
            to[1] = Premultiply(from[1], alpha);
            to[2] = Premultiply(from[2], alpha);
            to[3] = alpha;
        }
    }
    MarkRows(region.y, region.y + region.height);
}

void UiAtlas::CopyField(const GlyphField& field, const AtlasRegion& region) {
    for (int y = 0; y < region.height; ++y) {
        const std::uint8_t* from = &field.values[std::size_t(y) * region.width];
        std::uint8_t* to = Texel(region.x, region.y + y);
        for (int x = 0; x < region.width; ++x, to += 4) {
            to[0] = to[1] = to[2] = 255;
            to[3] = from[x];
        }
    }
    MarkRows(region.y, region.y + region.height);
}

}  // namespace Engine::Gl
