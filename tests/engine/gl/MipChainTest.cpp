/*
 * Checks the step that shrinks one RGBA8 image to the next smaller mip level, on the CPU. Small
 * levels are made from a formula of x and y, halved, and compared by size and by red value with
 * means worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/gl/MipChain.h"

using Engine::Gl::HalveLevel;
using Engine::Gl::MipLevel;

namespace {

// A level whose texel (x, y) is (value(x, y), 0, 0, 255).
std::vector<std::uint8_t> Level(int width, int height, int (*value)(int, int)) {
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Texels go in row by row, four bytes each with no padding. The formula has to stay
            // within 0 to 255, or the cast would wrap it.
            texels.insert(texels.end(), {static_cast<std::uint8_t>(value(x, y)), 0, 0, 255});
        }
    }
    return texels;
}

int Red(const MipLevel& level, int x, int y) {
    // Red is the first of the four bytes. The index is widened before multiplying, so it is not
    // computed in int.
    return level.texels[(std::size_t(y) * level.width + x) * 4];
}

}  // namespace

TEST(MipChainTest, each_texel_is_the_rounded_mean_of_the_block_it_covers) {
    // 4 x 2: blocks {0, 10, 100, 110} and {20, 31, 120, 131}.
    const auto texels = Level(4, 2, [](int x, int y) { return x * 10 + (x == 3) + y * 100; });
    const MipLevel half = HalveLevel(texels.data(), 4, 2);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(Red(half, 0, 0), 55);
    // The extra 1 in column 3 makes the sum 302, which does not divide by 4; cutting off the
    // fraction would give 75.
    EXPECT_EQ(Red(half, 1, 0), 76);  // 75.5 rounds up
    // Alpha is averaged too, and four opaque texels must stay fully opaque.
    EXPECT_EQ(half.texels[3], 255);
}

TEST(MipChainTest, odd_and_thin_levels_shrink_to_a_single_texel) {
    struct Case {
        int width, height, halfWidth, halfHeight;
    };
    for (const Case c : {Case{3, 1, 1, 1}, Case{1, 8, 1, 4}, Case{5, 3, 2, 1}, Case{1, 1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto texels = Level(c.width, c.height, [](int x, int y) { return 30 * x + 7 * y; });
        const MipLevel half = HalveLevel(texels.data(), c.width, c.height);
        // Each side is halved rounding down but never below one: 5 x 3 gives 2 x 1, and 1 x 1
        // stays as it is.
        EXPECT_EQ(half.width, c.halfWidth);
        EXPECT_EQ(half.height, c.halfHeight);
        ASSERT_EQ(half.texels.size(), std::size_t(c.halfWidth) * c.halfHeight * 4);
    }
    // An odd last column folds into its neighbour's block: 3 x 1 of 0, 30, 60 is one texel of 30.
    const auto row = Level(3, 1, [](int x, int) { return 30 * x; });
    // Dropping the last column instead would give 15, the mean of 0 and 30.
    EXPECT_EQ(Red(HalveLevel(row.data(), 3, 1), 0, 0), 30);
    // A column one texel wide halves only along its length.
    const auto column = Level(1, 4, [](int, int y) { return 40 * y; });
    const MipLevel halfColumn = HalveLevel(column.data(), 1, 4);
    // The pairs are 0 with 40 and 80 with 120, giving 20 and 100.
    EXPECT_EQ(Red(halfColumn, 0, 0), 20);
    EXPECT_EQ(Red(halfColumn, 0, 1), 100);
}
