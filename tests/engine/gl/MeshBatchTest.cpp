#include <gtest/gtest.h>

#include <memory>

#include "engine/render/gl/MeshBatch.h"

using namespace Engine;
using Engine::Gl::MeshBatch;

namespace {

// One triangle in the XY plane, wound clockwise seen from -Z (its front), normal -Z.
std::shared_ptr<Mesh> Triangle(Color color = Color::white()) {
    auto mesh = std::make_shared<Mesh>("triangle");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetColors({color, color, color});
    mesh->SetUV({{0, 0}, {0, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

MeshBatch::Item ItemOf(const Mesh& mesh, const Matrix4x4& localToWorld = Matrix4x4::identity()) {
    MeshBatch::Item item;
    item.mesh = &mesh;
    item.vertices = &mesh.vertices();
    item.normals = &mesh.normals();
    item.localToWorld = localToWorld;
    return item;
}

Vector3 Position(const Gl::MeshVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

Vector3 Normal(const Gl::MeshVertex& v) {
    return Vector3{v.normal[0], v.normal[1], v.normal[2]}.normalized();
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST(MeshBatchTest, items_are_grouped_by_texture_and_keep_their_order_within_a_texture) {
    auto red = Triangle(Color::red());
    auto green = Triangle(Color::green());
    auto blue = Triangle(Color::blue());
    auto belt = std::make_shared<Texture>("belt", 1, 1);
    MeshBatch batch;
    batch.Begin();
    batch.Add(ItemOf(*red));
    MeshBatch::Item textured = ItemOf(*green);
    textured.texture = belt;
    batch.Add(textured);
    batch.Add(ItemOf(*blue));
    batch.Finish();

    ASSERT_EQ(batch.ranges().size(), 2u);
    EXPECT_EQ(batch.triangleCount(), 3);
    int covered = 0;
    for (const Gl::MeshRange& range : batch.ranges()) {
        EXPECT_EQ(range.firstIndex, covered);
        covered += range.indexCount;
    }
    EXPECT_EQ(covered, 9);
    const Gl::MeshRange& plain = batch.ranges()[0].texture ? batch.ranges()[1] : batch.ranges()[0];
    ASSERT_EQ(plain.indexCount, 6);
    const auto first = batch.vertices()[batch.indices()[plain.firstIndex]];
    const auto second = batch.vertices()[batch.indices()[plain.firstIndex + 3]];
    EXPECT_EQ(first.color[0], 255);  // red before blue, as added
    EXPECT_EQ(second.color[2], 255);
}

TEST(MeshBatchTest, vertices_land_in_the_world_with_the_tint_and_the_texture_transform) {
    auto mesh = Triangle(Color{1.0f, 0.5f, 1.0f, 1.0f});
    MeshBatch::Item item =
        ItemOf(*mesh, Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler({0, 90, 0}), {2, 2, 2}));
    item.tint = Color{0.5f, 1.0f, 1.0f, 1.0f};
    item.uvScale = {2, 3};
    item.uvOffset = {0.25f, 7.5f};
    MeshBatch batch;
    batch.Begin();
    batch.Add(item);
    batch.Finish();

    ASSERT_EQ(batch.vertices().size(), 3u);
    // Turned 90 degrees about Y, +X goes to -Z and -Z (the normal) to -X.
    ExpectNear(Position(batch.vertices()[2]), {10, 0, -2});
    ExpectNear(Normal(batch.vertices()[0]), {-1, 0, 0});
    EXPECT_EQ(batch.vertices()[0].color[0], 128);
    EXPECT_EQ(batch.vertices()[0].color[1], 128);
    EXPECT_NEAR(batch.vertices()[1].uv[0], 0.25f, 1e-5f);
    EXPECT_NEAR(batch.vertices()[1].uv[1], 3.5f, 1e-5f);
    ExpectNear(batch.bounds()[0].min(), {10, 0, -2});
    ExpectNear(batch.bounds()[0].max(), {10, 2, 0});
}

TEST(MeshBatchTest, normals_stay_perpendicular_under_non_uniform_scale) {
    // A slope rising along X: squashing X to a tenth makes it steeper, so its normal tips
    // towards X.
    auto mesh = std::make_shared<Mesh>("slope");
    const Vector3 n = Vector3{-1, 1, 0}.normalized();
    mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 1, 0}});
    mesh->SetNormals({n, n, n});
    mesh->SetTriangles({0, 1, 2});
    MeshBatch batch;
    batch.Begin();
    batch.Add(ItemOf(*mesh, Matrix4x4::TRS({}, Quaternion::identity(), {0.1f, 1, 1})));
    batch.Finish();

    const auto& v = batch.vertices();
    const Vector3 edge = Position(v[2]) - Position(v[0]);
    EXPECT_NEAR(Vector3::Dot(edge.normalized(), Normal(v[0])), 0.0f, 1e-5f);
}

TEST(MeshBatchTest, a_mirroring_transform_keeps_the_front_face_towards_its_normal) {
    auto mesh = Triangle();
    for (const Vector3 scale : {Vector3{1, 1, 1}, Vector3{-1, 1, 1}, Vector3{1, -1, -1}}) {
        MeshBatch batch;
        batch.Begin();
        batch.Add(ItemOf(*mesh, Matrix4x4::TRS({}, Quaternion::identity(), scale)));
        batch.Finish();
        const auto& v = batch.vertices();
        const auto& i = batch.indices();
        const Vector3 a = Position(v[i[0]]);
        // In left-handed space, clockwise seen from the front means the cross product of the
        // edges points along the normal, towards the viewer.
        const Vector3 winding = Vector3::Cross(Position(v[i[1]]) - a, Position(v[i[2]]) - a);
        EXPECT_GT(Vector3::Dot(winding, Normal(v[0])), 0.0f) << scale.x << " " << scale.y;
    }
}

TEST(MeshBatchTest, items_whose_lists_do_not_fit_the_mesh_are_skipped) {
    auto mesh = Triangle();
    const std::vector<Vector3> shortList{{0, 0, 0}};
    const std::vector<Vector3> none;
    MeshBatch::Item wrongVertices = ItemOf(*mesh);
    wrongVertices.vertices = &shortList;
    MeshBatch::Item wrongNormals = ItemOf(*mesh);
    wrongNormals.normals = &shortList;
    MeshBatch::Item noNormals = ItemOf(*mesh);
    noNormals.normals = &none;
    MeshBatch batch;
    batch.Begin();
    batch.Add(wrongVertices);
    batch.Add(wrongNormals);
    batch.Add(MeshBatch::Item{});
    batch.Add(noNormals);
    batch.Finish();

    EXPECT_EQ(batch.triangleCount(), 1);
    ExpectNear(Normal(batch.vertices()[0]), {0, 1, 0});
}

TEST(MeshBatchTest, a_texture_offset_wraps_into_one_repeat) {
    const struct {
        Vector2 offset;
        Vector2 wrapped;
    } cases[] = {
        {{0.25f, 0.5f}, {0.25f, 0.5f}},
        {{2.25f, -0.25f}, {0.25f, 0.75f}},
        {{0.0f, 12345.5f}, {0.0f, 0.5f}},
        {{-3.0f, 1.0f}, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const Vector2 w = Gl::WrapTextureOffset(c.offset);
        EXPECT_NEAR(w.x, c.wrapped.x, 1e-4f) << c.offset.x;
        EXPECT_NEAR(w.y, c.wrapped.y, 1e-4f) << c.offset.y;
    }
}

TEST(MeshBatchTest, items_outside_the_view_are_left_out_but_keep_their_world_box) {
    auto mesh = Triangle();
    const Matrix4x4 viewProjection = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 100.0f);
    MeshBatch batch;
    batch.Begin();
    batch.Add(ItemOf(*mesh, Matrix4x4::TRS({0, 0, 5}, Quaternion::identity(), Vector3::one())));
    batch.Add(ItemOf(*mesh, Matrix4x4::TRS({0, 0, -5}, Quaternion::identity(), Vector3::one())));
    batch.Add(ItemOf(*mesh, Matrix4x4::TRS({50, 0, 5}, Quaternion::identity(), Vector3::one())));
    // Straddling the left edge of the view: kept.
    batch.Add(ItemOf(*mesh, Matrix4x4::TRS({-3.4f, 0, 5}, Quaternion::identity(), {2, 1, 1})));
    // Behind the camera too, but its vertices are not bounded by the mesh: kept.
    MeshBatch::Item shaped =
        ItemOf(*mesh, Matrix4x4::TRS({0, 0, -5}, Quaternion::identity(), Vector3::one()));
    shaped.boundedByMesh = false;
    batch.Add(shaped);
    batch.Finish(&viewProjection);

    EXPECT_EQ(batch.triangleCount(), 3);
    ASSERT_EQ(batch.bounds().size(), 5u);
    ExpectNear(batch.bounds()[1].min(), {0, 0, -5});
    ExpectNear(batch.bounds()[2].max(), {51, 1, 5});
}
