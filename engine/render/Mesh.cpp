/*
 * Stores geometry and checks the other lists against the current positions before taking them.
 * Positions therefore have to be set first, since a different number of them empties everything
 * that depends on their count. A refused list is logged and leaves the mesh and its version
 * untouched; an accepted one is moved in and raises the version.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

template <typename T>
bool Mesh::AcceptPerVertex(const std::vector<T>& values, const char* what) const {
    if (values.empty() || values.size() == vertices_.size()) {
        return true;
    }
    Log::Error("mesh \"" + name_ + "\": " + what + " has " + std::to_string(values.size()) +
               " entries; expected " + std::to_string(vertices_.size()) + " (one per vertex)");
    return false;
}

// New positions invalidate whatever was sized for the old ones, so lists of another length go.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // With an equal count the other lists stay as they are, so normals are not recomputed for the
    // moved vertices.
    if (vertices.size() != vertices_.size()) {
        normals_.clear();
        colors_.clear();
        uv_.clear();
        triangles_.clear();
        blendShapes_.clear();
    }
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (AcceptPerVertex(normals, "normals")) {
        normals_ = std::move(normals);
        Changed();
    }
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (AcceptPerVertex(colors, "colors")) {
        colors_ = std::move(colors);
        Changed();
    }
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    if (AcceptPerVertex(uv, "uv")) {
        uv_ = std::move(uv);
        Changed();
    }
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    const int count = vertexCount();
    // With 4 vertices, indices 0 to 3 pass and a single 4 refuses the whole list. An empty list
    // passes both tests and removes the triangles.
    bool inRange = std::all_of(triangles.begin(), triangles.end(),
                               [count](int i) { return i >= 0 && i < count; });
    if (triangles.size() % 3 != 0 || !inRange) {
        Log::Error("mesh \"" + name_ + "\": triangles need three indices each, all in 0.." +
                   std::to_string(count - 1));
        return;
    }
    triangles_ = std::move(triangles);
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    blendShapes_.clear();
    bounds_ = {};
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2..5, not
    // 0..5.
    Vector3 lo = vertices_.front();
    Vector3 hi = lo;
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < blendShapes_.size(); ++i) {
        // Names are not required to be unique; the first shape added with a name wins.
        if (blendShapes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Mesh::AddBlendShape(std::string name, std::vector<Vector3> deltaVertices,
                         std::vector<Vector3> deltaNormals) {
    // SkinnedMeshRenderer::Blend reads one delta per vertex without checking, so it relies on this
    // exact match.
    if (deltaVertices.size() != vertices_.size()) {
        Log::Error("mesh \"" + name_ + "\": blend shape \"" + name + "\" has " +
                   std::to_string(deltaVertices.size()) + " vertex deltas; expected " +
                   std::to_string(vertices_.size()));
        return false;
    }
    if (!AcceptPerVertex(deltaNormals, "blend shape normals")) {
        return false;
    }
    blendShapes_.push_back({std::move(name), std::move(deltaVertices), std::move(deltaNormals)});
    Changed();
    return true;
}

}  // namespace Engine
