/*
 * Builds meshes out of simple solids and computes smooth normals for meshes that change shape.
 * Each Add function appends its vertices and triangles to a MeshBuilder, and Finish splits the
 * vertices into the separate arrays a Mesh takes. Triangles name vertices by index, and Place and
 * Stretch change everything from a given index to the end, so they have to run after their piece
 * is added and before the next one. SmoothNormals and ShapeNormalDeltas need no builder: they work
 * on positions and triangle indices.
 */
#include "game/art/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Gulpo::Meshes {

using Engine::Color;
using Engine::Mesh;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kTau = 6.28318530718f;

// Positions closer than this count as one point when normals are shared.
constexpr float kWeldStep = 1e-4f;

// Packs a position's three cell numbers into one integer, 21 bits each, so that comparing
// positions becomes comparing integers. An x of 0.00123 falls in cell 12. The mask also gives
// negative cells their own bit patterns, but the numbers repeat after 2,097,152 cells, about 209
// units, so a mesh has to stay smaller than that for far points not to share a key.
std::uint64_t WeldKey(Vector3 p) {
    auto cell = [](float x) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(x / kWeldStep)) &
                                          0x1FFFFF);
    };
    return cell(p.x) | (cell(p.y) << 21) | (cell(p.z) << 42);
}

}  // namespace

// The stored normal is brought to length 1, so a caller may pass one of any length. The index
// returned is what Triangle and Quad take.
int MeshBuilder::Add(const Vertex& vertex) {
    vertices_.push_back(vertex);
    vertices_.back().normal = vertex.normal.normalized();
    return vertexCount() - 1;
}

int MeshBuilder::Add(Vector3 position, Vector3 normal, Color color, Vector2 uv) {
    return Add(Vertex{position, normal, color, uv});
}

// The order of the corners decides which side faces out: clockwise as seen from outside. The
// indices are not checked.
void MeshBuilder::Triangle(int a, int b, int c) {
    triangles_.insert(triangles_.end(), {a, b, c});
}

// The corners have to follow the outline, since the quad is cut along the line from a to c; both
// halves then face the same way.
void MeshBuilder::Quad(int a, int b, int c, int d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

// Turns about the origin first and moves afterwards, so a piece is best built around the origin
// and placed last. Normals turn but do not move.
void MeshBuilder::Place(int first, Quaternion rotation, Vector3 offset) {
    for (std::size_t i = static_cast<std::size_t>(first); i < vertices_.size(); ++i) {
        vertices_[i].position = rotation * vertices_[i].position + offset;
        vertices_[i].normal = (rotation * vertices_[i].normal).normalized();
    }
}

// Scales about the origin, so an offset given earlier by Place is scaled too. No component may be
// 0, because the normals are divided by them.
void MeshBuilder::Stretch(int first, Vector3 scale) {
    const Vector3 inverse{1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z};
    for (std::size_t i = static_cast<std::size_t>(first); i < vertices_.size(); ++i) {
        vertices_[i].position = Vector3::Scale(vertices_[i].position, scale);
        // Dividing keeps a normal square to its surface. Stretched by 2 in x, a slope running
        // along (1, -1, 0) runs along (2, -1, 0), and its normal (1, 1, 0) becomes (0.5, 1, 0),
        // still at a right angle to it.
        vertices_[i].normal = Vector3::Scale(vertices_[i].normal, inverse).normalized();
    }
}

std::shared_ptr<Mesh> MeshBuilder::Finish(std::string name) const {
    // Sized first and filled by index: in the browser every push_back that may throw is a call
    // out through JavaScript and back.
    const std::size_t count = vertices_.size();
    std::vector<Vector3> positions(count);
    std::vector<Vector3> normals(count);
    std::vector<Color> colors(count);
    std::vector<Vector2> uv(count);
    for (std::size_t i = 0; i < count; ++i) {
        positions[i] = vertices_[i].position;
        normals[i] = vertices_[i].normal;
        colors[i] = vertices_[i].color;
        uv[i] = vertices_[i].uv;
    }
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetUV(std::move(uv));
    // Not moved from, since Finish is const: the builder keeps its contents and can be added to
    // and finished again.
    mesh->SetTriangles(triangles_);
    return mesh;
}

void AddBox(MeshBuilder& b, Vector3 center, Vector3 size, Color color) {
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it, clockwise seen from outside.
    const Vector3 faces[6][3] = {
        {Vector3::right(), Vector3::forward(), Vector3::up()},
        {Vector3::left(), Vector3::back(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::forward()},
        {Vector3::down(), Vector3::right(), Vector3::back()},
        {Vector3::forward(), Vector3::left(), Vector3::up()},
        {Vector3::back(), Vector3::right(), Vector3::up()},
    };
    // Every face gets four vertices of its own, because a corner needs a different normal on each
    // of its three faces for the edges to look sharp.
    for (const auto& f : faces) {
        // Scaling an axis by the half size leaves the half extent along it. For size (2, 4, 6) the
        // up axis becomes (0, 2, 0).
        const Vector3 n = Vector3::Scale(f[0], h);
        const Vector3 u = Vector3::Scale(f[1], h);
        const Vector3 v = Vector3::Scale(f[2], h);
        const int first = b.Add(center + n - u - v, f[0], color, {0, 0});
        b.Add(center + n - u + v, f[0], color, {0, 1});
        b.Add(center + n + u + v, f[0], color, {1, 1});
        b.Add(center + n + u - v, f[0], color, {1, 0});
        b.Quad(first, first + 1, first + 2, first + 3);
    }
}

void AddEllipsoid(MeshBuilder& b, Vector3 center, Vector3 radii, Color color, int rows,
                  int columns) {
    b.Grid(rows, columns, [&](float u, float v, Vertex& vertex) {
        // Half a turn from pole to pole: v 0 is the top, 0.5 the equator and 1 the bottom.
        const float theta = v * kTau * 0.5f;
        const float phi = u * kTau;
        const Vector3 unit{std::sin(theta) * std::cos(phi), std::cos(theta),
                           std::sin(theta) * std::sin(phi)};
        vertex.position = center + Vector3::Scale(unit, radii);
        // Divided by the radii for the same reason as in Stretch, so a flattened ellipsoid's
        // normals lean towards its short axis. No radius may be 0.
        vertex.normal = {unit.x / radii.x, unit.y / radii.y, unit.z / radii.z};
        vertex.color = color;
    });
}

void AddLathe(MeshBuilder& b, Vector3 center, const std::vector<Vector2>& profile, Color color,
              int columns) {
    // The points bound the rows, so four points make three. At least two are needed, as the end
    // normals are read from the first and last segment.
    const int rows = static_cast<int>(profile.size()) - 1;
    // The outward normal of each profile segment, (radius, height) turned a quarter.
    std::vector<Vector2> segment(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const Vector2 d =
            profile[static_cast<std::size_t>(i + 1)] - profile[static_cast<std::size_t>(i)];
        // This faces outward when the profile runs from top to bottom: a step straight down, (0,
        // -1), gives (1, 0), away from the axis.
        segment[static_cast<std::size_t>(i)] = Vector2{-d.y, d.x}.normalized();
    }
    b.Grid(rows, columns, [&](float u, float v, Vertex& vertex) {
        // Recovers the profile index from v. Rounding matters, as v * rows can come out slightly
        // below a whole number and truncating would pick the point before.
        const int i = static_cast<int>(std::lround(v * static_cast<float>(rows)));
        const Vector2 point = profile[static_cast<std::size_t>(i)];
        Vector2 normal = i == 0      ? segment.front()
                         : i == rows ? segment.back()
                                     : segment[static_cast<std::size_t>(i - 1)] +
                                           segment[static_cast<std::size_t>(i)];
        // On the axis the surface closes, and its normal points along the axis.
        if (point.x < 1e-5f) {
            normal = {0.0f, i == 0 ? 1.0f : -1.0f};
        }
        const float phi = u * kTau;
        const Vector3 ring{std::cos(phi), 0.0f, std::sin(phi)};
        vertex.position = center + ring * point.x + Vector3::up() * point.y;
        vertex.normal = ring * normal.x + Vector3::up() * normal.y;
        vertex.color = color;
    });
}

// `base` is the middle of the bottom, not of the whole cylinder. The side and the two caps share
// no vertices, which keeps the rims sharp.
void AddCylinder(MeshBuilder& b, Vector3 base, float radius, float height, Color color,
                 int columns) {
    b.Grid(1, columns, [&](float u, float v, Vertex& vertex) {
        const float phi = u * kTau;
        vertex.normal = {std::cos(phi), 0.0f, std::sin(phi)};
        vertex.position =
            base + Vector3{vertex.normal.x * radius, (1.0f - v) * height, vertex.normal.z * radius};
        vertex.color = color;
    });
    for (const bool top : {false, true}) {
        const float y = top ? height : 0.0f;
        const Vector3 normal = top ? Vector3::up() : Vector3::down();
        const int center = b.Add(base + Vector3{0, y, 0}, normal, color, {0.5f, 0.5f});
        // One vertex more than there are columns: the last repeats the first angle, so a + 1 below
        // exists for the final triangle too.
        for (int j = 0; j <= columns; ++j) {
            const float phi = kTau * static_cast<float>(j) / static_cast<float>(columns);
            b.Add(base + Vector3{std::cos(phi) * radius, y, std::sin(phi) * radius}, normal, color,
                  {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (int j = 0; j < columns; ++j) {
            const int a = center + 1 + j;
            // The caps face opposite ways, so their triangles run in opposite orders.
            if (top) {
                b.Triangle(center, a + 1, a);
            } else {
                b.Triangle(center, a, a + 1);
            }
        }
    }
}

void AddTorus(MeshBuilder& b, Vector3 center, float radius, float tube, Color color, int rows,
              int columns) {
    b.Grid(rows, columns, [&](float u, float v, Vertex& vertex) {
        const float phi = u * kTau;
        // Down the outside first, so that the grid faces out.
        const float theta = -v * kTau;
        const Vector3 ring{std::cos(phi), 0.0f, std::sin(phi)};
        vertex.normal = ring * std::cos(theta) + Vector3::up() * std::sin(theta);
        // `radius` reaches the middle of the tube: radius 1 with tube 0.25 spans 1.25 outside and
        // leaves a hole of radius 0.75.
        vertex.position = center + ring * radius + vertex.normal * tube;
        vertex.color = color;
    });
}

namespace {

// Each vertex's weld group, numbered from 0: vertices whose positions share a weld cell share a
// group. Sorting the cells instead of hashing them keeps start-up free of a hash table's
// allocations and probes, a good part of the character's making.
std::vector<int> WeldGroups(const std::vector<Vector3>& positions, std::size_t& groupCount) {
    std::vector<std::pair<std::uint64_t, int>> cells(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        cells[i] = {WeldKey(positions[i]), static_cast<int>(i)};
    }
    // Brings equal keys next to each other; the index carried along leads back to the vertex.
    std::sort(cells.begin(), cells.end());
    std::vector<int> groups(positions.size());
    int group = -1;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        // The number rises at each new key, so sorted keys 7, 7, 9 give groups 0, 0, 1. Starting
        // from -1 makes the count 0 for an empty list.
        if (k == 0 || cells[k].first != cells[k - 1].first) {
            ++group;
        }
        groups[static_cast<std::size_t>(cells[k].second)] = group;
    }
    groupCount = static_cast<std::size_t>(group + 1);
    return groups;
}

}  // namespace

// Each group's areas are summed in the order of the triangles, so the normals do not depend on
// how the groups are found.
std::vector<Vector3> SmoothNormals(const std::vector<Vector3>& positions,
                                   const std::vector<int>& triangles) {
    std::size_t groupCount = 0;
    const std::vector<int> groups = WeldGroups(positions, groupCount);
    std::vector<Vector3> sums(groupCount, Vector3::zero());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::size_t corners[3] = {static_cast<std::size_t>(triangles[t]),
                                        static_cast<std::size_t>(triangles[t + 1]),
                                        static_cast<std::size_t>(triangles[t + 2])};
        const Vector3& a = positions[corners[0]];
        const Vector3& b = positions[corners[1]];
        const Vector3& c = positions[corners[2]];
        // The cross product is twice the triangle's area long, so larger triangles weigh more in
        // the sum and one with no area adds nothing.
        const Vector3 area = Vector3::Cross(b - a, c - a);
        for (std::size_t corner : corners) {
            sums[static_cast<std::size_t>(groups[corner])] += area;
        }
    }
    std::vector<Vector3> normals(positions.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Vertices at the same place get the same normal, which hides the seam where a surface
        // meets itself. It also rounds off the shading of hard edges, such as those of AddBox.
        normals[i] = sums[static_cast<std::size_t>(groups[i])].normalized();
    }
    return normals;
}

// The result is what to add to `rest` to get the normals of the fully moved shape. `rest` and
// `deltas` are read by vertex index and need an entry for each vertex; with `rest` from
// SmoothNormals on the unmoved mesh, a shape that moves nothing gives zeros.
std::vector<Vector3> ShapeNormalDeltas(const Mesh& mesh, const std::vector<Vector3>& rest,
                                       const std::vector<Vector3>& deltas) {
    std::vector<Vector3> moved = mesh.vertices();
    for (std::size_t i = 0; i < moved.size(); ++i) {
        moved[i] += deltas[i];
    }
    std::vector<Vector3> after = SmoothNormals(moved, mesh.triangles());
    for (std::size_t i = 0; i < after.size(); ++i) {
        after[i] -= rest[i];
    }
    return after;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range go past them, so callers
// keep t within it.
Color Mix(Color a, Color b, float t) {
    return Color::LerpUnclamped(a, b, t);
}

float Smooth01(float x) {
    x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace Gulpo::Meshes
