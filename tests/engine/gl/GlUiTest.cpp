#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// GLEW's declarations first; GLFW adds only the window calls.
#include "engine/render/gl/GlApi.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Engine.h"
#include "engine/render/gl/UiRenderer.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

// A tenth of the reference resolution: one screen pixel is ten canvas units.
constexpr int kWidth = 108;
constexpr int kHeight = 192;

struct Pixel {
    int r, g, b;
};

// A hidden window drawing into an offscreen framebuffer, shared by the suite; without a display
// every test skips.
class UiContext {
public:
    static UiContext* Get() {
        static UiContext context;
        return context.ready_ ? &context : nullptr;
    }

    void MakeCurrent() const { glfwMakeContextCurrent(window_); }

    // Cleared to mid grey, so that both darker and lighter drawing shows.
    void Clear() const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    Pixel At(int x, int y) const {
        std::uint8_t rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

private:
    UiContext() {
        if (!glfwInit()) {
            return;
        }
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        window_ = glfwCreateWindow(kWidth, kHeight, "ui test", nullptr, nullptr);
        if (!window_) {
            return;
        }
        glfwMakeContextCurrent(window_);
        std::string error;
        if (!Gl::LoadFunctions(&error)) {
            return;
        }
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        GLuint colour = 0;
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    GLFWwindow* window_ = nullptr;
    GLuint framebuffer_ = 0;
    bool ready_ = false;
};

struct GlUiTest : testing::Test {
    // Other suites in this program keep contexts of their own: each test hands back the one
    // that was current before it.
    void SetUp() override {
        previous = glfwGetCurrentContext();
        context = UiContext::Get();
        if (!context) {
            GTEST_SKIP() << "no OpenGL 3.3 context (run under xvfb-run)";
        }
        context->MakeCurrent();
        Screen::SetResolution(kWidth, kHeight);
        canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        std::string error;
        ASSERT_TRUE(renderer->Init(&error)) << error;
    }
    void TearDown() override {
        renderer.reset();
        glfwMakeContextCurrent(previous);
        Screen::SetResolution(1080, 1920);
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
        context->Clear();
        Gl::FrameStats stats;
        renderer->Render(world, kWidth, kHeight, stats);
        return stats;
    }

    GLFWwindow* previous = nullptr;
    UiContext* context = nullptr;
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
