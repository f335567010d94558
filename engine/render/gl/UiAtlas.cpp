#include "engine/render/gl/UiAtlas.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

namespace Engine::Gl {

namespace {

// Empty texels around every picture, so that filtering at its border never reads a neighbour.
constexpr int kGutter = 1;
constexpr int kWhiteSize = 4;

std::uint8_t Premultiply(std::uint8_t value, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((value * alpha + 127) / 255);
}

}  // namespace

std::size_t UiAtlas::GlyphKeyHash::operator()(const GlyphKey& key) const {
    return std::hash<const void*>()(key.font) ^
           (static_cast<std::size_t>(key.codepoint) * 0x9E3779B97F4A7C15ull);
}

UiAtlas::UiAtlas(int initialWidth, int initialHeight, int maxSize)
    : width_(std::max(initialWidth, 16)),
      height_(std::max(initialHeight, 16)),
      maxSize_(std::max({maxSize, width_, height_})),
      skyline_{{0, 0, width_}} {
    Place(kWhiteSize, kWhiteSize, white_);
    uploads_.push_back({white_, std::vector<std::uint8_t>(kWhiteSize * kWhiteSize * 4, 255)});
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
            // The upload now holds the only unpacked copy the frame needs.
            sprite->ReleasePixels();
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

std::vector<AtlasUpload> UiAtlas::TakeUploads() {
    std::vector<AtlasUpload> taken;
    taken.swap(uploads_);
    return taken;
}

bool UiAtlas::Place(int width, int height, AtlasRegion& region) {
    const int paddedWidth = width + 2 * kGutter;
    const int paddedHeight = height + 2 * kGutter;
    while (!PlaceOnSkyline(paddedWidth, paddedHeight, region)) {
        if (!Grow()) {
            return false;
        }
    }
    region = {region.x + kGutter, region.y + kGutter, width, height};
    return true;
}

// Bottom-left rule: of every place where the picture's left edge meets the start of a span,
// the one where its top ends lowest (then the leftmost).
bool UiAtlas::PlaceOnSkyline(int width, int height, AtlasRegion& region) {
    int bestTop = height_ + 1;
    int bestX = 0;
    for (std::size_t i = 0; i < skyline_.size() && skyline_[i].x + width <= width_; ++i) {
        const int top = RestingRow(i, width) + height;
        if (top <= height_ && top < bestTop) {
            bestTop = top;
            bestX = skyline_[i].x;
        }
    }
    if (bestTop > height_) {
        return false;
    }
    region = {bestX, bestTop - height, width, height};
    RaiseSkyline(bestX, bestTop, width);
    return true;
}

// The row a picture `width` wide comes to rest on when its left edge is at span `span`: the
// highest of the spans under it.
int UiAtlas::RestingRow(std::size_t span, int width) const {
    const int right = skyline_[span].x + width;
    int row = 0;
    for (std::size_t i = span; i < skyline_.size() && skyline_[i].x < right; ++i) {
        row = std::max(row, skyline_[i].y);
    }
    return row;
}

// Columns x .. x + width - 1 are now taken up to row `top`: the spans under them give way to
// one span, and neighbours at the same height merge.
void UiAtlas::RaiseSkyline(int x, int top, int width) {
    const int right = x + width;
    std::vector<Span> raised;
    raised.reserve(skyline_.size() + 2);
    auto add = [&raised](Span span) {
        if (span.width <= 0) {
            return;
        }
        if (!raised.empty() && raised.back().y == span.y) {
            raised.back().width += span.width;
        } else {
            raised.push_back(span);
        }
    };
    bool placed = false;
    for (const Span& span : skyline_) {
        const int end = span.x + span.width;
        add({span.x, span.y, std::min(end, x) - span.x});
        if (!placed && end > x) {
            add({x, top, width});
            placed = true;
        }
        const int from = std::max(span.x, right);
        add({from, span.y, end - from});
    }
    skyline_ = std::move(raised);
}

// Doubles the shorter side (the height first); every region keeps its texels, and the skyline
// gains empty columns when the atlas widens.
bool UiAtlas::Grow() {
    const bool taller = height_ <= width_;
    const int newWidth = taller ? width_ : width_ * 2;
    const int newHeight = taller ? height_ * 2 : height_;
    if (newWidth > maxSize_ || newHeight > maxSize_) {
        return false;
    }
    if (newWidth > width_) {
        skyline_.push_back({width_, 0, newWidth - width_});
    }
    width_ = newWidth;
    height_ = newHeight;
    return true;
}

void UiAtlas::CopySprite(const Engine::Sprite& sprite, const AtlasRegion& region) {
    // Copied whole, then premultiplied where it lies: filling the upload first would cost the
    // page a call for every byte.
    AtlasUpload& upload = uploads_.emplace_back(AtlasUpload{region, sprite.texture().pixels});
    std::uint8_t* to = upload.texels.data();
    for (std::size_t i = 0; i < upload.texels.size(); i += 4) {
        const std::uint8_t alpha = to[i + 3];
        to[i] = Premultiply(to[i], alpha);
        to[i + 1] = Premultiply(to[i + 1], alpha);
        to[i + 2] = Premultiply(to[i + 2], alpha);
    }
}

void UiAtlas::CopyField(const GlyphField& field, const AtlasRegion& region) {
    AtlasUpload& upload = uploads_.emplace_back(
        AtlasUpload{region, ZeroedBytes(std::size_t(region.width) * region.height * 4)});
    std::uint8_t* to = upload.texels.data();
    const std::size_t count = std::size_t(region.width) * region.height;
    for (std::size_t i = 0; i < count; ++i, to += 4) {
        to[0] = to[1] = to[2] = 255;
        to[3] = field.values[i];
    }
}

}  // namespace Engine::Gl
