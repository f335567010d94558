#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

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
    float edge = alphaAt(*circle, 32, 0);
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f) << "anti-aliased";

    auto ring = Sprites::Ring(64, 8);
    EXPECT_EQ(alphaAt(*ring, 32, 32), 0.0f);
    EXPECT_EQ(alphaAt(*ring, 32, 4), 1.0f);

    auto rounded = Sprites::RoundedRectangle(100, 40, 12);
    EXPECT_EQ(alphaAt(*rounded, 0, 0), 0.0f) << "corners are cut";
    EXPECT_EQ(alphaAt(*rounded, 50, 1), 1.0f);
    EXPECT_EQ(alphaAt(*rounded, 1, 20), 1.0f);

    auto gear = Sprites::Gear(64);
    EXPECT_EQ(alphaAt(*gear, 32, 32), 0.0f) << "the axle hole";

    auto coin = Sprites::Coin(64);
    Color face = coin->texture().GetPixel(32, 40);
    EXPECT_EQ(face.a, 1.0f);
    EXPECT_GT(face.r, face.b + 0.5f) << "gold, not a white shape";

    for (const auto& icon : {Sprites::Finger(96), Sprites::Vibration(96), Sprites::Bar(200, 30)}) {
        SCOPED_TRACE(icon->name());
        int opaque = 0;
        for (std::size_t i = 3; i < icon->texture().pixels.size(); i += 4) {
            opaque += icon->texture().pixels[i] == 255;
        }
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(icon->texture().GetPixel(0, icon->rect().height - 1).a, 0.0f);
    }
}
