#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/gl/UiAtlas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprites.h"

using namespace Engine;
using Engine::Gl::AtlasGlyph;
using Engine::Gl::AtlasRegion;
using Engine::Gl::AtlasUpload;
using Engine::Gl::UiAtlas;

namespace {

// A sprite of one colour, half transparent, so premultiplication shows.
std::shared_ptr<const Sprite> Swatch(int width, int height, Color color) {
    Texture2D texture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture.SetPixel(x, y, color);
        }
    }
    return std::make_shared<const Sprite>("Swatch", std::move(texture));
}

// The texture a renderer would hold: grown as the atlas grows, old texels kept in place, with
// every upload written where its region says.
class TextureImage {
public:
    explicit TextureImage(UiAtlas& atlas) : atlas_(atlas) {}

    const std::uint8_t* At(int x, int y) {
        Update();
        return &texels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    }

private:
    void Update() {
        if (atlas_.width() != width_ || atlas_.height() != height_) {
            std::vector<std::uint8_t> grown(std::size_t(atlas_.width()) * atlas_.height() * 4, 0);
            for (int y = 0; y < height_; ++y) {
                std::copy_n(&texels_[std::size_t(y) * width_ * 4], std::size_t(width_) * 4,
                            &grown[std::size_t(y) * atlas_.width() * 4]);
            }
            texels_ = std::move(grown);
            width_ = atlas_.width();
            height_ = atlas_.height();
        }
        for (const AtlasUpload& upload : atlas_.TakeUploads()) {
            const AtlasRegion& r = upload.region;
            for (int y = 0; y < r.height; ++y) {
                std::copy_n(&upload.texels[std::size_t(y) * r.width * 4], std::size_t(r.width) * 4,
                            &texels_[(std::size_t(r.y + y) * width_ + r.x) * 4]);
            }
        }
    }

    UiAtlas& atlas_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> texels_;
};

// Whether every texel of `region` holds the sprite's colour, premultiplied.
bool Holds(TextureImage& image, const AtlasRegion& region, const Sprite& sprite) {
    for (int y = 0; y < region.height; ++y) {
        for (int x = 0; x < region.width; ++x) {
            Color c = sprite.texture().GetPixel(x, y);
            const std::uint8_t* t = image.At(region.x + x, region.y + y);
            auto near = [](std::uint8_t got, float want) { return std::abs(got - want) <= 1.0f; };
            if (!near(t[0], c.r * c.a * 255) || !near(t[1], c.g * c.a * 255) ||
                !near(t[2], c.b * c.a * 255) || !near(t[3], c.a * 255)) {
                return false;
            }
        }
    }
    return true;
}

bool Overlap(const AtlasRegion& a, const AtlasRegion& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

TEST(UiAtlasTest, sprites_are_packed_apart_and_survive_the_atlas_growing) {
    UiAtlas atlas(64, 64, 1024);
    TextureImage image(atlas);
    std::vector<std::shared_ptr<const Sprite>> sprites;
    std::vector<AtlasRegion> regions;
    for (int i = 0; i < 40; ++i) {
        sprites.push_back(Swatch(10 + (i * 7) % 50, 6 + (i * 13) % 40,
                                 {i / 40.0f, 1.0f - i / 40.0f, 0.5f, 0.25f + (i % 4) * 0.25f}));
        const AtlasRegion* region = atlas.Sprite(sprites.back());
        ASSERT_NE(region, nullptr);
        regions.push_back(*region);
        if (i % 8 == 0) {
            image.At(0, 0);  // taken part way, as a renderer does between frames
        }
    }
    EXPECT_GT(atlas.width() * atlas.height(), 64 * 64);  // it had to grow
    for (std::size_t i = 0; i < regions.size(); ++i) {
        SCOPED_TRACE(i);
        const AtlasRegion& r = regions[i];
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, atlas.width());
        EXPECT_LE(r.y + r.height, atlas.height());
        EXPECT_FALSE(Overlap(r, atlas.white()));
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(Overlap(r, regions[j])) << "with " << j;
        }
        EXPECT_TRUE(Holds(image, r, *sprites[i]));
    }
    const std::uint8_t* white = image.At(atlas.white().x + 1, atlas.white().y + 1);
    EXPECT_EQ(white[0] + white[1] + white[2] + white[3], 4 * 255);
}

// The pictures a level's screens ask for, in the order they do (at a quarter of their size):
// plates and bars between runs of glyphs. They take half of the atlas and must fit without
// doubling it, since a doubling costs the driver a second copy of the whole texture.
TEST(UiAtlasTest, a_levels_plates_and_glyphs_fit_without_growing_the_atlas) {
    const std::vector<std::pair<int, int>> sizes = {
        {65, 25}, {20, 20},  {10, 12}, {9, 11},  {9, 11},  {12, 11},  {9, 11},  {11, 11}, {12, 11},
        {10, 11}, {12, 12},  {9, 11},  {11, 11}, {55, 55}, {35, 35},  {27, 27}, {27, 27}, {140, 11},
        {25, 25}, {9, 12},   {13, 9},  {10, 10}, {9, 10},  {10, 10},  {14, 9},  {5, 11},  {12, 11},
        {10, 10}, {10, 12},  {5, 12},  {5, 12},  {9, 10},  {10, 12},  {9, 9},   {10, 12}, {10, 9},
        {9, 10},  {225, 55}, {15, 11}, {10, 9},  {25, 25}, {130, 40}, {11, 11}, {12, 11}, {11, 11},
        {8, 11},  {9, 12},   {5, 9},   {10, 12}, {7, 13},  {7, 14},   {10, 12}, {9, 12}};
    UiAtlas atlas(256, 256, 1024);
    std::vector<std::shared_ptr<const Sprite>> sprites;
    std::vector<AtlasRegion> regions;
    for (auto [width, height] : sizes) {
        sprites.push_back(Swatch(width, height, {1, 1, 1, 1}));
        const AtlasRegion* region = atlas.Sprite(sprites.back());
        ASSERT_NE(region, nullptr);
        regions.push_back(*region);
    }
    EXPECT_EQ(atlas.width(), 256);
    EXPECT_EQ(atlas.height(), 256);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        EXPECT_FALSE(Overlap(regions[i], atlas.white())) << i;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(Overlap(regions[i], regions[j])) << i << " with " << j;
        }
    }
}

TEST(UiAtlasTest, a_sprite_seen_again_reuses_its_region_and_uploads_nothing) {
    UiAtlas atlas(256, 256, 256);
    auto disc = Sprites::Circle(40);
    const AtlasRegion first = *atlas.Sprite(disc);
    std::vector<AtlasUpload> uploads = atlas.TakeUploads();
    ASSERT_EQ(uploads.size(), 2u);  // the white block, then the disc
    EXPECT_EQ(uploads[1].region.x, first.x);
    EXPECT_EQ(uploads[1].region.y, first.y);
    EXPECT_EQ(uploads[1].texels.size(), std::size_t(40) * 40 * 4);

    const AtlasRegion* again = atlas.Sprite(disc);
    EXPECT_EQ(again->x, first.x);
    EXPECT_EQ(again->y, first.y);
    EXPECT_TRUE(atlas.TakeUploads().empty());

    auto ring = Sprites::Ring(30, 4.0f);
    const AtlasRegion* added = atlas.Sprite(ring);
    uploads = atlas.TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].region.x, added->x);
    EXPECT_EQ(uploads[0].region.y, added->y);
}

TEST(UiAtlasTest, a_sprite_made_after_another_died_gets_its_own_pixels) {
    UiAtlas atlas(256, 256, 256);
    TextureImage image(atlas);
    auto red = Swatch(16, 16, {1, 0, 0, 1});
    atlas.Sprite(red);
    red.reset();
    // Likely at the freed address: the atlas must not take it for the red one.
    auto blue = Swatch(16, 16, {0, 0, 1, 1});
    const AtlasRegion* region = atlas.Sprite(blue);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(Holds(image, *region, *blue));
}

TEST(UiAtlasTest, a_sprite_larger_than_the_largest_atlas_is_refused) {
    UiAtlas atlas(64, 64, 128);
    EXPECT_EQ(atlas.Sprite(Swatch(200, 10, Color::white())), nullptr);
    EXPECT_NE(atlas.Sprite(Swatch(100, 10, Color::white())), nullptr);
}

TEST(UiAtlasTest, glyph_fields_stand_upright_and_are_kept_per_font_and_character) {
    const Font* bold = Font::Bold();
    const Font* regular = Font::Regular();
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(regular, nullptr);
    UiAtlas atlas(256, 256, 2048);
    TextureImage image(atlas);
    const AtlasGlyph* l = atlas.Glyph(bold, U'L');
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(atlas.Glyph(bold, U'L'), l);
    const AtlasGlyph* regularL = atlas.Glyph(regular, U'L');
    ASSERT_NE(regularL, nullptr);
    EXPECT_NE(regularL, l);
    EXPECT_EQ(atlas.Glyph(bold, U' '), nullptr);  // no ink, nothing to draw

    // Reads the field at a point of the glyph's box, in ems from its bottom-left corner.
    float box[4];
    bold->GlyphBox(U'L', 1.0f, box);
    auto fieldAt = [&](float x, float y) {
        const float size = UiAtlas::kGlyphFieldSize;
        int tx = l->region.x + static_cast<int>((x - l->offsetX) * size);
        int ty = l->region.y + static_cast<int>((y - l->offsetY) * size);
        return image.At(tx, ty)[3];
    };
    const float right = box[2] - box[0] - 0.04f;
    const float top = box[3] - box[1] - 0.04f;
    EXPECT_GT(fieldAt(right, 0.04f), 128);  // the foot of the L, bottom right
    EXPECT_LT(fieldAt(right, top), 128);    // nothing at the top right
    EXPECT_GT(fieldAt(0.04f, top), 128);    // the stem reaches the top left
    // The field reaches past the box by its spread on every side.
    const float spread = UiAtlas::kGlyphSpread / UiAtlas::kGlyphFieldSize;
    EXPECT_NEAR(l->offsetX, -spread, 1.5f / UiAtlas::kGlyphFieldSize);
    EXPECT_NEAR(l->offsetY, -spread, 1.5f / UiAtlas::kGlyphFieldSize);
    EXPECT_NEAR(l->width, box[2] - box[0] + 2 * spread, 2.5f / UiAtlas::kGlyphFieldSize);
}

// The atlas's upload is the GPU's copy: the sprite keeps its pixels packed only, and unpacks
// them whole for a second renderer's atlas.
TEST(UiAtlasTest, a_packed_sprite_lets_its_pixels_go_and_unpacks_them_for_another_atlas) {
    const std::shared_ptr<const Sprite> sprites[] = {Sprites::Ring(120, 10.0f),
                                                     Swatch(30, 20, {0.9f, 0.3f, 0.1f, 0.5f})};
    for (const std::shared_ptr<const Sprite>& sprite : sprites) {
        SCOPED_TRACE(sprite->name());
        const std::vector<std::uint8_t> painted = sprite->texture().pixels;
        const int width = sprite->texture().width;
        auto uploadOf = [&](UiAtlas& atlas) {
            const AtlasRegion region = *atlas.Sprite(sprite);
            for (AtlasUpload& upload : atlas.TakeUploads()) {
                if (upload.region.x == region.x && upload.region.y == region.y) {
                    return std::move(upload.texels);
                }
            }
            return std::vector<std::uint8_t>{};
        };
        UiAtlas first(256, 256);
        const std::vector<std::uint8_t> firstTexels = uploadOf(first);
        EXPECT_EQ(sprite->rect().width, static_cast<float>(width));
        EXPECT_FALSE(sprite->holdsPixels());

        UiAtlas second(256, 256);
        ASSERT_FALSE(firstTexels.empty());
        EXPECT_EQ(uploadOf(second), firstTexels);
        EXPECT_EQ(sprite->texture().pixels, painted);
        EXPECT_TRUE(sprite->holdsPixels());
    }
}
