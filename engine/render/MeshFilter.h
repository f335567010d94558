#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

// Hands its object's MeshRenderer the mesh to draw. Meshes are shared: editing one changes every
// object that shows it.
class MeshFilter : public Component {
public:
    Mesh* sharedMesh() const { return mesh_.get(); }
    // The mesh with a share of its ownership: a renderer keeping a GPU copy of it holds on to
    // it, so that no other mesh can take its address while the copy is kept.
    const std::shared_ptr<Mesh>& sharedMeshHandle() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

// Draws the mesh of the MeshFilter on the same object with its material.
class MeshRenderer : public Renderer {};

}  // namespace Engine
