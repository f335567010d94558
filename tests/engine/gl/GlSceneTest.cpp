#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Render.h"
#include "engine/render/gl/SceneRenderer.h"
#include "tests/engine/gl/OffscreenGl.h"

using namespace Engine;

namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 160;

using GlTest::Pixel;

// A box wound like the game's models: each face clockwise seen from outside.
std::shared_ptr<Mesh> Box(Vector3 size, Color color) {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    const Vector3 faces[6][3] = {
        {Vector3::right(), Vector3::forward(), Vector3::up()},
        {Vector3::left(), Vector3::back(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::forward()},
        {Vector3::down(), Vector3::right(), Vector3::back()},
        {Vector3::forward(), Vector3::left(), Vector3::up()},
        {Vector3::back(), Vector3::right(), Vector3::up()},
    };
    const Vector3 h = size * 0.5f;
    for (const auto& f : faces) {
        const Vector3 n = Vector3::Scale(f[0], h);
        const Vector3 u = Vector3::Scale(f[1], h);
        const Vector3 v = Vector3::Scale(f[2], h);
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {n - u - v, n - u + v, n + u + v, n + u - v});
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        for (int i = 0; i < 4; ++i) {
            normals.push_back(f[0]);
        }
        triangles.insert(triangles.end(),
                         {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    auto mesh = std::make_shared<Mesh>("box");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::vector<Color>(24, color));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

class GlSceneTest : public GlTest::OffscreenGlTest {
protected:
    // A framebuffer of a portrait phone's shape.
    GlSceneTest() : OffscreenGlTest(kWidth, kHeight, "gl test") {}
    void SetUpWithContext() override {
        std::string error;
        ASSERT_TRUE(renderer.Init(&error)) << error;
        GameObject* eye = GameObject::Create("camera");
        eye->transform()->SetPosition({0, 1, -5});
        camera = eye->AddComponent<Camera>();
        camera->fieldOfView = 50.0f;
        camera->backgroundColor = Color{0.2f, 0.3f, 0.6f, 1.0f};
        // The light travels away from the camera and down: faces towards the camera are lit.
        sun = GameObject::Create("sun")->AddComponent<Light>();
        sun->transform()->SetRotation(
            Quaternion::LookRotation(Vector3{0.0f, -0.5f, 1.0f}.normalized(), Vector3::up()));
    }

    GameObject* AddModel(Vector3 position, std::shared_ptr<Mesh> mesh,
                         std::shared_ptr<Material> material = std::make_shared<Material>()) {
        GameObject* object = GameObject::Create("model");
        object->transform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        return object;
    }

    Gl::FrameStats Draw() {
        Gl::FrameStats stats;
        renderer.Render(world, kWidth, kHeight, stats);
        EXPECT_EQ(Gl::TakeError(), static_cast<GLenum>(GL_NO_ERROR));
        return stats;
    }

    World world;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    Gl::SceneRenderer renderer;
};

}  // namespace

TEST_F(GlSceneTest, the_sky_is_a_gradient_from_the_background_colour_up) {
    const Gl::FrameStats stats = Draw();
    EXPECT_EQ(stats.drawCalls, 1);
    const Pixel bottom = context->At(kWidth / 2, 1);
    const Pixel top = context->At(kWidth / 2, kHeight - 2);
    EXPECT_NEAR(bottom.b, 153, 4);
    EXPECT_NEAR(bottom.r, 51, 4);
    EXPECT_GT(top.Brightness(), bottom.Brightness() + 60);
}

// The colour is the vertex colour times the material's, on the outside of the box however its
// transform turns it; a mirroring scale too.
TEST_F(GlSceneTest, a_box_facing_the_light_shows_its_own_colour) {
    const Color orange{0.9f, 0.3f, 0.2f, 1.0f};
    const struct {
        const char* name;
        Color vertices;
        Color material;
        Vector3 scale;
    } cases[] = {
        {"vertex colour", orange, Color::white(), Vector3::one()},
        {"material colour", Color::white(), orange, Vector3::one()},
        {"both", Color{1.0f, 0.6f, 0.4f, 1.0f}, Color{0.9f, 0.5f, 0.5f, 1.0f}, Vector3::one()},
        {"mirrored", orange, Color::white(), Vector3{-1, 1, 1}},
        {"upside down", orange, Color::white(), Vector3{1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto material = std::make_shared<Material>();
        material->SetColor(c.material);
        GameObject* box = AddModel({0, 1, 0}, Box({1.5f, 1.5f, 1.5f}, c.vertices), material);
        box->transform()->SetLocalScale(c.scale);
        const Gl::FrameStats stats = Draw();
        EXPECT_EQ(stats.drawCalls, 2);
        EXPECT_EQ(stats.triangles, 1 + 12);
        const Pixel front = context->At(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(front.r, 230, 30);
        EXPECT_NEAR(front.g, 77, 20);
        EXPECT_NEAR(front.b, 51, 20);
        box->SetActive(false);
    }
}

TEST_F(GlSceneTest, faces_turned_away_from_the_light_are_darker_but_not_black) {
    // The camera looks from above and the right; the light comes from the camera's side.
    camera->transform()->SetPosition({4, 4, -4});
    camera->transform()->LookAt({0, 0.5f, 0});
    sun->transform()->SetRotation(
        Quaternion::LookRotation(Vector3{-1.0f, -0.3f, 0.0f}.normalized(), Vector3::up()));
    AddModel({0, 0.5f, 0}, Box({1.6f, 1.0f, 1.6f}, Color{0.8f, 0.8f, 0.8f, 1.0f}));
    Draw();
    // Left of the middle is the -Z face, away from the light; right of it the lit +X face.
    const Pixel away = context->At(kWidth / 2 - 12, kHeight / 2 - 8);
    const Pixel lit = context->At(kWidth / 2 + 12, kHeight / 2 - 8);
    EXPECT_GT(lit.Brightness(), away.Brightness() + 60);
    EXPECT_GT(away.Brightness(), 200);
}

TEST_F(GlSceneTest, from_inside_a_box_its_back_faces_are_culled) {
    AddModel({0, 1, -5}, Box({2, 2, 2}, Color{1.0f, 1.0f, 0.0f, 1.0f}));
    Draw();
    const Pixel middle = context->At(kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.b, middle.r);
}

TEST_F(GlSceneTest, a_textured_material_uploads_its_texture_once_and_again_when_it_changes) {
    auto texture = std::make_shared<Texture>("stripes", 1, 2);
    texture->SetPixel(0, 0, Color::white());
    texture->SetPixel(0, 1, Color::black());
    auto material = std::make_shared<Material>();
    material->SetTexture(Material::kMainTex, texture);
    AddModel({0, 1, 0}, Box({1.5f, 1.5f, 1.5f}, Color::white()), material);
    Draw();
    Draw();
    EXPECT_EQ(renderer.textures().uploads(), 1);
    texture->Fill(Color::green());
    Draw();
    EXPECT_EQ(renderer.textures().uploads(), 2);
    const Pixel front = context->At(kWidth / 2, kHeight / 2);
    EXPECT_GT(front.g, front.r + 100);
}

TEST_F(GlSceneTest, the_texture_offset_scrolls_the_surface) {
    auto texture = std::make_shared<Texture>("halves", 1, 2);
    texture->SetPixel(0, 0, Color::white());
    texture->SetPixel(0, 1, Color::black());
    auto material = std::make_shared<Material>();
    material->SetTexture(Material::kMainTex, texture);
    AddModel({0, 1, 0}, Box({1.5f, 1.5f, 1.5f}, Color::white()), material);
    const int x = kWidth / 2;
    const int y = kHeight / 2 + 6;  // in the upper half of the front face
    Draw();
    const int before = context->At(x, y).Brightness();
    // Half a repeat, plus whole repeats that must not matter.
    material->SetTextureOffset(Material::kMainTex, {0.0f, 1000.5f});
    Draw();
    const int after = context->At(x, y).Brightness();
    EXPECT_GT(std::abs(after - before), 200);
}

// Drawn nearest first, a frame may go from an untextured mesh to a textured one and back:
// each keeps its own look whichever program drew the one before it.
TEST_F(GlSceneTest, textured_and_untextured_meshes_in_turn_each_keep_their_look) {
    auto black = std::make_shared<Texture>("black", 1, 1);
    black->Fill(Color::black());
    auto textured = std::make_shared<Material>();
    textured->SetTexture(Material::kMainTex, black);
    // One above the other, each farther than the one below it.
    AddModel({0, 0, 0}, Box({0.6f, 0.6f, 0.6f}, Color::red()));
    AddModel({0, 1, 1}, Box({0.6f, 0.6f, 0.6f}, Color::white()), textured);
    AddModel({0, 2, 2}, Box({0.6f, 0.6f, 0.6f}, Color::green()));
    EXPECT_EQ(Draw().drawCalls, 1 + 3);
    const Pixel nearest = context->At(kWidth / 2, 44);
    const Pixel middle = context->At(kWidth / 2, kHeight / 2);
    const Pixel farthest = context->At(kWidth / 2, 106);
    EXPECT_GT(nearest.r, 180);
    EXPECT_LT(nearest.g, 60);
    EXPECT_LT(middle.Brightness(), 60);
    EXPECT_GT(farthest.g, 180);
    EXPECT_LT(farthest.r, 60);
}

TEST_F(GlSceneTest, a_blob_shadow_darkens_the_floor_under_an_object) {
    AddModel({0, -0.05f, 0}, Box({14, 0.1f, 10}, Color{0.9f, 0.85f, 0.8f, 1.0f}));
    // Floating, so that the camera sees the floor right under it.
    AddModel({0, 0.9f, 0}, Box({0.6f, 0.6f, 0.6f}, Color::red()));
    camera->transform()->SetPosition({0, 3, -3});
    camera->transform()->LookAt({0, 0, 0});
    const Gl::FrameStats stats = Draw();
    // The sky, the floor, the box, the shadow.
    EXPECT_EQ(stats.drawCalls, 4);
    ASSERT_EQ(renderer.frame().shadows().size(), 1u);
    const Pixel under = context->At(kWidth / 2, kHeight / 2);
    const Pixel beside = context->At(kWidth - 3, kHeight / 2);
    EXPECT_LT(under.Brightness() + 100, beside.Brightness());
}

TEST_F(GlSceneTest, particles_blend_over_the_scene_as_soft_discs) {
    auto* particles = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.startSize = 1.0f;
    particles->main.startSpeed = 0.0f;
    particles->main.startColor = Color{1.0f, 1.0f, 0.0f, 1.0f};
    particles->shape.enabled = false;
    particles->transform()->SetPosition({0, 1, 0});
    particles->Emit(1);
    const Gl::FrameStats stats = Draw();
    EXPECT_EQ(stats.drawCalls, 2);
    const Pixel centre = context->At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 80);
    // The disc's edge lets the sky through.
    const Pixel edge = context->At(kWidth / 2, kHeight / 2 + 12);
    EXPECT_GT(edge.b, centre.b + 40);
}

// What does not change stays on the GPU: a level's meshes are written on the first frame and
// then only drawn while their objects move, until one of them is edited.
TEST_F(GlSceneTest, a_level_sized_scene_is_written_once_and_then_only_drawn) {
    auto belt = std::make_shared<Texture>("belt", 4, 16);
    belt->Fill(Color::white());
    std::vector<GameObject*> boxes;
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 60; ++i) {
        auto material = std::make_shared<Material>();
        if (i % 10 == 0) {
            material->SetTexture(Material::kMainTex, belt);
        }
        material->SetColor(Color{0.1f * (i % 10), 0.5f, 0.5f, 1.0f});
        meshes.push_back(Box({0.4f, 0.4f, 0.4f}, Color::white()));
        boxes.push_back(AddModel({(i % 8) * 0.5f - 1.75f, 0.3f, (i / 8) * 0.6f + 2.0f},
                                 meshes.back(), material));
    }
    const Gl::FrameStats first = Draw();
    // The sky, then one call per mesh; no floor, so no shadows.
    EXPECT_EQ(first.drawCalls, 1 + 60);
    EXPECT_EQ(first.triangles, 1 + 60 * 12);
    EXPECT_EQ(renderer.meshes().uploads(), 60);
    EXPECT_GT(first.bufferBytes, 0u);
    for (int frame = 1; frame <= 10; ++frame) {
        for (GameObject* box : boxes) {
            box->transform()->Translate({0.0f, 0.0f, 0.01f});
        }
        boxes[frame]->transform()->SetRotation(Quaternion::Euler({0.0f, 9.0f * frame, 0.0f}));
        EXPECT_EQ(Draw().bufferBytes, 0u) << "frame " << frame;
    }
    EXPECT_EQ(renderer.meshes().uploads(), 60);

    meshes[7]->SetColors(std::vector<Color>(24, Color::green()));
    EXPECT_GT(Draw().bufferBytes, 0u);
    EXPECT_EQ(renderer.meshes().uploads(), 61);
    EXPECT_EQ(renderer.meshes().size(), 60);
}

// A blend-shape mesh is written whole once; after that a change of its blend writes its
// positions and normals, and nothing is written while the blend holds still.
TEST_F(GlSceneTest, a_blend_shape_renderer_writes_its_vertices_only_when_its_blend_changes) {
    auto mesh = Box({1.0f, 1.0f, 1.0f}, Color{0.9f, 0.3f, 0.2f, 1.0f});
    mesh->AddBlendShape("fat", std::vector<Vector3>(24, Vector3{0.0f, 0.6f, 0.0f}));
    GameObject* object = GameObject::Create("blob");
    object->transform()->SetPosition({0, 0.2f, 0});
    auto* blob = object->AddComponent<SkinnedMeshRenderer>();
    blob->SetSharedMesh(mesh);
    blob->SetSharedMaterial(std::make_shared<Material>());
    Draw();
    const int x = kWidth / 2;
    const int y = kHeight / 2 + 6;
    EXPECT_GT(context->At(x, y).b, context->At(x, y).r);
    EXPECT_EQ(Draw().bufferBytes, 0u);

    blob->SetBlendShapeWeight(0, 100.0f);
    // Positions and normals, the normals as the mesh has them.
    EXPECT_EQ(Draw().bufferBytes, 24 * 2 * sizeof(Vector3));
    // Grown upwards over the sky.
    EXPECT_GT(context->At(x, y).r, context->At(x, y).b);
    EXPECT_EQ(Draw().bufferBytes, 0u);
    EXPECT_EQ(renderer.meshes().uploads(), 1);
}
