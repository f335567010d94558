#include <gtest/gtest.h>

#include "game/art/Icons.h"

namespace {

using Engine::Sprite;

float AlphaAt(const Sprite& sprite, int x, int y) {
    return sprite.texture().GetPixel(x, y).a;
}

TEST(IconsTest, the_coin_is_gold_and_the_gear_has_its_axle_hole) {
    auto coin = Gulpo::Icons::Coin(64);
    const Engine::Color face = coin->texture().GetPixel(32, 40);
    EXPECT_EQ(face.a, 1.0f);
    EXPECT_GT(face.r, face.b + 0.5f) << "gold, not a white shape";
    EXPECT_EQ(AlphaAt(*Gulpo::Icons::Gear(64), 32, 32), 0.0f) << "the axle hole";
}

TEST(IconsTest, the_off_icons_are_struck_through_and_not_plain_discs) {
    // Haptics off is the phone struck through: its middle is the stroke, its corners clear.
    auto off = Gulpo::Icons::VibrationOff(100);
    EXPECT_EQ(AlphaAt(*off, 50, 50), 1.0f);
    EXPECT_EQ(AlphaAt(*off, 2, 50), 0.0f);
    EXPECT_EQ(AlphaAt(*off, 25, 50), 0.0f) << "beside the phone, where a disc would be";
    auto no = Gulpo::Icons::NoSign(100);
    EXPECT_EQ(AlphaAt(*no, 50, 50), 1.0f) << "the bar";
    EXPECT_EQ(AlphaAt(*no, 50, 3), 1.0f) << "the ring";
    EXPECT_EQ(AlphaAt(*no, 70, 70), 0.0f) << "inside the ring, off the bar";
}

// A heart the level can still take is solid; a broken one is hollow, with a stroke across its
// middle: the two differ in shape, so they tell apart in greyscale.
TEST(IconsTest, a_whole_heart_is_solid_and_a_broken_one_hollow_and_struck) {
    auto whole = Gulpo::Icons::Heart(100);
    auto broken = Gulpo::Icons::HeartBroken(100);
    EXPECT_EQ(AlphaAt(*whole, 30, 60), 1.0f) << "a lobe";
    EXPECT_EQ(AlphaAt(*whole, 50, 20), 1.0f) << "above the point";
    EXPECT_EQ(AlphaAt(*whole, 50, 95), 0.0f) << "the dip between the lobes";
    EXPECT_EQ(AlphaAt(*broken, 30, 60), 0.0f) << "hollow where the lobe is";
    EXPECT_EQ(AlphaAt(*broken, 50, 50), 1.0f) << "the stroke across the middle";
}

// Every icon shows something solid and leaves its corners clear, so it sits on any backdrop.
TEST(IconsTest, every_icon_is_solid_somewhere_and_clear_in_its_corner) {
    using namespace Gulpo::Icons;
    for (const auto& icon :
         {Coin(96), Finger(96), Gear(96), Vibration(96), VibrationOff(96), NoSign(96), Sound(96),
          SoundOff(96), Relaxed(96), RelaxedOff(96), Motion(96), MotionReduced(96), JunkMarks(96),
          JunkMarksOff(96), Heart(96), HeartBroken(96), Music(96), MusicOff(96)}) {
        SCOPED_TRACE(icon->name());
        int opaque = 0;
        for (std::size_t i = 3; i < icon->texture().pixels.size(); i += 4) {
            opaque += icon->texture().pixels[i] == 255;
        }
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(icon->texture().GetPixel(0, icon->rect().height - 1).a, 0.0f);
    }
}

}  // namespace
