/*
 * Adds weighted blend shape offsets to a mesh's positions and normals, only when the result is
 * asked for. Changing a weight or the mesh just sets a dirty flag. blendedVertices and
 * blendedNormals both call Blend, which first catches up with edits to the shared mesh and then
 * recomputes both buffers if needed, so the second of the two calls finds the work done.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The engine runs on one thread.
std::uint32_t NextBlendedVersion() {
    // One counter serves all renderers, so blends made by different renderers get different
    // numbers.
    static std::uint32_t last = 0;
    return ++last;
}

}  // namespace

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Zeroes the weights first, because SyncWithMesh keeps existing ones when it resizes.
    weights_.assign(static_cast<std::size_t>(blendShapeCount()), 0.0f);
    SyncWithMesh();
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    return mesh_ ? mesh_->GetBlendShapeIndex(name) : -1;
}

bool SkinnedMeshRenderer::ValidIndex(int index) const {
    if (index >= 0 && index < blendShapeCount()) {
        return true;
    }
    Log::Error("blend shape index " + std::to_string(index) + " is out of range; the mesh has " +
               std::to_string(blendShapeCount()) + " blend shapes");
    return false;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // A shape added to the mesh since the last sync has no entry in weights_ yet and reads as 0.
    if (!ValidIndex(index) || static_cast<std::size_t>(index) >= weights_.size()) {
        return 0.0f;
    }
    return weights_[index];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!ValidIndex(index)) {
        return;
    }
    if (static_cast<std::size_t>(index) >= weights_.size()) {
        weights_.resize(static_cast<std::size_t>(blendShapeCount()), 0.0f);
    }
    weight = std::clamp(weight, 0.0f, 100.0f);
    if (weights_[index] != weight) {
        weights_[index] = weight;
        dirty_ = true;
    }
}

const std::vector<Vector3>& SkinnedMeshRenderer::blendedVertices() {
    Blend();
    return vertices_;
}

const std::vector<Vector3>& SkinnedMeshRenderer::blendedNormals() {
    Blend();
    return normals_;
}

// The buffers are sized once per mesh change (at set-up), never while blending.
void SkinnedMeshRenderer::SyncWithMesh() {
    if (!mesh_) {
        vertices_.clear();
        normals_.clear();
    } else {
        vertices_.resize(mesh_->vertices().size());
        normals_.resize(mesh_->normals().size());
        weights_.resize(static_cast<std::size_t>(blendShapeCount()), 0.0f);
        meshVersion_ = mesh_->version();
    }
    dirty_ = true;
}

void SkinnedMeshRenderer::Blend() {
    // Must come before the loops below, which need buffers and weights of the mesh's current
    // sizes.
    if (mesh_ && mesh_->version() != meshVersion_) {
        SyncWithMesh();
    }
    if (!dirty_ || !mesh_) {
        return;
    }
    // Starts again from the mesh's own data, so offsets do not pile up from one blend to the next.
    std::copy(mesh_->vertices().begin(), mesh_->vertices().end(), vertices_.begin());
    std::copy(mesh_->normals().begin(), mesh_->normals().end(), normals_.begin());
    for (std::size_t s = 0; s < weights_.size(); ++s) {
        if (weights_[s] == 0.0f) {
            continue;
        }
        // Weight 50 gives 0.5, so a delta of 2 moves the vertex by 1.
        const float t = weights_[s] / 100.0f;
        const BlendShape& shape = mesh_->GetBlendShape(static_cast<int>(s));
        for (std::size_t v = 0; v < vertices_.size(); ++v) {
            vertices_[v] += shape.deltaVertices[v] * t;
        }
        // Passes over shapes without normal deltas and meshes without normals.
        if (shape.deltaNormals.size() == normals_.size()) {
            for (std::size_t v = 0; v < normals_.size(); ++v) {
                normals_[v] += shape.deltaNormals[v] * t;
            }
        }
    }
    dirty_ = false;
    blendedVersion_ = NextBlendedVersion();
}

}  // namespace Engine
