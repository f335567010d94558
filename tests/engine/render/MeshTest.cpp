/*
 * Checks that a mesh keeps its lists consistent with its vertices, and that a skinned renderer
 * adds weighted shape deltas to them. Mesh and blend each carry a version: an accepted mesh edit
 * raises the mesh's at once, while the blend's moves only when vertices or normals are read after
 * a change. Tests that provoke errors silence the log's echo and count messages through a sink.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Render.h"

using namespace Engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Two vertices and two shapes: "puff" moves both vertices up and bends the normals, "lean"
// moves the second vertex sideways only.
std::shared_ptr<Mesh> PuffyMesh() {
    auto mesh = std::make_shared<Mesh>("head");
    // Vertices go first, since the lists that follow must match their count.
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}});
    mesh->SetNormals({{0, 0, 1}, {0, 0, 1}});
    mesh->AddBlendShape("puff", {{0, 2, 0}, {0, 4, 0}}, {{1, 0, 0}, {0, 1, 0}});
    // No normal deltas are given, so this shape leaves the normals alone.
    mesh->AddBlendShape("lean", {{0, 0, 0}, {10, 0, 0}});
    return mesh;
}

struct SkinnedTest : testing::Test {
    void SetUp() override {
        Log::SetEcho(false);
        renderer = GameObject::Create("head")->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(PuffyMesh());
    }
    // Echo is a static switch that outlives the fixture, so it is turned back on for later tests.
    void TearDown() override { Log::SetEcho(true); }
    World world;
    SkinnedMeshRenderer* renderer = nullptr;
};

}  // namespace

TEST(MeshTest, bounds_follow_the_vertices) {
    Mesh mesh;
    mesh.SetVertices({{-1, 0, 2}, {3, 4, -2}, {0, 1, 0}});
    // x runs from -1 to 3, so its center is 1 and its extent, half the size, is 2.
    ExpectNear(mesh.bounds().center, {1, 2, 0});
    ExpectNear(mesh.bounds().extents, {2, 2, 2});
    EXPECT_TRUE(mesh.bounds().Contains({0, 3, 1}));
    EXPECT_FALSE(mesh.bounds().Contains({0, 5, 1}));
}

TEST(MeshTest, lists_that_do_not_fit_the_vertices_are_refused_with_an_error) {
    Log::SetEcho(false);
    Log::Sink sink;
    Mesh mesh("quad");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const auto version = mesh.version();
    // With three vertices, each of these four calls breaks one rule: a single normal, an index of
    // 3, two indices that make no whole triangle, and a single delta. Each logs one error and
    // leaves the version alone.
    mesh.SetNormals({{0, 0, 1}});
    mesh.SetTriangles({0, 1, 3});
    mesh.SetTriangles({0, 1});
    EXPECT_FALSE(mesh.AddBlendShape("smile", {{0, 1, 0}}));
    EXPECT_TRUE(mesh.normals().empty());
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_EQ(mesh.blendShapeCount(), 0);
    EXPECT_EQ(mesh.version(), version);
    EXPECT_EQ(sink.Count(Log::Level::Error), 4);
    EXPECT_TRUE(sink.Contains("mesh \"quad\""));
    Log::SetEcho(true);
}

TEST(MeshTest, every_change_bumps_the_version_and_new_positions_drop_what_no_longer_fits) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    auto v = mesh.version();
    mesh.SetTriangles({0, 1, 2});
    EXPECT_GT(mesh.version(), v);
    v = mesh.version();
    mesh.SetUV({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_GT(mesh.version(), v);
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}});
    EXPECT_EQ(mesh.triangles().size(), 3u);
    // With two vertices, index 2 would point past the end and three UVs no longer match. The same
    // count above kept the triangles.
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_TRUE(mesh.uv().empty());
}

TEST_F(SkinnedTest, shapes_are_found_by_name) {
    EXPECT_EQ(renderer->blendShapeCount(), 2);
    EXPECT_EQ(renderer->GetBlendShapeIndex("lean"), 1);
    EXPECT_EQ(renderer->GetBlendShapeIndex("frown"), -1);
}

TEST_F(SkinnedTest, weights_move_vertices_and_normals_by_weight_over_100_of_each_delta) {
    struct Case {
        float puff, lean;
        Vector3 v0, v1, n0, n1;
    };
    // In the last row the second vertex gets x = 1 + 0.3 * 10 = 4 and y = 0.25 * 4 = 1. Blended
    // normals are not normalized: (1, 0, 1) stays as it is.
    const Case cases[] = {
        {0, 0, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}},
        {100, 0, {0, 2, 0}, {1, 4, 0}, {1, 0, 1}, {0, 1, 1}},
        {50, 0, {0, 1, 0}, {1, 2, 0}, {0.5f, 0, 1}, {0, 0.5f, 1}},
        {25, 30, {0, 0.5f, 0}, {4, 1, 0}, {0.25f, 0, 1}, {0, 0.25f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "puff " << c.puff << ", lean " << c.lean);
        // The renderer is reused across rows, so each blend must start from the mesh, not from the
        // previous result.
        renderer->SetBlendShapeWeight(0, c.puff);
        renderer->SetBlendShapeWeight(1, c.lean);
        ExpectNear(renderer->blendedVertices()[0], c.v0);
        ExpectNear(renderer->blendedVertices()[1], c.v1);
        ExpectNear(renderer->blendedNormals()[0], c.n0);
        ExpectNear(renderer->blendedNormals()[1], c.n1);
    }
    ExpectNear(renderer->sharedMesh()->vertices()[1], {1, 0, 0});
}

TEST_F(SkinnedTest, blending_runs_only_when_read_after_a_weight_changed) {
    renderer->blendedVertices();
    const auto first = renderer->blendedVersion();
    renderer->blendedVertices();
    renderer->blendedNormals();
    // The weight is already 0, so this counts as no change.
    renderer->SetBlendShapeWeight(0, 0.0f);
    renderer->blendedVertices();
    EXPECT_EQ(renderer->blendedVersion(), first);

    // Two changes before a read cost one blend, which vertices and normals share.
    renderer->SetBlendShapeWeight(0, 40.0f);
    renderer->SetBlendShapeWeight(1, 10.0f);
    EXPECT_EQ(renderer->blendedVersion(), first);
    renderer->blendedVertices();
    renderer->blendedNormals();
    EXPECT_EQ(renderer->blendedVersion(), first + 1);
}

// A renderer's GPU copy of a blend is known by the renderer's address and the version: one
// made where another was destroyed must not pass for it.
TEST_F(SkinnedTest, no_two_renderers_blend_to_the_same_version) {
    renderer->blendedVertices();
    const auto first = renderer->blendedVersion();
    auto* other = GameObject::Create("other head")->AddComponent<SkinnedMeshRenderer>();
    // Same mesh and same zero weights, so the blended contents are equal and only the versions
    // differ. Counters kept per renderer from the same start would collide here.
    other->SetSharedMesh(renderer->sharedMeshHandle());
    other->blendedVertices();
    EXPECT_NE(other->blendedVersion(), first);
    renderer->SetBlendShapeWeight(0, 40.0f);
    renderer->blendedVertices();
    EXPECT_NE(renderer->blendedVersion(), other->blendedVersion());
    EXPECT_NE(renderer->blendedVersion(), first);
}

TEST_F(SkinnedTest, editing_the_mesh_blends_again) {
    renderer->SetBlendShapeWeight(0, 100.0f);
    renderer->blendedVertices();
    const auto before = renderer->blendedVersion();
    // No weight is touched, so the renderer has to notice the mesh edit itself. The vertex count
    // is unchanged and the shape stays: y = 1 + 4 = 5.
    renderer->sharedMesh()->SetVertices({{0, 1, 0}, {1, 1, 0}});
    ExpectNear(renderer->blendedVertices()[1], {1, 5, 0});
    EXPECT_EQ(renderer->blendedVersion(), before + 1);
}

TEST_F(SkinnedTest, weights_are_clamped_and_bad_indices_are_refused) {
    Log::Sink sink;
    renderer->SetBlendShapeWeight(0, 150.0f);
    renderer->SetBlendShapeWeight(1, -20.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 100.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 0.0f);
    renderer->SetBlendShapeWeight(2, 50.0f);
    renderer->SetBlendShapeWeight(-1, 50.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(2), 0.0f);
    // Two refused writes and one refused read; clamping 150 to 100 and -20 to 0 logs no error.
    EXPECT_EQ(sink.Count(Log::Level::Error), 3);
    EXPECT_TRUE(sink.Contains("blend shape index 2 is out of range; the mesh has 2"));
}
