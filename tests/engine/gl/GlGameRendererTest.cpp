#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Render.h"
#include "engine/render/gl/GameRenderer.h"
#include "engine/render/gl/SceneTarget.h"
#include "engine/ui/UI.h"
#include "tests/engine/gl/OffscreenGl.h"

using namespace Engine;

namespace {

constexpr int kWidth = 108;
constexpr int kHeight = 192;

using GlTest::Pixel;

// A sky, a red square facing the camera in the middle, and over it a white bar of the UI
// whose lower edge falls between two rows of screen pixels.
struct GlGameRendererTest : GlTest::OffscreenGlTest {
    GlGameRendererTest() : OffscreenGlTest(kWidth, kHeight, "game renderer test") {}
    void SetUpWithContext() override {
        std::string error;
        ASSERT_TRUE(renderer->Init(&error)) << error;
        renderer->SetOutput(context->framebuffer());

        GameObject* eye = GameObject::Create("camera");
        eye->transform()->SetPosition({0, 0, -5});
        eye->AddComponent<Camera>()->backgroundColor = Color{0.2f, 0.3f, 0.6f, 1.0f};
        GameObject::Create("sun")->AddComponent<Light>()->transform()->SetRotation(
            Quaternion::LookRotation(Vector3::forward(), Vector3::up()));
        GameObject* square = GameObject::Create("square");
        square->AddComponent<MeshFilter>()->SetSharedMesh(Quad(Color{0.9f, 0.1f, 0.1f, 1.0f}));
        square->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());

        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* bar = GameObject::CreateWith<RectTransform>("Bar");
        auto* rect = static_cast<RectTransform*>(bar->transform());
        rect->SetParent(canvas->transform(), false);
        // A tenth of the reference resolution: ten canvas units a pixel; rows 172 to 191.
        rect->SetSizeDelta({1080, 200});
        rect->SetAnchoredPosition({0, 860});
        bar->AddComponent<Image>()->SetColor(Color::white());
    }

    // A square of side 2 at the origin, facing the camera (wound clockwise seen from it).
    static std::shared_ptr<Mesh> Quad(Color color) {
        auto mesh = std::make_shared<Mesh>("quad");
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        mesh->SetNormals(std::vector<Vector3>(4, Vector3::back()));
        mesh->SetColors(std::vector<Color>(4, color));
        mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        return mesh;
    }

    void Draw(float scale) {
        context->Clear(0, 0, 0);
        renderer->SetSceneScale(scale);
        renderer->Render(world, kWidth, kHeight);
        EXPECT_EQ(Gl::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    World world;
    std::unique_ptr<Gl::GameRenderer> renderer = std::make_unique<Gl::GameRenderer>();
};

}  // namespace

TEST_F(GlGameRendererTest, a_scene_drawn_smaller_fills_the_frame_and_the_ui_stays_sharp) {
    // The middle, three corners of the sky, the bar's lowest row and the row under it.
    const std::pair<int, int> points[] = {{kWidth / 2, kHeight / 2}, {2, 2},
                                          {kWidth - 3, 2},           {kWidth - 3, 150},
                                          {kWidth / 2, 172},         {kWidth / 2, 171}};
    Draw(1.0f);
    EXPECT_EQ(renderer->sceneWidth(), kWidth);
    std::vector<Pixel> full;
    for (const auto& [x, y] : points) {
        full.push_back(context->At(x, y));
    }
    ASSERT_GT(full[0].r, 150);
    ASSERT_EQ(full[4].Brightness(), 3 * 255);
    ASSERT_LT(full[5].Brightness(), 3 * 250);

    Draw(0.5f);
    EXPECT_EQ(renderer->sceneWidth(), kWidth / 2);
    EXPECT_EQ(renderer->sceneHeight(), kHeight / 2);
    for (std::size_t i = 0; i < full.size(); ++i) {
        const Pixel now = context->At(points[i].first, points[i].second);
        EXPECT_NEAR(now.r, full[i].r, 8) << "point " << i;
        EXPECT_NEAR(now.g, full[i].g, 8) << "point " << i;
        EXPECT_NEAR(now.b, full[i].b, 8) << "point " << i;
    }
}

TEST_F(GlGameRendererTest, the_scene_scale_keeps_within_its_bounds_and_a_full_scale_draws_direct) {
    renderer->SetSceneScale(0.01f);
    EXPECT_FLOAT_EQ(renderer->sceneScale(), 0.25f);
    Draw(2.0f);
    EXPECT_FLOAT_EQ(renderer->sceneScale(), 1.0f);
    EXPECT_EQ(renderer->sceneHeight(), kHeight);
    Draw(0.25f);
    EXPECT_EQ(renderer->sceneWidth(), kWidth / 4);
    Draw(1.0f);
    EXPECT_GT(context->At(kWidth / 2, kHeight / 2).r, 150);
}

// In a browser the framebuffer check waits for the GPU: asked once for the largest scene so
// far, not at every step of the render scale.
TEST_F(GlGameRendererTest, the_scene_scale_going_down_and_up_again_checks_the_target_once) {
    for (float scale : {0.75f, 0.5f, 0.25f, 0.5f, 0.75f}) {
        Draw(scale);
        EXPECT_GT(context->At(kWidth / 2, kHeight / 2).r, 150) << scale;
    }
    EXPECT_EQ(renderer->sceneTarget().checks(), 1);
    Draw(0.9f);
    EXPECT_EQ(renderer->sceneTarget().checks(), 2);
}
