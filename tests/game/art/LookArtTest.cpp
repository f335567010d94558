/*
 * Checks how a character's look, a hat and a room theme recolour the game's meshes, by counting
 * vertices close to a given colour before and after. Look builds the request, LookArt turns it
 * into a mesh, and CountOf with Near reads the result back. Expected counts are taken from the
 * undressed or plain mesh rather than written as numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/art/LookArt.h"
#include "game/art/Meshes.h"
#include "game/art/Palette.h"

namespace {

using Engine::Color;
using namespace Gulpo;

CharacterLook Look(Color body, Color pattern, PatternKind kind, HatKind hat = HatKind::None) {
    CharacterLook look;
    look.body = body;
    look.pattern = pattern;
    look.patternKind = kind;
    look.hat = hat;
    return look;
}

// The three channel differences are summed and alpha is left out. One 8-bit step is about 0.0039,
// so five steps in total still match (0.0196) and six do not.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.02f;
}

int CountOf(const Engine::Mesh& mesh, Color colour) {
    return static_cast<int>(std::count_if(mesh.colors().begin(), mesh.colors().end(),
                                          [colour](Color c) { return Near(c, colour); }));
}

}  // namespace

TEST(LookArtTest, the_palettes_own_look_is_the_mesh_itself) {
    const auto& body = Meshes::CharacterBody();
    EXPECT_EQ(LookArt::Dressed(body, Look(Palette::kSkin, Palette::kBelly, PatternKind::Plain)),
              body);
}

TEST(LookArtTest, a_look_paints_the_skin_and_keeps_the_lips_and_the_shapes) {
    const auto& head = Meshes::CharacterHead();
    const Color orange = Color::FromHex(0xFFA53D);
    const auto dressed = LookArt::Dressed(head, Look(orange, Color::black(), PatternKind::Plain));
    // The dressed mesh must be a separate object: the counts below read head again as the
    // undressed original, so painting it in place would spoil the comparison.
    ASSERT_NE(dressed, head);
    // Without skin in the source, the zero expected on the next line would prove nothing.
    EXPECT_GT(CountOf(*head, Palette::kSkin), 0);
    EXPECT_EQ(CountOf(*dressed, Palette::kSkin), 0) << "no skin left in the old colour";
    // The few skin vertices the blush just touches end near the new colour, not on it.
    const int skin = CountOf(*head, Palette::kSkin);
    // The tolerance is an integer division: 250 skin vertices allow a difference of 2, while fewer
    // than 100 allow none.
    EXPECT_NEAR(CountOf(*dressed, orange), skin, skin / 100);
    EXPECT_EQ(CountOf(*dressed, Palette::kLips), CountOf(*head, Palette::kLips));
    EXPECT_EQ(dressed->vertices(), head->vertices());
    EXPECT_EQ(dressed->blendShapeCount(), head->blendShapeCount());
}

TEST(LookArtTest, each_pattern_covers_part_of_the_skin_in_the_pattern_colour) {
    const auto& body = Meshes::CharacterBody();
    const Color coat = Color::FromHex(0xFFD23D), pattern = Color::FromHex(0x2B2340);
    // The plain coat gives the number of vertices a pattern could cover; staying strictly below it
    // shows that some coat is left uncovered.
    const int skin =
        CountOf(*LookArt::Dressed(body, Look(coat, pattern, PatternKind::Plain)), coat);
    for (PatternKind kind : {PatternKind::Stripes, PatternKind::Spots, PatternKind::Checks,
                             PatternKind::Zigzag, PatternKind::Hearts}) {
        const int patterned = CountOf(*LookArt::Dressed(body, Look(coat, pattern, kind)), pattern);
        EXPECT_GT(patterned, 0) << static_cast<int>(kind);
        EXPECT_LT(patterned, skin) << static_cast<int>(kind);
    }
}

TEST(LookArtTest, every_hat_but_none_is_a_mesh_in_its_colour) {
    EXPECT_EQ(LookArt::Hat(HatKind::None, Color::white()), nullptr);
    const Color red = Color::FromHex(0xD9323A);
    for (HatKind kind : {HatKind::Cap, HatKind::Crown, HatKind::Bow, HatKind::TopHat,
                         HatKind::Flower, HatKind::Horns}) {
        const auto hat = LookArt::Hat(kind, red);
        ASSERT_NE(hat, nullptr) << static_cast<int>(kind);
        EXPECT_GT(CountOf(*hat, red), 0) << static_cast<int>(kind);
    }
}

TEST(LookArtTest, a_theme_paints_both_floor_tiles_and_the_belt) {
    const auto floor = Meshes::Floor({4, 4});
    RoomTheme theme;
    theme.floor = Color::FromHex(0xB8E68C);
    theme.belt = Color::FromHex(0x2F6F8F);
    const auto floored = LookArt::Floored(floor, theme);
    // The count must match kFloor alone, so vertices that were kFloorTile need a shade of their
    // own and may not merge into theme.floor.
    EXPECT_EQ(CountOf(*floored, theme.floor), CountOf(*floor, Palette::kFloor));
    EXPECT_EQ(CountOf(*floored, Palette::kFloorTile), 0);
    const auto belt = LookArt::BeltTexture(theme);
    EXPECT_TRUE(Near(belt->GetPixel(belt->width() / 2, belt->height() / 2 + 4), theme.belt));
}
