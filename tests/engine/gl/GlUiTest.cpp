#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/UI.h"
#include "tests/engine/gl/OffscreenGl.h"

using namespace Engine;

namespace {

// A tenth of the reference resolution: one screen pixel is ten canvas units.
constexpr int kWidth = 108;
constexpr int kHeight = 192;

using GlTest::Pixel;

struct GlUiTest : GlTest::OffscreenGlTest {
    GlUiTest() : OffscreenGlTest(kWidth, kHeight, "ui test") {}
    void SetUpWithContext() override {
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        std::string error;
        ASSERT_TRUE(renderer->Init(&error)) << error;
    }
    GameObject* MakeUi(Vector2 size, Vector2 position) {
        GameObject* object = GameObject::CreateWith<RectTransform>("Ui");
        auto* rect = static_cast<RectTransform*>(object->transform());
        rect->SetParent(canvas->transform(), false);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return object;
    }
    Gl::FrameStats Draw() {
        // Mid grey, so that both darker and lighter drawing shows.
        context->Clear(0.5f, 0.5f, 0.5f);
        Gl::FrameStats stats;
        renderer->Render(world, kWidth, kHeight, stats);
        return stats;
    }

    World world;
    GameObject* canvas = nullptr;
    std::unique_ptr<Gl::UiRenderer> renderer = std::make_unique<Gl::UiRenderer>();
};

}  // namespace

TEST_F(GlUiTest, images_draw_where_their_rectangles_are_with_their_colour_and_alpha) {
    MakeUi({540, 1920}, {-270, 0})->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    MakeUi({540, 960}, {270, -480})->AddComponent<Image>()->SetColor({0, 0, 1, 0.5f});
    Image* coin = MakeUi({400, 400}, {270, 480})->AddComponent<Image>();
    coin->SetSprite(Sprites::Circle(64));
    coin->SetColor({0, 1, 0, 1});

    Gl::FrameStats stats = Draw();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, 6);
    EXPECT_EQ(Gl::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    Pixel red = context->At(20, 100);
    EXPECT_GT(red.r, 250);
    EXPECT_LT(red.g + red.b, 5);
    Pixel blended = context->At(80, 40);  // half blue over the grey
    EXPECT_NEAR(blended.r, 64, 3);
    EXPECT_NEAR(blended.b, 191, 3);
    Pixel disc = context->At(81, 144);  // the circle's middle
    EXPECT_GT(disc.g, 250);
    EXPECT_LT(disc.r, 5);
    Pixel corner = context->At(62, 126);  // inside the square, outside the circle
    EXPECT_NEAR(corner.g, 128, 3);
    EXPECT_NEAR(corner.r, 128, 3);
}

TEST_F(GlUiTest, a_frame_with_more_quads_than_one_draw_takes_is_drawn_whole) {
    for (int i = 0; i < Gl::UiRenderer::kQuadsPerDraw; ++i) {
        MakeUi({10, 10}, {-400, 0})->AddComponent<Image>();
    }
    MakeUi({540, 960}, {270, -480})->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    Gl::FrameStats stats = Draw();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 2 * (Gl::UiRenderer::kQuadsPerDraw + 1));
    EXPECT_EQ(Gl::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    Pixel last = context->At(kWidth * 3 / 4, kHeight / 4);
    EXPECT_GT(last.r, 250);
    EXPECT_LT(last.g + last.b, 5);
}

TEST_F(GlUiTest, texts_draw_their_letters_outlined_and_fade_with_their_alpha) {
    Text* text = MakeUi({1080, 800}, {0, 0})->AddComponent<Text>();
    text->SetFont(Font::Bold());
    text->SetFontSize(600);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("I");
    Draw();
    // The stem of the I is white in the middle, ringed by a dark outline, over the grey.
    const int row = kHeight / 2;
    int stemLeft = -1;
    int darkest = 255;
    for (int x = 0; x < kWidth; ++x) {
        Pixel p = context->At(x, row);
        darkest = std::min(darkest, p.r);
        if (stemLeft < 0 && p.r > 240) {
            stemLeft = x;
        }
    }
    ASSERT_GT(stemLeft, 0);
    EXPECT_LT(darkest, 80);
    EXPECT_GT(context->At(kWidth / 2, row).r, 240);
    EXPECT_NEAR(context->At(2, row).r, 128, 3);  // far from the letter: untouched

    text->SetColor({1, 1, 1, 0});
    EXPECT_EQ(Draw().drawCalls, 0);
    EXPECT_NEAR(context->At(kWidth / 2, row).r, 128, 3);
}

TEST_F(GlUiTest, a_sprite_that_makes_the_atlas_grow_draws_whole) {
    MakeUi({540, 540}, {0, 400})->AddComponent<Image>()->SetSprite(Sprites::Circle(64));
    Draw();
    // Wider than the atlas so far: the texture is made again, larger, with the disc copied over.
    Image* wide = MakeUi({1080, 200}, {0, -600})->AddComponent<Image>();
    wide->SetSprite(Sprites::RoundedRectangle(1500, 40, 4.0f));
    wide->SetColor({1, 1, 0, 1});
    Draw();
    EXPECT_EQ(Gl::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    Pixel bar = context->At(kWidth / 2, kHeight / 2 - 60);
    EXPECT_GT(bar.r + bar.g, 500);
    EXPECT_LT(bar.b, 5);
    Pixel disc = context->At(kWidth / 2, kHeight / 2 + 40);
    EXPECT_GT(disc.r + disc.g + disc.b, 760);
}

TEST_F(GlUiTest, a_sliced_plate_looks_like_the_full_size_rounded_rectangle) {
    // 80 x 50 pixels with corners of 20, once from the whole picture and once sliced from a
    // plate of 402 x 402 texels; both sit on whole pixels, 80 pixels apart.
    Image* full = MakeUi({800, 500}, {0, 400})->AddComponent<Image>();
    full->SetSprite(Sprites::RoundedRectangle(800, 500, 200.0f));
    Image* sliced = MakeUi({800, 500}, {0, -400})->AddComponent<Image>();
    sliced->SetSprite(Sprites::RoundedPlate(200.0f));
    sliced->SetType(Image::Type::Sliced);
    for (Image* image : {full, sliced}) {
        image->SetColor({0, 1, 0, 1});
    }
    Draw();
    EXPECT_EQ(Gl::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    const int left = 13, right = 95, bottom = 30, top = 82;  // the sliced plate and a margin
    int worst = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) {
            const Pixel a = context->At(x, y + 80);
            const Pixel b = context->At(x, y);
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    }
    EXPECT_LE(worst, 3);
    // And it is a plate: the corner outside the arc shows the grey, the middle and the middle
    // of an edge are green.
    EXPECT_NEAR(context->At(15, 32).g, 128, 3);
    EXPECT_GT(context->At(54, 56).g, 250);
    EXPECT_GT(context->At(54, 32).g, 250);
    EXPECT_GT(context->At(15, 56).g, 250);
}
