/*
 * Round-trips textures and glyph distance fields through their baked bytes, then checks that
 * sprite and font lookups take what an installed bake holds and make the rest themselves. Written
 * and ReadBack are the two halves of the texture round trip. The tests that install a bake plant
 * data the generators would not produce, so a match can only come from the bake. The installed
 * bake is global state: UseNone has to run before the last checks can see things made afresh.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

#include "engine/core/BakedData.h"
#include "engine/core/Log.h"
#include "engine/ui/BakedTexture.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Sprites.h"

namespace {

using Engine::ByteReader;
using Engine::ByteWriter;
using Engine::Texture2D;
namespace Sprites = Engine::Sprites;

std::vector<std::uint8_t> Written(const Texture2D& texture) {
    ByteWriter writer;
    WriteBaked(writer, texture);
    return writer.bytes;
}

// A gold disc on a darker rim: a sprite of its own colours, as a game's icons are.
std::shared_ptr<const Engine::Sprite> ColouredDisc(int size) {
    const float r = size * 0.5f - 0.5f;
    return Engine::PaintSprite(
        "ColouredDisc", {Engine::BakeNumber(size)}, size, size,
        [&](Engine::Sdf::Point p, Engine::Color& out) {
            using namespace Engine::Sdf;
            // The rim colour goes down as a full disc and the gold then covers its inner 80
            // percent. The other way round, the rim would hide the gold.
            Blend(out, Engine::Color::FromHex(0xC98A0B), Coverage(Circle(p, r)));
            Blend(out, Engine::Color::FromHex(0xF7C531), Coverage(Circle(p, r * 0.8f)));
        });
}

// Leftover bytes count as a failure too, and AtEnd is asked only after a successful read.
bool ReadBack(const std::vector<std::uint8_t>& bytes, Texture2D& texture) {
    ByteReader reader(bytes);
    return ReadBaked(reader, texture) && reader.AtEnd();
}

// White shapes and coloured icons, small and large, with long runs and none.
TEST(BakedSpriteTest, every_kind_of_sprite_reads_back_pixel_for_pixel) {
    Texture2D noise(37, 5);
    for (std::size_t i = 0; i < noise.pixels.size(); ++i) {
        // 37 x 5 pixels make 740 bytes. 251 is prime and does not divide 7919, so two pixels could
        // match only when they are 251 pixels apart, and there are just 185.
        noise.pixels[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    }
    Texture2D solid(300, 2);
    std::fill(solid.pixels.begin(), solid.pixels.end(), 255);
    const struct {
        const char* what;
        Texture2D texture;
    } cases[] = {
        {"a white shape", Sprites::Ring(220, 24.0f)->texture()},
        {"a coloured icon", ColouredDisc(80)->texture()},
        {"a plate", Sprites::RoundedPlate(2.5f)->texture()},
        {"a thin ring", Sprites::Ring(9, 1.5f)->texture()},
        {"a single pixel", Texture2D(1, 1)},
        {"no two pixels alike", noise},
        {"runs longer than a count byte holds", solid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D read;
        ASSERT_TRUE(ReadBack(Written(c.texture), read));
        EXPECT_EQ(read.width, c.texture.width);
        EXPECT_EQ(read.height, c.texture.height);
        EXPECT_EQ(read.pixels, c.texture.pixels);
    }
    // A white shape takes a byte a pixel at most, and its runs far less.
    EXPECT_LT(Written(Sprites::Ring(220, 24.0f)->texture()).size(), 220u * 220u / 4u);
}

TEST(BakedSpriteTest, packed_pixels_that_do_not_fill_the_texture_exactly_are_refused) {
    // Lays out the packed form by hand: width, height, a kind byte (1 white, 0 coloured), then the
    // list of runs. Unlike Written, it can describe data that contradicts itself.
    auto packed = [](int width, int height, std::uint8_t white, std::vector<std::uint8_t> runs) {
        ByteWriter writer;
        writer.I32(width);
        writer.I32(height);
        writer.U8(white);
        writer.List(runs);
        return writer.bytes;
    };
    // In the runs, 128 plus a count repeats the pixel that follows, and a small byte announces
    // literal pixels, 0 meaning one. A white pixel takes one byte and a coloured one four, so {0,
    // 1, 2, 3} ends a byte early.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"too few pixels", packed(2, 2, 1, {128 + 1, 255})},
        {"too many pixels", packed(2, 2, 1, {128 + 3, 255})},
        {"a literal run past the data", packed(2, 2, 1, {3, 255, 255})},
        {"a repeat without its pixel", packed(2, 2, 1, {130})},
        {"a coloured pixel cut short", packed(1, 1, 0, {0, 1, 2, 3})},
        {"an unknown kind", packed(1, 1, 2, {0, 255})},
        {"no width", packed(0, 1, 1, {})},
        {"a width past the largest texture", packed(1 << 20, 1, 1, {})},
    };
    int width = 0;
    int height = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D read;
        EXPECT_FALSE(ReadBack(c.bytes, read));
        // What a sprite held packed is measured by, without unpacking it.
        EXPECT_FALSE(Engine::BakedTextureSize(c.bytes, width, height));
    }
    // Here 128 + 2 repeats the white pixel four times and fills 2 x 2 exactly; 128 + 1 fell short
    // above and 128 + 3 went over.
    std::vector<std::uint8_t> whole = packed(2, 2, 1, {128 + 2, 255});
    Texture2D read;
    EXPECT_TRUE(ReadBack(whole, read));
    EXPECT_TRUE(Engine::BakedTextureSize(whole, width, height));
    EXPECT_EQ(width * 10 + height, 22);
    whole.push_back(0);
    EXPECT_FALSE(Engine::BakedTextureSize(whole, width, height));
}

TEST(BakedSpriteTest, a_sprite_in_the_bake_is_taken_from_it_and_other_parameters_are_painted) {
    // None of the sprites asked for below would be painted at 2 x 1, so this size showing up
    // proves that the bake was used.
    Texture2D marked(2, 1);
    marked.SetPixel(1, 0, Engine::Color::white());
    // Taken before the bake is installed, so these are the painted pixels.
    const std::vector<std::uint8_t> painted = Sprites::Ring(40, 3.0f)->texture().pixels;
    // One byte short: the lookup finds an entry under the key, but reading it fails.
    std::vector<std::uint8_t> cut = Written(marked);
    cut.pop_back();
    Engine::BakedData::Entries entries = {{"sprite/Circle/80", Written(marked)},
                                          {"sprite/RoundedPlate/12.5", Written(marked)},
                                          {"sprite/Ring/40/3", cut}};
    ASSERT_TRUE(Engine::BakedData::UseBytes(Engine::BakedData::Pack(entries), "test"));
    // Taken as the bake holds it: its size known before its pixels are unpacked.
    const std::shared_ptr<const Engine::Sprite> circle = Sprites::Circle(80);
    EXPECT_FALSE(circle->holdsPixels());
    EXPECT_EQ(circle->rect().width, 2.0f);
    EXPECT_EQ(circle->texture().pixels, marked.pixels);
    // An entry that does not read back whole is painted instead.
    EXPECT_EQ(Sprites::Ring(40, 3.0f)->texture().pixels, painted);
    EXPECT_EQ(Sprites::RoundedPlate(12.5f)->texture().pixels, marked.pixels);
    // The plate keeps the border its radius gives it.
    EXPECT_EQ(Sprites::RoundedPlate(12.5f)->border().left, 13.0f);
    // No entry matches a size of 81 or a radius of 12, so both are painted; the plate is 2 * 12 +
    // 2 = 26 wide.
    EXPECT_EQ(Sprites::Circle(81)->texture().width, 81);
    EXPECT_EQ(Sprites::RoundedPlate(12.0f)->texture().width, 26);
    // The baked sprite is still held by circle here, yet the next lookup must paint one 80 wide,
    // not return the one 2 wide.
    Engine::BakedData::UseNone();
    EXPECT_EQ(Sprites::Circle(80)->texture().width, 80);
}

}  // namespace

namespace {

TEST(BakedGlyphTest, a_field_in_the_bake_is_taken_for_its_font_size_and_glyph_only) {
    const Engine::Font* font = Engine::Font::Bold();
    ASSERT_NE(font, nullptr);
    Engine::GlyphField made;
    ASSERT_TRUE(font->GlyphDistanceField(U'A', 48.0f, 6, made));
    ByteWriter madeBytes;
    WriteBaked(madeBytes, made);
    Engine::GlyphField readBack;
    ByteReader reader(madeBytes.bytes);
    ASSERT_TRUE(ReadBaked(reader, readBack) && reader.AtEnd());
    EXPECT_EQ(readBack.values, made.values);
    EXPECT_EQ(readBack.width, made.width);
    EXPECT_EQ(readBack.left, made.left);
    EXPECT_EQ(readBack.bottom, made.bottom);
    // The first request came before recording, so the glyph is asked for again to get its entry
    // and, with it, its key.
    Engine::BakedData::StartRecording();
    Engine::GlyphField recorded;
    font->GlyphDistanceField(U'A', 48.0f, 6, recorded);
    Engine::BakedData::Entries entries = Engine::BakedData::StopRecording();
    ASSERT_EQ(entries.size(), 1u);
    const std::string key = entries.begin()->first;
    // The key names the font by its content, the size, the reach and the glyph.
    EXPECT_NE(key.find("DejaVuSans-Bold.ttf/"), std::string::npos) << key;
    EXPECT_EQ(key.substr(key.size() - 8), "/48/6/65") << key;

    Engine::GlyphField marked{2, 2, -1, 3, {7, 9, 200, 3}};
    ByteWriter writer;
    WriteBaked(writer, marked);
    // The recorded key is kept and only its bytes are replaced, so the next request for the same
    // glyph must find the marked field.
    entries.begin()->second = writer.bytes;
    ASSERT_TRUE(Engine::BakedData::UseBytes(Engine::BakedData::Pack(entries), "test"));
    Engine::GlyphField field;
    ASSERT_TRUE(font->GlyphDistanceField(U'A', 48.0f, 6, field));
    EXPECT_EQ(field.values, marked.values);
    EXPECT_EQ(field.left, -1);
    EXPECT_EQ(field.bottom, 3);
    // Each request differs from the entry in one part only: glyph, size or reach. Since field
    // still holds the marked values at first, the inequality also shows that it was rewritten.
    for (auto [glyph, size, spread] :
         {std::tuple{U'B', 48.0f, 6}, {U'A', 47.0f, 6}, {U'A', 48.0f, 5}}) {
        EXPECT_TRUE(font->GlyphDistanceField(glyph, size, spread, field));
        EXPECT_NE(field.values, marked.values);
    }
    EXPECT_FALSE(Engine::Font::Regular()->GlyphDistanceField(U' ', 48.0f, 6, field));
    Engine::BakedData::UseNone();
    ASSERT_TRUE(font->GlyphDistanceField(U'A', 48.0f, 6, field));
    EXPECT_EQ(field.values, made.values);
}

}  // namespace
