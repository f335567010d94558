#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/Font.h"

namespace Engine {
class Sprite;
}

namespace Engine::Gl {

// A rectangle of the atlas in texels, row 0 at the bottom (texture coordinate v = 0).
struct AtlasRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a glyph's distance field lies in the atlas and how it sits around the glyph's box.
// Offsets and size are in ems, so one field serves every font size: the quad drawn for a glyph
// box `rect` at `fontSize` is (rect.x + offsetX * fontSize, rect.y + offsetY * fontSize,
// width * fontSize, height * fontSize).
struct AtlasGlyph {
    AtlasRegion region;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Texels of one newly packed region, RGBA8 rows from its bottom, waiting for the GPU.
struct AtlasUpload {
    AtlasRegion region;
    std::vector<std::uint8_t> texels;
};

// One RGBA8 texture holding every sprite and glyph the UI draws, so that a whole canvas draws
// from one texture. Pictures are packed the first time they are asked for, each as low as the
// pictures already in place let it sit (a skyline: wide plates and small glyphs mix without
// leaving tall empty shelves), and stay for the life of the atlas; when it is full it doubles (up
// to maxSize a side), keeping every texel where it was, so regions handed out before stay valid.
//
// The atlas keeps no image of its own: the texels of each new region wait in an upload until
// the renderer takes them, and the texture itself is the only full copy (a sprite, once copied,
// keeps its own pixels packed only: see Sprite::ReleasePixels). On growth the renderer
// makes a larger texture and copies the old one into its bottom-left corner; texels never
// written (the gutters and the free room) must read as transparent black.
//
// Sprite texels are stored premultiplied by alpha: filtering at a sprite's soft edge then blends
// towards transparency instead of towards the black of the empty texels around it. Glyph
// texels hold the distance field in alpha (see GlyphField).
class UiAtlas {
public:
    // Field size and reach: a field made at 48 pixels per em reaching 6 pixels out keeps
    // capitals crisp up to twice that size and leaves room for an outline of an eighth of an em.
    static constexpr float kGlyphFieldSize = 48.0f;
    static constexpr int kGlyphSpread = 6;

    // A level's screens, from the start screen to the success screen, fill 0.41 megatexels with
    // their gutters, more than a skyline packs into 1024 x 512: the first level's success run
    // reaches row 536 in English and row 623 at most in the shipped languages (Korean; Japanese
    // 616). So the atlas starts at 1024 x 640 (2.5 MB), where they fit: growing in play would
    // cost the driver a texture twice as tall, a copy of the old one beside it while it copies,
    // and a blit shader.
    explicit UiAtlas(int initialWidth = 1024, int initialHeight = 640, int maxSize = 4096);

    // The sprite's region, packed on first sight; none when it cannot fit even at maxSize.
    // A sprite is known by its address for as long as it lives: a new sprite made at the
    // address of a destroyed one is packed afresh.
    const AtlasRegion* Sprite(const std::shared_ptr<const Engine::Sprite>& sprite);
    // The glyph's field, made and packed on first sight; none for a glyph without ink or one
    // that cannot fit.
    const AtlasGlyph* Glyph(const Font* font, char32_t codepoint);
    // A block of opaque white for flat rectangles: sample its centre.
    const AtlasRegion& white() const { return white_; }

    int width() const { return width_; }
    int height() const { return height_; }

    // The regions packed since the last call, with their texels, oldest first.
    std::vector<AtlasUpload> TakeUploads();

private:
    // A stretch of the skyline: the columns x .. x + width - 1 are taken up to row y.
    struct Span {
        int x = 0;
        int y = 0;
        int width = 0;
    };
    struct SpriteSlot {
        std::weak_ptr<const Engine::Sprite> sprite;
        AtlasRegion region;
        bool placed = false;
    };
    struct GlyphKey {
        const Font* font;
        char32_t codepoint;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& key) const;
    };
    struct GlyphSlot {
        AtlasGlyph glyph;
        bool placed = false;
    };

    bool Place(int width, int height, AtlasRegion& region);
    bool PlaceOnSkyline(int width, int height, AtlasRegion& region);
    int RestingRow(std::size_t span, int width) const;
    void RaiseSkyline(int x, int top, int width);
    bool Grow();
    void CopySprite(const Engine::Sprite& sprite, const AtlasRegion& region);
    void CopyField(const GlyphField& field, const AtlasRegion& region);
    GlyphSlot MakeGlyph(const Font* font, char32_t codepoint);

    int width_;
    int height_;
    int maxSize_;
    std::vector<AtlasUpload> uploads_;
    std::vector<Span> skyline_;
    AtlasRegion white_;
    std::unordered_map<const Engine::Sprite*, SpriteSlot> sprites_;
    std::unordered_map<GlyphKey, GlyphSlot, GlyphKeyHash> glyphs_;
    GlyphField scratchField_;
};

}  // namespace Engine::Gl
