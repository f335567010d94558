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

// Every icon shows something solid and leaves its corners clear, so it sits on any backdrop.
TEST(IconsTest, every_icon_is_solid_somewhere_and_clear_in_its_corner) {
    using namespace Gulpo::Icons;
    for (const auto& icon : {Coin(96), Finger(96), Gear(96), Vibration(96), VibrationOff(96),
                             NoSign(96), Sound(96), SoundOff(96), Relaxed(96), RelaxedOff(96),
                             Motion(96), MotionReduced(96), JunkMarks(96), JunkMarksOff(96),
                             Music(96), MusicOff(96)}) {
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
