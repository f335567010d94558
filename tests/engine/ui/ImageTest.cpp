/*
 * Sets up one UI image in a 200 x 100 rectangle and compares the quads it gives for drawing, and
 * the pixels of generated sprites, with values worked out by hand. The tests change the image's
 * type, sprite or fill and the rectangle's size or pivot, then read GetQuad for a single quad or
 * GetQuads for a sliced set. Rectangles are measured from the pivot, so with the pivot in the
 * centre this one starts at (-100, -50).
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

// Members are initialised in the order declared, so world exists before object, and object before
// image is added to it. The constructor body runs last and replaces the null in rect.
struct ImageTest : testing::Test {
    ImageTest() {
        rect = static_cast<RectTransform*>(object->transform());
        rect->SetSizeDelta({200, 100});
    }
    World world;
    GameObject* object = GameObject::CreateWith<RectTransform>("Image");
    RectTransform* rect = nullptr;
    Image* image = object->AddComponent<Image>();
};

}  // namespace

TEST_F(ImageTest, a_filled_image_shows_its_fill_from_the_origin_side) {
    struct Case {
        float amount;
        Image::OriginHorizontal origin;
        Rect rect;
        Rect uv;
    };
    // A quarter of 200 is 50 wide. From the right it starts at 100 - 50 = 50 and its uv at 1 -
    // 0.25 = 0.75, so the picture is cut, not squeezed. Amounts outside 0 to 1 are clamped, and an
    // empty fill still gives a quad, of zero width.
    const Case cases[] = {
        {1.0f, Image::OriginHorizontal::Left, {-100, -50, 200, 100}, {0, 0, 1, 1}},
        {0.25f, Image::OriginHorizontal::Left, {-100, -50, 50, 100}, {0, 0, 0.25f, 1}},
        {0.25f, Image::OriginHorizontal::Right, {50, -50, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {-2.0f, Image::OriginHorizontal::Left, {-100, -50, 0, 100}, {0, 0, 0, 1}},
        {7.0f, Image::OriginHorizontal::Left, {-100, -50, 200, 100}, {0, 0, 1, 1}},
    };
    image->SetType(Image::Type::Filled);
    image->SetColor({1, 0.5f, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        image->SetFillAmount(c.amount);
        image->SetFillOrigin(c.origin);
        ImageQuad quad = image->GetQuad();
        EXPECT_EQ(quad.rect, c.rect);
        EXPECT_EQ(quad.uv, c.uv);
        EXPECT_EQ(quad.color, Color(1, 0.5f, 0, 1));
    }
    image->SetType(Image::Type::Simple);  // the fill only applies to filled images
    EXPECT_EQ(image->GetQuad().rect, Rect(-100, -50, 200, 100));
}

TEST_F(ImageTest, preserve_aspect_fits_the_sprite_inside_the_rectangle) {
    // The square sprite is limited by the height of 100, and the spare 100 of width is shared
    // equally by both sides.
    image->SetSprite(Sprites::Circle(64));
    image->SetPreserveAspect(true);
    EXPECT_EQ(image->GetQuad().rect, Rect(-50, -50, 100, 100));
    rect->SetPivot({0, 0});  // the fitted picture hugs the pivot's side
    EXPECT_EQ(image->GetQuad().rect, Rect(0, 0, 100, 100));
    image->SetNativeSize();
    EXPECT_EQ(rect->sizeDelta(), Vector2(64, 64));
}

TEST_F(ImageTest, generated_sprites_are_shapes_with_soft_edges) {
    auto alphaAt = [](const Sprite& s, int x, int y) { return s.texture().GetPixel(x, y).a; };
    auto circle = Sprites::Circle(64);
    ASSERT_EQ(circle->rect(), Rect(0, 0, 64, 64));
    ASSERT_EQ(circle->texture().pixels.size(), 64u * 64u * 4u);
    EXPECT_EQ(alphaAt(*circle, 32, 32), 1.0f);
    EXPECT_EQ(alphaAt(*circle, 0, 0), 0.0f);
    // The first row is centred 31.5 from the middle, right at the circle's rim, so this pixel is
    // covered in part.
    float edge = alphaAt(*circle, 32, 0);
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f) << "anti-aliased";

    auto ring = Sprites::Ring(64, 8);
    // Row 4 is centred 27.5 from the middle, inside the 8 wide band; the middle itself lies in the
    // hole.
    EXPECT_EQ(alphaAt(*ring, 32, 32), 0.0f);
    EXPECT_EQ(alphaAt(*ring, 32, 4), 1.0f);

    auto rounded = Sprites::RoundedRectangle(100, 40, 12);
    EXPECT_EQ(alphaAt(*rounded, 0, 0), 0.0f) << "corners are cut";
    EXPECT_EQ(alphaAt(*rounded, 50, 1), 1.0f);
    EXPECT_EQ(alphaAt(*rounded, 1, 20), 1.0f);

    auto bar = Sprites::Bar(200, 30);
    EXPECT_EQ(alphaAt(*bar, 100, 15), 1.0f);
    EXPECT_EQ(alphaAt(*bar, 0, 29), 0.0f) << "round ends";
}

TEST_F(ImageTest, a_sliced_image_keeps_its_border_and_stretches_the_rest) {
    // 16 x 16 texels with borders left 2, bottom 4, right 6, top 4.
    image->SetSprite(
        std::make_shared<const Sprite>("Bordered", Texture2D(16, 16), SpriteBorder{2, 4, 6, 4}));
    image->SetType(Image::Type::Sliced);
    const Color c{0, 1, 0, 1};
    image->SetColor(c);
    struct Case {
        Vector2 size;
        std::vector<ImageQuad> quads;
    };
    // Of 16 texels the borders take 2/16, 4/16 and 6/16 in uv. At 200 x 100 they keep their size
    // and leave 192 x 92 in the middle; the quads run left to right, bottom row first. At 4 x 4
    // the borders want 8 each way, so 2 and 6 become 1 and 3 while their uv stays whole. A width
    // of zero gives no quads.
    const Case cases[] = {
        {{200, 100},
         {
             {{-100, -50, 2, 4}, {0, 0, 0.125f, 0.25f}, c},
             {{-98, -50, 192, 4}, {0.125f, 0, 0.5f, 0.25f}, c},
             {{94, -50, 6, 4}, {0.625f, 0, 0.375f, 0.25f}, c},
             {{-100, -46, 2, 92}, {0, 0.25f, 0.125f, 0.5f}, c},
             {{-98, -46, 192, 92}, {0.125f, 0.25f, 0.5f, 0.5f}, c},
             {{94, -46, 6, 92}, {0.625f, 0.25f, 0.375f, 0.5f}, c},
             {{-100, 46, 2, 4}, {0, 0.75f, 0.125f, 0.25f}, c},
             {{-98, 46, 192, 4}, {0.125f, 0.75f, 0.5f, 0.25f}, c},
             {{94, 46, 6, 4}, {0.625f, 0.75f, 0.375f, 0.25f}, c},
         }},
        // Half the room the borders want: they shrink to half, and the middles vanish.
        {{4, 4},
         {
             {{-2, -2, 1, 2}, {0, 0, 0.125f, 0.25f}, c},
             {{-1, -2, 3, 2}, {0.625f, 0, 0.375f, 0.25f}, c},
             {{-2, 0, 1, 2}, {0, 0.75f, 0.125f, 0.25f}, c},
             {{-1, 0, 3, 2}, {0.625f, 0.75f, 0.375f, 0.25f}, c},
         }},
        {{0, 10}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.size.x << " x " << test.size.y);
        rect->SetSizeDelta(test.size);
        const ImageQuads quads = image->GetQuads();
        // Stops on a wrong count, because the loop below indexes the expected list by it.
        ASSERT_EQ(quads.count, static_cast<int>(test.quads.size()));
        for (int i = 0; i < quads.count; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(quads.quads[i].rect, test.quads[i].rect);
            EXPECT_EQ(quads.quads[i].uv, test.quads[i].uv);
            EXPECT_EQ(quads.quads[i].color, c);
        }
    }

    // Without a border a sliced image is one stretched quad, as a simple one.
    rect->SetSizeDelta({200, 100});
    image->SetSprite(Sprites::Circle(16));
    const ImageQuads plain = image->GetQuads();
    ASSERT_EQ(plain.count, 1);
    EXPECT_EQ(plain.quads[0].rect, Rect(-100, -50, 200, 100));
    EXPECT_EQ(plain.quads[0].uv, Rect(0, 0, 1, 1));
}

TEST_F(ImageTest, a_rounded_plate_has_the_corners_of_the_full_size_rectangle) {
    struct Case {
        float radius;
        int corner;  // pixels, and the border on every side
    };
    // The corner is the radius rounded up to whole pixels: 7.5 gives 8, and a plate of 18.
    for (const Case c : {Case{12.0f, 12}, Case{7.5f, 8}}) {
        SCOPED_TRACE(c.radius);
        auto plate = Sprites::RoundedPlate(c.radius);
        auto full = Sprites::RoundedRectangle(100, 60, c.radius);
        const int size = 2 * c.corner + 2;
        ASSERT_EQ(plate->rect(), Rect(0, 0, size, size));
        const auto border = static_cast<float>(c.corner);
        EXPECT_EQ(plate->border(), (SpriteBorder{border, border, border, border}));
        // The four corners, texel for texel, and the two middle rows and columns as the
        // rectangle's straight sides.
        for (int x = 0; x < size; ++x) {
            for (int y = 0; y < size; ++y) {
                // Maps the two halves of the plate onto opposite ends of the 100 x 60 rectangle.
                // With radius 12 the plate is 26 wide: columns 0 to 12 stay, and 13 to 25 become
                // 87 to 99.
                const int fx = x < size / 2 ? x : x + 100 - size;
                const int fy = y < size / 2 ? y : y + 60 - size;
                ASSERT_EQ(plate->texture().GetPixel(x, y), full->texture().GetPixel(fx, fy))
                    << x << ", " << y;
            }
        }
        EXPECT_EQ(plate->texture().GetPixel(0, 0).a, 0.0f);
        EXPECT_EQ(plate->texture().GetPixel(c.corner, c.corner).a, 1.0f);
    }
}
