#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Draws a mesh deformed by its blend shapes: each vertex (and normal) moves by weight / 100 of
// every shape's delta. Weights live here, per renderer; the mesh stays shared and untouched.
// The blended vertices are computed lazily, when read after a weight (or the mesh) changed;
// `blendedVersion` changes with every recomputation so a renderer knows when to upload again; no
// two recomputations, of this renderer or any other, share a version, so a renderer made where
// another was destroyed is never taken for it.
// Blended normals are the sum of base and weighted deltas, not normalised: a shader does that.
class SkinnedMeshRenderer : public Renderer {
public:
    Mesh* sharedMesh() const { return mesh_.get(); }
    // As MeshFilter::sharedMeshHandle.
    const std::shared_ptr<Mesh>& sharedMeshHandle() const { return mesh_; }
    // Sizes the weights and the blended buffers for this mesh; all weights start at 0.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    int blendShapeCount() const { return mesh_ ? mesh_->blendShapeCount() : 0; }
    int GetBlendShapeIndex(std::string_view name) const;
    // Weights are clamped to 0..100. An index outside the mesh's shapes logs an error and is
    // ignored (reads give 0).
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    const std::vector<Vector3>& blendedVertices();
    const std::vector<Vector3>& blendedNormals();
    std::uint32_t blendedVersion() const { return blendedVersion_; }

private:
    bool ValidIndex(int index) const;
    void SyncWithMesh();
    void Blend();

    std::shared_ptr<Mesh> mesh_;
    std::vector<float> weights_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::uint32_t meshVersion_ = 0;
    std::uint32_t blendedVersion_ = 0;
    bool dirty_ = true;
};

}  // namespace Engine
