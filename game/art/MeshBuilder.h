#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace Gulpo::Meshes {

// One corner of the geometry being gathered.
struct Vertex {
    Engine::Vector3 position;
    Engine::Vector3 normal;
    Engine::Color color;
    Engine::Vector2 uv;
};

// Geometry gathered part by part before it becomes one mesh. Front faces wind clockwise seen
// from the side their normal points to: for a triangle (a, b, c), Cross(b - a, c - a) points
// out of the surface.
class MeshBuilder {
public:
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    std::vector<Vertex>& vertices() { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    int Add(const Vertex& vertex);
    int Add(Engine::Vector3 position, Engine::Vector3 normal, Engine::Color color,
            Engine::Vector2 uv = {});
    void Triangle(int a, int b, int c);
    // Corners in clockwise order seen from the front.
    void Quad(int a, int b, int c, int d);

    // A grid of (rows + 1) x (columns + 1) vertices from `point(u, v, vertex)`, u and v in
    // 0..1. Its front is the side Cross(dP/du, dP/dv) points to. Returns the first index.
    template <typename Point>
    int Grid(int rows, int columns, Point&& point) {
        const int first = vertexCount();
        for (int i = 0; i <= rows; ++i) {
            for (int j = 0; j <= columns; ++j) {
                Vertex vertex;
                const float u = static_cast<float>(j) / static_cast<float>(columns);
                const float v = static_cast<float>(i) / static_cast<float>(rows);
                vertex.uv = {u, 1.0f - v};
                point(u, v, vertex);
                Add(vertex);
            }
        }
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                const int a = first + i * (columns + 1) + j;
                const int below = a + columns + 1;
                Quad(a, a + 1, below + 1, below);
            }
        }
        return first;
    }

    // Vertices added from `first` on, recoloured by `paint(vertex)`.
    template <typename Painter>
    void Paint(int first, Painter&& paint) {
        for (std::size_t i = static_cast<std::size_t>(first); i < vertices_.size(); ++i) {
            paint(vertices_[i]);
        }
    }

    // Turns, then moves, everything added from `first` on.
    void Place(int first, Engine::Quaternion rotation, Engine::Vector3 offset);
    // Scales everything added from `first` on about the origin; normals follow.
    void Stretch(int first, Engine::Vector3 scale);

    std::shared_ptr<Engine::Mesh> Finish(std::string name) const;

private:
    std::vector<Vertex> vertices_;
    std::vector<int> triangles_;
};

// Primitives. Each paints one colour; repaint with MeshBuilder::Paint for patterns.
void AddBox(MeshBuilder& b, Engine::Vector3 center, Engine::Vector3 size, Engine::Color color);
// Radii along X, Y and Z; `rows` from pole to pole, `columns` around Y.
void AddEllipsoid(MeshBuilder& b, Engine::Vector3 center, Engine::Vector3 radii,
                  Engine::Color color, int rows = 12, int columns = 18);
// A solid of revolution about Y through `profile` points (radius, height), listed from the top
// down; a radius of 0 closes the shape on the axis.
void AddLathe(MeshBuilder& b, Engine::Vector3 center, const std::vector<Engine::Vector2>& profile,
              Engine::Color color, int columns = 18);
// Upright along Y, its base on `base`, capped at both ends.
void AddCylinder(MeshBuilder& b, Engine::Vector3 base, float radius, float height,
                 Engine::Color color, int columns = 18);
// Flat in the XZ plane.
void AddTorus(MeshBuilder& b, Engine::Vector3 center, float radius, float tube, Engine::Color color,
              int rows = 12, int columns = 24);
// A tube of `radius(t)` along `path(t)`, t in 0..1, with rounded-off ends where the radius
// reaches 0.
template <typename Path, typename Radius>
void AddTube(MeshBuilder& b, int rows, int columns, Engine::Color color, Path&& path,
             Radius&& radius);

// Area-weighted vertex normals, shared by vertices at the same position so that seams of the
// texture layout do not show as creases.
std::vector<Engine::Vector3> SmoothNormals(const std::vector<Engine::Vector3>& positions,
                                           const std::vector<int>& triangles);

// The normal offsets that go with moving each vertex by `deltas`, measured the same way as
// SmoothNormals so that weight 0 keeps the mesh's own normals. `rest` is SmoothNormals of the
// mesh as it stands, made once for all of its shapes.
std::vector<Engine::Vector3> ShapeNormalDeltas(const Engine::Mesh& mesh,
                                               const std::vector<Engine::Vector3>& rest,
                                               const std::vector<Engine::Vector3>& deltas);

Engine::Color Mix(Engine::Color a, Engine::Color b, float t);
float Smooth01(float x);

template <typename Path, typename Radius>
void AddTube(MeshBuilder& b, int rows, int columns, Engine::Color color, Path&& path,
             Radius&& radius) {
    using Engine::Vector3;
    b.Grid(rows, columns, [&](float u, float v, Vertex& vertex) {
        constexpr float kStep = 1e-3f;
        const Vector3 centre = path(v);
        const Vector3 ahead = path(v < 1.0f - kStep ? v + kStep : v);
        const Vector3 behind = path(v > kStep ? v - kStep : v);
        const Vector3 along = (ahead - behind).normalized();
        Vector3 side = Vector3::Cross(along, Vector3::up());
        if (side.sqrMagnitude() < 1e-6f) {
            side = Vector3::Cross(along, Vector3::right());
        }
        side = side.normalized();
        const Vector3 lift = Vector3::Cross(side, along).normalized();
        // Turning against u keeps Cross(dP/du, dP/dv) pointing out of the tube.
        const float angle = -u * 6.28318530718f;
        const Vector3 out = side * std::cos(angle) + lift * std::sin(angle);
        vertex.position = centre + out * radius(v);
        vertex.normal = out;
        vertex.color = color;
    });
}

}  // namespace Gulpo::Meshes
