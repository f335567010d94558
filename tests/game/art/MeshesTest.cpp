/*
 * Checks the geometry of the game's generated models: winding, normals, size, colours, texture
 * coordinates and the blend shapes that move the face and body. AllModels feeds the checks shared
 * by the whole set, while the face tests apply blend shape deltas by hand through Painted and
 * Blended and then measure the resulting points with Spread or Covered. These helpers rely on
 * colours, deltas and vertices being parallel arrays, one entry for each vertex.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/art/Meshes.h"
#include "game/art/Palette.h"

namespace {

using Engine::Mesh;
using Engine::Vector3;
namespace Meshes = Gulpo::Meshes;

// The food type ids of the rules' table: twelve healthy, four junk.
constexpr int kFoodIds[] = {0, 1, 10, 11, 12, 13, 20, 21, 22, 30, 31, 32, 100, 101, 102, 103};

struct Model {
    std::string name;
    std::shared_ptr<Mesh> mesh;
    // Made of closed parts only, so its winding encloses a volume.
    bool closed;
};

// Floor and WeigherScale are listed as not closed, which exempts them from the volume check but
// not from the normal and winding checks. A new model has to be added here to be covered by that
// test.
std::vector<Model> AllModels() {
    std::vector<Model> models = {
        {"CharacterHead", Meshes::CharacterHead(), true},
        {"CharacterBody", Meshes::CharacterBody(), true},
        {"CharacterMouth", Meshes::CharacterMouth(), true},
        {"Eye", Meshes::Eye(), true},
        {"Pupil", Meshes::Pupil(), true},
        {"Stool", Meshes::Stool(0.45f), true},
        {"Floor", Meshes::Floor({4, 4}), false},
        {"Belt", Meshes::Belt(10, 0.9f, 0.1f), true},
        {"BeltFrame", Meshes::BeltFrame(10, 0.9f, 0.8f), true},
        {"PusherStand", Meshes::PusherStand(0.85f), true},
        {"PusherArm", Meshes::PusherArm(1.0f), true},
        {"PusherGear", Meshes::PusherGear(0.22f), true},
        {"WeigherPlatform", Meshes::WeigherPlatform(1.3f, 0.2f), true},
        {"WeigherScale", Meshes::WeigherScale(2.0f, 0.34f), false},
        {"WeigherArrow", Meshes::WeigherArrow(), true},
        {"JunkMark", Meshes::JunkMark(), true},
    };
    for (int id : kFoodIds) {
        models.push_back({"Food" + std::to_string(id), Meshes::Food(id), true});
    }
    return models;
}

// Corner k (0 to 2) of triangle t: the index list holds three entries for each triangle, so
// triangle 2, corner 1 is entry 7.
Vector3 Corner(const Mesh& mesh, int t, int k) {
    return mesh.vertices()[static_cast<std::size_t>(mesh.triangles()[t * 3 + k])];
}

TEST(MeshesTest, every_model_has_unit_normals_and_front_faces_winding_the_way_they_face) {
    for (const Model& model : AllModels()) {
        SCOPED_TRACE(model.name);
        const Mesh& mesh = *model.mesh;
        ASSERT_GT(mesh.triangles().size(), 0u);
        // These size checks are fatal because the loops below index normals with vertex numbers
        // and would read past the end of a shorter array.
        ASSERT_EQ(mesh.normals().size(), mesh.vertices().size());
        ASSERT_EQ(mesh.colors().size(), mesh.vertices().size());
        for (const Vector3& n : mesh.normals()) {
            ASSERT_NEAR(n.magnitude(), 1.0f, 1e-3f);
        }
        int against = 0;
        float volume = 0.0f;
        const int triangles = static_cast<int>(mesh.triangles().size() / 3);
        for (int t = 0; t < triangles; ++t) {
            const Vector3 a = Corner(mesh, t, 0);
            const Vector3 b = Corner(mesh, t, 1);
            const Vector3 c = Corner(mesh, t, 2);
            const Vector3 face = Vector3::Cross(b - a, c - a);
            // Adds the signed volume of the tetrahedron between the origin and this triangle. Over
            // a closed surface the parts outside the model cancel, so the sum is the enclosed
            // volume wherever the origin lies; an open surface has no such meaning.
            volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0f;
            // A sliver this thin has no dependable face direction, so it is left out of the
            // winding count. Its volume was already added above.
            if (face.magnitude() < 1e-7f) {
                continue;
            }
            // The sum is not normalised because only the sign of its dot product with the face
            // matters. Corners of a smooth surface may each lean away from the face, but together
            // they must point to its side.
            Vector3 normals;
            for (int k = 0; k < 3; ++k) {
                normals += mesh.normals()[static_cast<std::size_t>(mesh.triangles()[t * 3 + k])];
            }
            against += Vector3::Dot(face, normals) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(against, 0) << "triangles winding against their normals";
        // Clockwise fronts in this left-handed space make the signed volume of a closed,
        // outward-facing surface positive.
        if (model.closed) {
            EXPECT_GT(volume, 0.0f);
        }
    }
}

// The sets hold distinct names and colours, so their final sizes equal the number of ids only if
// no two foods share either one.
TEST(MeshesTest, every_food_id_has_its_own_model_and_colour_about_the_size_the_belt_expects) {
    std::set<std::string> names;
    std::set<std::uint32_t> colours;
    for (int id : kFoodIds) {
        SCOPED_TRACE(id);
        const auto& mesh = Meshes::Food(id);
        EXPECT_EQ(mesh, Meshes::Food(id)) << "shared by every item of the kind";
        names.insert(mesh->name());
        const Engine::Color c = Meshes::FoodColor(id);
        // Packs the colour into 24 bits to make it sortable in a set: (1.0, 0.5, 0.0) becomes
        // 0xFF7F00, as 127.5 is cut to 127. Foods whose colours differ by less than one 8-bit step
        // can therefore count as the same.
        colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 |
                       static_cast<std::uint32_t>(c.g * 255) << 8 |
                       static_cast<std::uint32_t>(c.b * 255));
        const Engine::Bounds& bounds = mesh->bounds();
        // The model has to be centred on its own origin, whichever food it is, so one placement
        // suits the whole table.
        EXPECT_LT(bounds.center.magnitude(), 0.01f);
        const Vector3 size = bounds.size();
        const float largest = std::max({size.x, size.y, size.z});
        EXPECT_GT(largest, 0.3f);
        EXPECT_LT(largest, 0.47f);
    }
    EXPECT_EQ(names.size(), std::size(kFoodIds));
    EXPECT_EQ(colours.size(), std::size(kFoodIds));
}

// Weights are set by index, so the order of the names below is part of the contract: inserting a
// shape in the middle would shift the later ones under their constants.
TEST(MeshesTest, blend_shapes_sit_at_the_indices_the_character_drives) {
    const struct {
        std::shared_ptr<Mesh> mesh;
        std::vector<std::string> names;
    } cases[] = {
        {Meshes::CharacterHead(),
         {"MouthClose", "Fatty", "FattyMouthFix", "Happy", "Vomiting", "VomitingFattyFix"}},
        {Meshes::CharacterMouth(), {"Close", "Vomiting"}},
        {Meshes::CharacterBody(), {"Fatty"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh->name());
        ASSERT_EQ(c.mesh->blendShapeCount(), static_cast<int>(c.names.size()));
        for (int i = 0; i < c.mesh->blendShapeCount(); ++i) {
            const Engine::BlendShape& shape = c.mesh->GetBlendShape(i);
            EXPECT_EQ(shape.name, c.names[static_cast<std::size_t>(i)]);
            // One delta for each vertex is required even where nothing moves, since blending adds
            // the arrays entry by entry.
            EXPECT_EQ(shape.deltaVertices.size(), c.mesh->vertices().size());
            EXPECT_EQ(shape.deltaNormals.size(), c.mesh->vertices().size());
            float largest = 0.0f;
            for (const Vector3& d : shape.deltaVertices) {
                largest = std::max(largest, d.magnitude());
            }
            EXPECT_GT(largest, 0.01f) << shape.name << " moves nothing";
        }
    }
    EXPECT_EQ(Meshes::kHeadHappy, 3);
    EXPECT_EQ(Meshes::kMouthVomiting, 1);
}

// Positions of the vertices painted `colour` with `shape` at full weight.
std::vector<Vector3> Painted(const Mesh& mesh, Engine::Color colour, int shape) {
    std::vector<Vector3> points;
    for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
        // Exact equality, unlike a tolerance, keeps blended shades out. Colours do not change with
        // the shape, so the same vertices are picked at rest and deformed, and the measurements
        // compare like with like.
        if (mesh.colors()[i] == colour) {
            Vector3 p = mesh.vertices()[i];
            // A negative shape index asks for the rest pose.
            if (shape >= 0) {
                p += mesh.GetBlendShape(shape).deltaVertices[i];
            }
            points.push_back(p);
        }
    }
    return points;
}

// Extent of the points along one axis, chosen by a pointer to a Vector3 member. An empty list
// gives about -2e9, which would pass a less-than check, so callers need to know that there are
// points.
float Spread(const std::vector<Vector3>& points, float Vector3::*axis) {
    float lo = 1e9f;
    float hi = -1e9f;
    for (const Vector3& p : points) {
        lo = std::min(lo, p.*axis);
        hi = std::max(hi, p.*axis);
    }
    return hi - lo;
}

TEST(MeshesTest, the_face_reads_its_shapes_closed_lips_meet_vomiting_gapes_and_fat_widens) {
    const Mesh& head = *Meshes::CharacterHead();
    const auto rest = Painted(head, Gulpo::Palette::kLips, -1);
    // This one check serves the later calls too, because the lip vertices are chosen by colour and
    // not by shape.
    ASSERT_FALSE(rest.empty());
    // The height of the resting lips is the yardstick: at 0.10, closed lips must stay under 0.035
    // and vomiting ones exceed 0.15.
    const float open = Spread(rest, &Vector3::y);
    EXPECT_LT(Spread(Painted(head, Gulpo::Palette::kLips, Meshes::kHeadMouthClose), &Vector3::y),
              open * 0.35f);
    EXPECT_GT(Spread(Painted(head, Gulpo::Palette::kLips, Meshes::kHeadVomiting), &Vector3::y),
              open * 1.5f);

    // A smile lifts the corners above the middle of the lips.
    const auto smile = Painted(head, Gulpo::Palette::kLips, Meshes::kHeadHappy);
    // The vertex furthest along positive x stands for the mouth's corner, so one side of the smile
    // is tested.
    const auto corner = std::max_element(smile.begin(), smile.end(),
                                         [](Vector3 a, Vector3 b) { return a.x < b.x; });
    const auto lowest = std::min_element(smile.begin(), smile.end(),
                                         [](Vector3 a, Vector3 b) { return a.y < b.y; });
    EXPECT_GT(corner->y - lowest->y, open * 0.6f);

    const Mesh& body = *Meshes::CharacterBody();
    // Works on a copy, as the body mesh is shared and its resting width is still needed for the
    // comparison.
    std::vector<Vector3> fat = body.vertices();
    for (std::size_t i = 0; i < fat.size(); ++i) {
        fat[i] += body.GetBlendShape(Meshes::kBodyFatty).deltaVertices[i];
    }
    EXPECT_GT(Spread(fat, &Vector3::x), Spread(body.vertices(), &Vector3::x) * 1.25f);
    EXPECT_GT(Spread(fat, &Vector3::z), Spread(body.vertices(), &Vector3::z) * 1.25f);
}

// The head with its shapes at the given weights (0..100), as the skinned renderer blends it.
std::vector<Vector3> Blended(const Mesh& mesh, const std::vector<std::pair<int, float>>& weights) {
    std::vector<Vector3> points = mesh.vertices();
    for (const auto& [shape, weight] : weights) {
        const auto& deltas = mesh.GetBlendShape(shape).deltaVertices;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Deltas are added on top of each other in proportion to weight, so 60 moves a vertex
            // by 0.6 of its delta and two shapes at 100 both apply in full.
            points[i] += deltas[i] * (weight / 100.0f);
        }
    }
    return points;
}

// Whether the ray from the head's centre out through vertex `v` meets a triangle beyond it that
// does not touch it: then skin covers the vertex.
bool Covered(const Mesh& mesh, const std::vector<Vector3>& points, int v) {
    const Vector3 target = points[static_cast<std::size_t>(v)];
    // The mesh's origin serves as the head's centre, so a vertex's position is also its direction
    // from there. A vertex at the origin itself would have no direction.
    const Vector3 dir = target.normalized();
    const auto& tris = mesh.triangles();
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        // Triangles that use the vertex meet the ray at the vertex itself and would otherwise risk
        // being taken for a cover.
        if (tris[t] == v || tris[t + 1] == v || tris[t + 2] == v) {
            continue;
        }
        const Vector3 a = points[static_cast<std::size_t>(tris[t])];
        const Vector3 e1 = points[static_cast<std::size_t>(tris[t + 1])] - a;
        const Vector3 e2 = points[static_cast<std::size_t>(tris[t + 2])] - a;
        // This is the Möller–Trumbore ray and triangle test: u and w place the hit within the
        // triangle, and along is its distance from the origin. The sign of det is not checked, so
        // triangles count from either side.
        const Vector3 p = Vector3::Cross(dir, e2);
        const float det = Vector3::Dot(e1, p);
        // A determinant near zero means that the ray runs parallel to the triangle, and the
        // divisions below would blow up.
        if (std::abs(det) < 1e-9f) {
            continue;
        }
        // The vector from corner a to the ray's start, which is the origin, is simply minus a.
        const Vector3 s = a * -1.0f;
        const float u = Vector3::Dot(s, p) / det;
        const Vector3 q = Vector3::Cross(s, e1);
        const float w = Vector3::Dot(dir, q) / det;
        const float along = Vector3::Dot(e2, q) / det;
        // A little slack on the edges, so that a ray through a shared edge meets a side.
        constexpr float kEdge = 1e-4f;
        // Because dir has unit length, along compares directly with the vertex's distance; the
        // small margin rejects surfaces that coincide with the vertex.
        if (u >= -kEdge && w >= -kEdge && u + w <= 1.0f + kEdge &&
            along > target.magnitude() + 1e-4f) {
            return true;
        }
    }
    return false;
}

TEST(MeshesTest, the_green_face_stays_under_the_skin_until_the_character_vomits) {
    const Mesh& head = *Meshes::CharacterHead();
    const float skinGreen = Gulpo::Palette::kSkin.g;
    std::vector<int> green;
    for (int i = 0; i < head.vertexCount(); ++i) {
        // Green vertices are found by their green channel alone, at least 0.05 above the skin's,
        // so the test does not depend on one exact shade.
        if (head.colors()[static_cast<std::size_t>(i)].g > skinGreen + 0.05f) {
            green.push_back(i);
        }
    }
    // With no green vertices the hidden cases would pass with a count of zero.
    ASSERT_FALSE(green.empty());
    const struct {
        const char* face;
        std::vector<std::pair<int, float>> weights;
        bool shows;
    } cases[] = {
        {"open", {}, false},
        {"closed", {{Meshes::kHeadMouthClose, 100}}, false},
        {"closed smile", {{Meshes::kHeadMouthClose, 100}, {Meshes::kHeadHappy, 100}}, false},
        {"fat grin", {{Meshes::kHeadFatty, 100}, {Meshes::kHeadHappy, 100}}, false},
        {"vomiting", {{Meshes::kHeadVomiting, 100}}, true},
        {"vomiting fat", {{Meshes::kHeadVomiting, 100}, {Meshes::kHeadFatty, 60}}, true},
    };
    for (const auto& c : cases) {
        const std::vector<Vector3> points = Blended(head, c.weights);
        int shown = 0;
        for (int v : green) {
            shown += Covered(head, points, v) ? 0 : 1;
        }
        if (c.shows) {
            // Some green vertices may stay covered at the rim. With 40 of them the bound is 30, so
            // at least 31 must show.
            EXPECT_GT(shown, static_cast<int>(green.size()) * 3 / 4) << c.face;
        } else {
            EXPECT_EQ(shown, 0) << c.face;
        }
    }
}

TEST(MeshesTest, belt_texture_runs_one_repeat_along_the_belt_top) {
    const float length = 10.0f;
    const auto belt = Meshes::Belt(length, 0.9f, 0.1f);
    int top = 0;
    for (std::size_t i = 0; i < belt->vertices().size(); ++i) {
        if (belt->normals()[i].y > 0.5f) {
            ++top;
            // With a length of 10, the end at x = -5 maps to 0 and the one at x = 5 maps to 1, so
            // the texture repeats once over the whole belt.
            EXPECT_NEAR(belt->uv()[i].y, belt->vertices()[i].x / length + 0.5f, 1e-5f);
        }
    }
    // Four upward-facing vertices are a single flat quad. The count also proves that the loop
    // above compared something.
    EXPECT_EQ(top, 4);
}

}  // namespace

// The junk mark is told by lightness, not hue: its darkest and lightest parts stay far apart in
// greyscale, and it lies flat, facing along Z.
TEST(MeshesTest, the_junk_mark_reads_in_greyscale_and_faces_along_z) {
    // Holding the pointer in made keeps the mesh alive for as long as mark refers to it.
    const auto made = Meshes::JunkMark();
    const Mesh& mark = *made;
    float darkest = 1.0f;
    float lightest = 0.0f;
    for (const Engine::Color& c : mark.colors()) {
        // Weighted by how bright each channel looks to the eye: pure red gives 0.299 and pure
        // green 0.587, so two vivid hues can still be close in grey.
        const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        darkest = std::min(darkest, grey);
        lightest = std::max(lightest, grey);
    }
    EXPECT_LT(darkest, 0.15f);
    EXPECT_GT(lightest, 0.9f);
    const Engine::Bounds bounds = mark.bounds();
    EXPECT_LT(bounds.size().z, 0.07f);
    EXPECT_NEAR(bounds.size().x, bounds.size().y, 0.01f);
    EXPECT_NEAR(bounds.size().x, 0.27f, 0.02f);
}
