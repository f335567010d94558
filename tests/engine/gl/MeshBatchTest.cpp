#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

// The item gets the addresses of the mesh's own lists, not copies. A test that wants a bad or
// missing list redirects one pointer afterwards and leaves the rest valid.
MeshBatch::Item ItemOf(const std::shared_ptr<Mesh>& mesh,
                       const Matrix4x4& localToWorld = Matrix4x4::identity()) {
    MeshBatch::Item item;
    item.mesh = mesh;
    item.vertices = &mesh->vertices();
    item.normals = &mesh->normals();
    item.localToWorld = localToWorld;
    return item;
}

// Where the draw puts a vertex of its mesh, and which way the normal there points.
Vector3 Position(const MeshBatch::Draw& draw, int vertex) {
    return draw.item->localToWorld.MultiplyPoint((*draw.item->vertices)[vertex]);
}

// A scaling transform changes the length of the normal, so it is normalized before being compared.
// The draw must have a normal for this vertex: an item with an empty list cannot be passed here.
Vector3 Normal(const MeshBatch::Draw& draw, int vertex) {
    return Vector3(draw.normalMatrix * (*draw.item->normals)[vertex].glm()).normalized();
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

// Nearest first, so that a mesh hidden behind another fails the depth test before it is shaded;
// the texture does not split the order, and equal depths keep the order added.
TEST(MeshBatchTest, items_are_drawn_nearest_first_and_in_the_order_added_at_equal_depth) {
    auto far = Triangle(Color::red());
    auto nearTextured = Triangle(Color::green());
    auto middle = Triangle(Color::blue());
    auto besideMiddle = Triangle(Color::white());
    auto belt = std::make_shared<Texture>("belt", 1, 1);
    const auto at = [](float x, float z) {
        return Matrix4x4::TRS({x, 0, z}, Quaternion::identity(), Vector3::one());
    };
    const Matrix4x4 viewProjection = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 100.0f);
    MeshBatch batch;
    batch.Begin();
    batch.Add(ItemOf(far, at(0, 9)));
    MeshBatch::Item textured = ItemOf(nearTextured, at(0, 2));
    textured.texture = belt;
    batch.Add(textured);
    batch.Add(ItemOf(middle, at(0, 5)));
    batch.Add(ItemOf(besideMiddle, at(-1, 5)));
    batch.Finish(&viewProjection);

    ASSERT_EQ(batch.draws().size(), 4u);
    EXPECT_EQ(batch.triangleCount(), 4);
    const auto draws = batch.draws();
    EXPECT_EQ(draws[0].item->mesh, nearTextured);
    EXPECT_EQ(draws[1].item->mesh, middle);
    EXPECT_EQ(draws[2].item->mesh, besideMiddle);
    EXPECT_EQ(draws[3].item->mesh, far);
}

TEST(MeshBatchTest, a_draw_carries_its_transform_tint_and_texture_transform_and_its_world_box) {
    auto mesh = Triangle(Color{1.0f, 0.5f, 1.0f, 1.0f});
    MeshBatch::Item item =
        ItemOf(mesh, Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler({0, 90, 0}), {2, 2, 2}));
    item.tint = Color{0.5f, 1.0f, 1.0f, 1.0f};
    item.uvScale = {2, 3};
    item.uvOffset = {0.25f, 7.5f};
    MeshBatch batch;
    batch.Begin();
    batch.Add(item);
    batch.Finish();

    ASSERT_EQ(batch.draws().size(), 1u);
    const MeshBatch::Draw& draw = batch.draws()[0];
    // Turned 90 degrees about Y, +X goes to -Z and -Z (the normal) to -X.
    ExpectNear(Position(draw, 2), {10, 0, -2});
    ExpectNear(Normal(draw, 0), {-1, 0, 0});
    EXPECT_FLOAT_EQ(draw.item->tint.r, 0.5f);
    EXPECT_FLOAT_EQ(draw.item->uvScale.y, 3.0f);
    EXPECT_NEAR(draw.uvOffset.x, 0.25f, 1e-5f);
    // The draw has its own offset, wrapped into one repeat: 7.5 becomes 0.5, while 0.25 is already
    // in range. The scale and tint are read from the item as they were set.
    EXPECT_NEAR(draw.uvOffset.y, 0.5f, 1e-5f);
    EXPECT_FALSE(draw.mirrored);
    // Vertex 1 goes from (0, 1, 0) to (10, 2, 0) and vertex 2 from (1, 0, 0) to (10, 0, -2). The
    // turned triangle has no extent along X, so both corners have x = 10.
    ExpectNear(batch.bounds()[0].min(), {10, 0, -2});
    ExpectNear(batch.bounds()[0].max(), {10, 2, 0});
}

// The box of a drawn item is its vertices' own, kept between frames while only the position
// changes: it has to follow every other change.
TEST(MeshBatchTest, the_world_box_follows_the_object_and_its_mesh_from_frame_to_frame) {
    auto mesh = Triangle();
    // Each row differs from the one before in one respect, and an empty vertex list leaves the
    // mesh as it is. In "turned", +X goes to +Y and +Y to -X, so the box spans x from 4 to 5.
    // "edited" repeats the matrix of "scaled", so only the new vertex at height 2 can raise the
    // top from 1 to 2.
    const struct {
        const char* change;
        Matrix4x4 localToWorld;
        std::vector<Vector3> vertices;
        Vector3 min;
        Vector3 max;
    } frames[] = {
        {"first", Matrix4x4::identity(), {}, {0, 0, 0}, {1, 1, 0}},
        {"moved",
         Matrix4x4::TRS({5, 0, 0}, Quaternion::identity(), Vector3::one()),
         {},
         {5, 0, 0},
         {6, 1, 0}},
        {"turned",
         Matrix4x4::TRS({5, 0, 0}, Quaternion::Euler({0, 0, 90}), Vector3::one()),
         {},
         {4, 0, 0},
         {5, 1, 0}},
        {"scaled",
         Matrix4x4::TRS({5, 0, 0}, Quaternion::identity(), {3, 1, 1}),
         {},
         {5, 0, 0},
         {8, 1, 0}},
        {"edited",
         Matrix4x4::TRS({5, 0, 0}, Quaternion::identity(), {3, 1, 1}),
         {{0, 0, 0}, {0, 2, 0}, {1, 0, 0}},
         {5, 0, 0},
         {8, 2, 0}},
    };
    // One batch serves all the frames. A new one per frame would have no earlier box to reuse, and
    // a stale box could not show up.
    MeshBatch batch;
    for (const auto& frame : frames) {
        if (!frame.vertices.empty()) {
            // The new list has three vertices like the old one, so the normals and indices set
            // earlier still fit.
            mesh->SetVertices(frame.vertices);
        }
        batch.Begin();
        batch.Add(ItemOf(mesh, frame.localToWorld));
        batch.Finish();
        SCOPED_TRACE(frame.change);
        ExpectNear(batch.bounds()[0].min(), frame.min);
        ExpectNear(batch.bounds()[0].max(), frame.max);
    }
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
    batch.Add(ItemOf(mesh, Matrix4x4::TRS({}, Quaternion::identity(), {0.1f, 1, 1})));
    batch.Finish();

    const MeshBatch::Draw& draw = batch.draws()[0];
    // This edge runs up the slope: (1, 1, 0) becomes (0.1, 1, 0). The matching normal leans along
    // (-10, 1, 0), and their dot product is -1 + 1 = 0. Moving the normal with the transform
    // itself would give (-0.1, 1, 0), for a cosine of about 0.98.
    const Vector3 edge = Position(draw, 2) - Position(draw, 0);
    EXPECT_NEAR(Vector3::Dot(edge.normalized(), Normal(draw, 0)), 0.0f, 1e-5f);
}

TEST(MeshBatchTest, a_mirroring_transform_keeps_the_front_face_towards_its_normal) {
    auto mesh = Triangle();
    // No flip, one flip and two flips. One negative axis reverses the winding; two together amount
    // to a half turn about X and keep it, so a test for just any negative scale would get the last
    // case wrong.
    for (const Vector3 scale : {Vector3{1, 1, 1}, Vector3{-1, 1, 1}, Vector3{1, -1, -1}}) {
        MeshBatch batch;
        batch.Begin();
        batch.Add(ItemOf(mesh, Matrix4x4::TRS({}, Quaternion::identity(), scale)));
        batch.Finish();
        const MeshBatch::Draw& draw = batch.draws()[0];
        const auto& i = mesh->triangles();
        const Vector3 a = Position(draw, i[0]);
        // In left-handed space, clockwise seen from the front means the cross product of the
        // edges points along the normal, towards the viewer; a mirrored draw takes the
        // counter-clockwise faces as its front.
        const Vector3 winding = Vector3::Cross(Position(draw, i[1]) - a, Position(draw, i[2]) - a);
        const bool clockwiseFront = Vector3::Dot(winding, Normal(draw, 0)) > 0.0f;
        // Exactly one of the two must hold. Unscaled, the cross product is (0, 0, -1) along the
        // normal, so the front is clockwise and the draw not mirrored. With X flipped it is (0, 0,
        // 1) against the normal, so the draw must be mirrored.
        EXPECT_NE(clockwiseFront, draw.mirrored) << scale.x << " " << scale.y;
    }
}

TEST(MeshBatchTest, items_whose_lists_do_not_fit_the_mesh_are_skipped) {
    auto mesh = Triangle();
    // One entry for a mesh of three vertices: reading it by the mesh's indices would run past its
    // end.
    const std::vector<Vector3> shortList{{0, 0, 0}};
    const std::vector<Vector3> none;
    MeshBatch::Item wrongVertices = ItemOf(mesh);
    wrongVertices.vertices = &shortList;
    MeshBatch::Item wrongNormals = ItemOf(mesh);
    wrongNormals.normals = &shortList;
    MeshBatch::Item noNormals = ItemOf(mesh);
    noNormals.normals = &none;
    MeshBatch batch;
    batch.Begin();
    batch.Add(wrongVertices);
    batch.Add(wrongNormals);
    // A default item, with no mesh or lists given to it, is skipped like the others.
    batch.Add(MeshBatch::Item{});
    // An empty normal list is accepted, unlike one of the wrong length. It is added last to show
    // that the skipped items before it do not stop the batch.
    batch.Add(noNormals);
    batch.Finish();

    EXPECT_EQ(batch.triangleCount(), 1);
    ASSERT_EQ(batch.draws().size(), 1u);
    // The empty list tells which of the four items survived.
    EXPECT_TRUE(batch.draws()[0].item->normals->empty());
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
        // Wrapping goes downwards, also below zero: -0.25 becomes 0.75 and not -0.25 or 0.25.
        // Whole numbers of either sign become 0, so 1 itself is outside the range.
        const Vector2 w = Gl::WrapTextureOffset(c.offset);
        EXPECT_NEAR(w.x, c.wrapped.x, 1e-4f) << c.offset.x;
        EXPECT_NEAR(w.y, c.wrapped.y, 1e-4f) << c.offset.y;
    }
}

TEST(MeshBatchTest, items_outside_the_view_are_left_out_but_keep_their_world_box) {
    auto mesh = Triangle();
    // There is no view matrix, so the camera sits at the origin looking along +Z. At depth 5 the
    // view reaches 5 * tan(30) = 2.89 to each side: the item at x = 50 is far outside, while the
    // one spanning -3.4 to -1.4 crosses the edge.
    const Matrix4x4 viewProjection = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 100.0f);
    MeshBatch batch;
    batch.Begin();
    batch.Add(ItemOf(mesh, Matrix4x4::TRS({0, 0, 5}, Quaternion::identity(), Vector3::one())));
    batch.Add(ItemOf(mesh, Matrix4x4::TRS({0, 0, -5}, Quaternion::identity(), Vector3::one())));
    batch.Add(ItemOf(mesh, Matrix4x4::TRS({50, 0, 5}, Quaternion::identity(), Vector3::one())));
    // Straddling the left edge of the view: kept.
    batch.Add(ItemOf(mesh, Matrix4x4::TRS({-3.4f, 0, 5}, Quaternion::identity(), {2, 1, 1})));
    // Behind the camera too, but its vertices are not bounded by the mesh: kept.
    MeshBatch::Item shaped =
        ItemOf(mesh, Matrix4x4::TRS({0, 0, -5}, Quaternion::identity(), Vector3::one()));
    // With this off, the mesh's box says nothing certain about where the vertices end up, so it
    // cannot be used to leave the item out.
    shaped.boundedByMesh = false;
    batch.Add(shaped);
    batch.Finish(&viewProjection);

    // The first, fourth and fifth items, one triangle each.
    EXPECT_EQ(batch.triangleCount(), 3);
    // Boxes are indexed by the order of adding, not by draw: boxes 1 and 2 belong to items that
    // have no draw.
    ASSERT_EQ(batch.bounds().size(), 5u);
    ExpectNear(batch.bounds()[1].min(), {0, 0, -5});
    ExpectNear(batch.bounds()[2].max(), {51, 1, 5});
}

namespace {

// A floor of `columns` x `rows` unit tiles in the XZ plane, each its own quad facing up (wound
// clockwise seen from above), centred on the origin; `missing` leaves one tile out.
std::shared_ptr<Mesh> Floor(int columns, int rows, int missing = -1) {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int tile = 0; tile < columns * rows; ++tile) {
        if (tile == missing) {
            continue;
        }
        const float x = static_cast<float>(tile % columns) - static_cast<float>(columns) * 0.5f;
        const float z = static_cast<float>(tile / columns) - static_cast<float>(rows) * 0.5f;
        const int a = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(),
                        {{x, 0, z}, {x, 0, z + 1}, {x + 1, 0, z + 1}, {x + 1, 0, z}});
        triangles.insert(triangles.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    }
    auto mesh = std::make_shared<Mesh>("floor");
    mesh->SetVertices(vertices);
    mesh->SetNormals(std::vector<Vector3>(vertices.size(), Vector3::up()));
    mesh->SetTriangles(triangles);
    return mesh;
}

// A camera at `eye` looking at the origin, as the scene's frame makes its view.
Matrix4x4 ViewFrom(const Vector3& eye) {
    const Quaternion turn = Quaternion::LookRotation(
        -eye, std::abs(eye.normalized().y) > 0.99f ? Vector3::forward() : Vector3::up());
    return Matrix4x4::Perspective(60.0f, 0.5f, 0.3f, 100.0f) *
           Matrix4x4::TRS(eye, turn, Vector3::one()).inverse();
}

}  // namespace

TEST(MeshBatchTest, only_a_flat_rectangle_its_triangles_fill_facing_one_way_is_a_floor) {
    EXPECT_EQ(Gl::FilledRectangleSide(*Floor(4, 3)), 1);
    EXPECT_EQ(Gl::FilledRectangleSide(*Floor(4, 3, 5)), 0) << "a tile missing";
    EXPECT_EQ(Gl::FilledRectangleSide(*Triangle()), 0) << "not flat in y";
    auto flipped = Floor(2, 1);
    std::vector<int> triangles = flipped->triangles();
    std::swap(triangles[1], triangles[2]);
    flipped->SetTriangles(triangles);
    EXPECT_EQ(Gl::FilledRectangleSide(*flipped), 0) << "a triangle facing down";
    auto down = Floor(2, 2);
    triangles = down->triangles();
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        std::swap(triangles[t + 1], triangles[t + 2]);
    }
    down->SetTriangles(triangles);
    EXPECT_EQ(Gl::FilledRectangleSide(*down), -1);
}

// The sky behind the meshes is kept to the rows a floor does not cover whole: a wrong answer
// leaves the clear colour where the sky should show.
TEST(MeshBatchTest, a_floor_seen_from_above_covers_the_bottom_rows_and_no_other_view_does) {
    // 40 x 40 units from 7 before the origin to 33 beyond it, seen from 8 before it.
    const auto ahead = Matrix4x4::TRS({0, 0, 13}, Quaternion::identity(), Vector3::one());
    const auto mirrored = Matrix4x4::TRS({0, 0, 13}, Quaternion::identity(), {-1, 1, 1});
    struct Case {
        const char* view;
        std::shared_ptr<Mesh> mesh;
        Vector3 eye;
        Matrix4x4 localToWorld;
        bool covered;
    };
    const Case cases[] = {
        {"from above and behind", Floor(40, 40), {0, 6, -8}, ahead, true},
        {"mirrored, from above", Floor(40, 40), {0, 6, -8}, mirrored, true},
        {"from below", Floor(40, 40), {0, -6, -8}, ahead, false},
        {"too small to reach the frame's sides",
         Floor(2, 2),
         {0, 6, -8},
         Matrix4x4::identity(),
         false},
        {"a corner behind the camera", Floor(40, 40), {0, 1, -1}, ahead, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const Matrix4x4 viewProjection = ViewFrom(c.eye);
        MeshBatch batch;
        batch.Begin();
        batch.Add(ItemOf(c.mesh, c.localToWorld));
        batch.Finish(&viewProjection);
        Gl::CoveredRows rows;
        EXPECT_EQ(batch.coveredFromBottom(rows), c.covered);
        if (c.covered && batch.coveredFromBottom(rows)) {
            EXPECT_LE(rows.bottom, -1.0f);
            // The floor's far edge is where the covered rows end: above the middle of the
            // frame, below its top.
            const glm::vec4 edge = viewProjection.m * glm::vec4(0.0f, 0.0f, 33.0f, 1.0f);
            EXPECT_NEAR(rows.top, edge.y / edge.w, 1e-3f);
            EXPECT_GT(rows.top, 0.0f);
            EXPECT_LT(rows.top, 1.0f);
        }
    }
}

TEST(MeshBatchTest, a_blend_shape_mesh_or_a_floor_out_of_view_covers_nothing) {
    const Matrix4x4 viewProjection = ViewFrom({0, 6, -8});
    auto floor = Floor(40, 40);
    MeshBatch batch;
    batch.Begin();
    MeshBatch::Item blended = ItemOf(floor);
    blended.deformer = &blended;
    blended.boundedByMesh = false;
    batch.Add(blended);
    batch.Add(ItemOf(floor, Matrix4x4::TRS({0, 0, -200}, Quaternion::identity(), Vector3::one())));
    batch.Finish(&viewProjection);
    Gl::CoveredRows rows;
    EXPECT_FALSE(batch.coveredFromBottom(rows));
}
