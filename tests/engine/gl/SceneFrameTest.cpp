/*
 * Checks what is collected from a world for one frame: the camera's matrix, the light, the mesh
 * draws and the particle quads. The fixture supplies a world with a camera; a test adds objects,
 * calls Gather with a screen size, and reads the result from the frame. Changes to the scene show
 * only after another Gather, so tests that alter something gather again before looking. Gather
 * returns false when there is nothing to draw with, and its result is asserted before the contents
 * are read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Render.h"
#include "engine/render/gl/SceneFrame.h"

using namespace Engine;
using Engine::Gl::SceneFrame;

namespace {

// A unit square with one corner at the origin, not centred on it: a model placed at x has its box
// centre at x + 0.5.
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>("quad");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// The camera stands at (0, 1, -5) unturned and so looks along +Z, towards models placed near the
// origin.
struct SceneFrameTest : testing::Test {
    SceneFrameTest() {
        GameObject* eye = GameObject::Create("camera");
        eye->transform()->SetPosition({0, 1, -5});
        camera = eye->AddComponent<Camera>();
    }

    // The models share one mesh, but each gets a material of its own, so tinting one leaves the
    // others alone. The returned renderer also leads to the object and its transform.
    MeshRenderer* AddModel(const char* name, Vector3 position) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::make_shared<Material>());
        return renderer;
    }

    // Declared first, so that it exists before the constructor body creates the camera object, and
    // is destroyed after the other members.
    World world;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> mesh = Quad();
    SceneFrame frame;
};

}  // namespace

TEST_F(SceneFrameTest, only_active_enabled_renderers_are_drawn) {
    AddModel("shown", {0, 0, 0});
    AddModel("hidden", {2, 0, 0})->gameObject()->SetActive(false);
    AddModel("disabled", {4, 0, 0})->SetEnabled(false);
    GameObject* parent = GameObject::Create("parent");
    AddModel("child", {6, 0, 0})->transform()->SetParent(parent->transform());
    // The child and its renderer stay switched on themselves; only the parent is off, and that has
    // to be enough to hide it.
    parent->SetActive(false);

    ASSERT_TRUE(frame.Gather(world, 540, 960));
    EXPECT_EQ(frame.meshes().triangleCount(), 2);
    // Two triangles are one quad, and the centre tells which: 0.5 is the model at the origin,
    // where the others would give 2.5, 4.5 or 6.5.
    EXPECT_NEAR(frame.meshes().bounds()[0].center.x, 0.5f, 1e-5f);
}

TEST_F(SceneFrameTest, without_an_active_camera_nothing_is_drawn) {
    AddModel("shown", {0, 0, 0});
    camera->SetEnabled(false);
    EXPECT_FALSE(frame.Gather(world, 540, 960));
    camera->SetEnabled(true);
    // A screen without a size has no aspect ratio to build a projection from. The call after it
    // shows that neither refusal leaves the frame unusable.
    EXPECT_FALSE(frame.Gather(world, 0, 0));
    EXPECT_TRUE(frame.Gather(world, 540, 960));
}

TEST_F(SceneFrameTest, the_view_projection_puts_what_the_camera_looks_at_in_the_middle) {
    ASSERT_TRUE(frame.Gather(world, 540, 960));
    // A point at the camera's own height, ten units ahead. It must land at the centre of the
    // screen, with a depth inside the -1 to 1 range of GL.
    const Vector3 ahead = frame.viewProjection().MultiplyPoint({0, 1, 5});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    // Portrait: one unit sideways moves further across the screen than one unit up.
    const Vector3 right = frame.viewProjection().MultiplyPoint({1, 1, 5});
    const Vector3 up = frame.viewProjection().MultiplyPoint({0, 2, 5});
    // Both points are one unit off the axis at the same depth, so distance cancels out and the
    // ratio is height over width, about 1.78.
    EXPECT_NEAR(right.x / up.y, 960.0f / 540.0f, 1e-3f);
}

TEST_F(SceneFrameTest, the_first_active_light_gives_the_direction_and_colour) {
    ASSERT_TRUE(frame.Gather(world, 540, 960));
    // There is no light in the world yet, but the direction must still have unit length.
    EXPECT_NEAR(frame.lightDirection().magnitude(), 1.0f, 1e-5f);

    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetEulerAngles({90, 0, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = Color{1.0f, 0.5f, 0.5f, 1.0f};
    light->intensity = 0.8f;
    ASSERT_TRUE(frame.Gather(world, 540, 960));
    // Pitching by 90 degrees turns the forward axis +Z to -Y, straight down.
    EXPECT_NEAR(frame.lightDirection().y, -1.0f, 1e-5f);
    // The colour arrives already multiplied by the intensity: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(frame.lightColor().g, 0.4f, 1e-5f);
}

TEST_F(SceneFrameTest, a_blend_shape_mesh_draws_its_blended_vertices) {
    auto shaped = Quad();
    // One offset per vertex, each a full unit up. Weights are percentages, so 50 lifts the quad by
    // 0.5.
    shaped->AddBlendShape("up", {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    auto* renderer = GameObject::Create("blob")->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(shaped);
    renderer->SetBlendShapeWeight(0, 50.0f);

    ASSERT_TRUE(frame.Gather(world, 540, 960));
    EXPECT_NEAR(frame.meshes().bounds()[0].min().y, 0.5f, 1e-5f);
    renderer->SetBlendShapeWeight(0, 100.0f);
    // Neither the transform nor the shared mesh has changed since the last frame, only the weight;
    // the box must still follow, from 0.5 to 1.
    ASSERT_TRUE(frame.Gather(world, 540, 960));
    EXPECT_NEAR(frame.meshes().bounds()[0].min().y, 1.0f, 1e-5f);
}

TEST_F(SceneFrameTest, the_material_colour_and_its_queasy_blend_tint_the_mesh) {
    Material* material = AddModel("shown", {0, 0, 0})->material();
    material->SetColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    ASSERT_TRUE(frame.Gather(world, 540, 960));
    // Copied by value, because the next Gather fills the draws anew.
    const Color calm = frame.meshes().draws()[0].item->tint;
    EXPECT_FLOAT_EQ(calm.g, 0.5f);

    material->SetFloat(Shader::PropertyToID("_Texture2Impact"), 1.0f);
    ASSERT_TRUE(frame.Gather(world, 540, 960));
    const Color queasy = frame.meshes().draws()[0].item->tint;
    EXPECT_LT(queasy.r, calm.r);
    EXPECT_LT(queasy.b, calm.b);
    // The blend darkens red and blue, and green must not end up below red. The exact shade is left
    // open, so it can be tuned without touching this test.
    EXPECT_GE(queasy.g, queasy.r);
}

TEST_F(SceneFrameTest, particles_of_active_systems_follow_the_shadows) {
    AddModel("floor", {0, 0, 0})->transform()->SetLocalScale({10, 1, 10});
    auto* particles = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    // Without this the system could start by itself and add particles to the three emitted by
    // hand.
    particles->main.playOnAwake = false;
    particles->Emit(3);
    ASSERT_TRUE(frame.Gather(world, 540, 960));
    // The quad count includes the shadows, so they are added to the expected number instead of
    // assuming how many the floor has.
    EXPECT_EQ(frame.sprites().quadCount(), 3 + frame.sprites().shadowCount());
    particles->gameObject()->SetActive(false);
    ASSERT_TRUE(frame.Gather(world, 540, 960));
    // With the system's object inactive its three quads are gone, and the shadows alone make up
    // the count.
    EXPECT_EQ(frame.sprites().quadCount(), frame.sprites().shadowCount());
}
