#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {

// One named blend shape: per-vertex offsets reached at weight 100.
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;
};

// Geometry as a renderer reads it: per-vertex positions, normals, colours and texture
// coordinates, triangle indices, and the blend shapes a SkinnedMeshRenderer can weight.
// Every change bumps `version`, which is how a renderer knows to upload the mesh again.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    std::uint32_t version() const { return version_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setting the positions recomputes the bounds; positions of another count drop the other
    // per-vertex lists, the triangles and the blend shapes, which no longer fit. Normals,
    // colours and uv are either empty or one per vertex; other lengths are refused with an error.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);
    // Three indices per triangle, each below vertexCount; anything else is refused.
    const std::vector<int>& triangles() const { return triangles_; }
    void SetTriangles(std::vector<int> triangles);
    // Drops the geometry and the blend shapes.
    void Clear();

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();

    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    // -1 when no shape has this name.
    int GetBlendShapeIndex(std::string_view name) const;
    const BlendShape& GetBlendShape(int index) const { return blendShapes_.at(index); }
    // Deltas are one per vertex; normal deltas may be left empty (the normals do not move).
    // Refused with an error when the lengths do not match the vertices.
    bool AddBlendShape(std::string name, std::vector<Vector3> deltaVertices,
                       std::vector<Vector3> deltaNormals = {});

private:
    template <typename T>
    bool AcceptPerVertex(const std::vector<T>& values, const char* what) const;
    void Changed() { ++version_; }

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    std::uint32_t version_ = 0;
};

}  // namespace Engine
