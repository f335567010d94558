/*
 * Paints a tiny 4 x 2 sprite whose generator records the points it is given, then checks the
 * pixels, border and name that come out, and how a sprite's key is spelled.
 */
#include <gtest/gtest.h>

#include "engine/ui/SpritePainter.h"

namespace {

using Engine::Color;
using Engine::Sdf::Point;

// Every pixel is painted once, at its centre measured from the texture's middle, its layers
// blended over each other in the order the generator gives them.
TEST(SpritePainterTest, each_pixel_is_painted_at_its_centre_with_its_layers_blended_in_order) {
    std::vector<Point> seen;
    auto sprite = Engine::PaintSprite("Quarters", {"4", "2"}, 4, 2,
                                      [&](Point p, Color& out) {
                                          seen.push_back(p);
                                          if (p.x < 0.0f) {
                                              Engine::Sdf::Blend(out, {1, 0, 0, 1}, 1.0f);
                                          }
                                          if (p.y > 0.0f) {
                                              Engine::Sdf::Blend(out, {0, 0, 1, 0.5f}, 1.0f);
                                          }
                                      },
                                      {1, 0, 1, 0});
    // The first centre is (0.5 - 2, 0.5 - 1), and the last is its mirror image.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen.front().x, -1.5f);
    EXPECT_EQ(seen.front().y, -0.5f);
    EXPECT_EQ(seen.back().x, 1.5f);
    EXPECT_EQ(seen.back().y, 0.5f);
    EXPECT_EQ(sprite->name(), "Quarters");
    EXPECT_EQ(sprite->border(), (Engine::SpriteBorder{1, 0, 1, 0}));
    const Engine::Texture2D& texture = sprite->texture();
    EXPECT_EQ(texture.GetPixel(0, 0), Color(1, 0, 0, 1)) << "red alone";
    EXPECT_EQ(texture.GetPixel(3, 0), Color(0, 0, 0, 0)) << "nothing painted";
    // Half of 255 is 127.5, stored rounded up as 128.
    EXPECT_EQ(texture.GetPixel(3, 1).a, 128 / 255.0f) << "half a blue";
    // Half blue over opaque red leaves half of each, and the alpha is 0.5 + 1 * 0.5 = 1. The
    // colours may be off by one step of 255.
    const Color both = texture.GetPixel(0, 1);
    EXPECT_EQ(both.a, 1.0f) << "blue over red";
    EXPECT_NEAR(both.r, 0.5f, 1.0f / 255);
    EXPECT_NEAR(both.b, 0.5f, 1.0f / 255);
}

TEST(SpritePainterTest, the_key_names_the_generator_and_each_parameter) {
    // A whole number is written without a decimal point, and an empty parameter list leaves no
    // trailing slash.
    EXPECT_EQ(Engine::SpriteKey("Ring", {Engine::BakeNumber(9), Engine::BakeNumber(1.5f)}),
              "sprite/Ring/9/1.5");
    EXPECT_EQ(Engine::SpriteKey("Plain", {}), "sprite/Plain");
}

}  // namespace
