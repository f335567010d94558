#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine::Gl {

// One vertex of the lit scene, already in world space.
struct MeshVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

// A run of indices drawn with one texture (null: none).
struct MeshRange {
    std::shared_ptr<const Texture> texture;
    int firstIndex = 0;
    int indexCount = 0;
};

// The frame's meshes, transformed on the CPU into one vertex and index list so that the whole
// lit scene draws in one call per texture. Items are queued with Add, then Finish groups them
// by texture (in the order added within a texture) and writes the lists. The storage is kept
// from frame to frame: once it has grown to a scene's size, a frame allocates nothing.
class MeshBatch {
public:
    struct Item {
        const Mesh* mesh = nullptr;
        // Positions and normals to draw: the mesh's own, or a blend-shape renderer's blend.
        // Colours, texture coordinates and triangles always come from the mesh.
        const std::vector<Vector3>* vertices = nullptr;
        const std::vector<Vector3>* normals = nullptr;
        Matrix4x4 localToWorld;
        // The material colour, multiplied into every vertex colour.
        Color tint = Color::white();
        std::shared_ptr<const Texture> texture;
        Vector2 uvScale = Vector2::one();
        Vector2 uvOffset = Vector2::zero();
        // Whether the mesh's own bounds hold everything drawn, so that an item outside the
        // view can be left out. Not so for blend shapes, which move vertices past them.
        bool boundedByMesh = true;
    };

    void Begin();
    // Items without a mesh, without vertices or whose lists do not match the mesh are skipped.
    void Add(const Item& item);
    // Items bounded by their mesh and wholly outside the view of `viewProjection` are left
    // out of the lists (their world boxes are still reported); with none, every item is kept.
    void Finish(const Matrix4x4* viewProjection = nullptr);

    std::span<const MeshVertex> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::span<const MeshRange> ranges() const { return ranges_; }
    // World-space box of each added item, in the order added, drawn or not.
    std::span<const Bounds> bounds() const { return bounds_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

private:
    void Write(const Item& item, Bounds& bounds);

    std::vector<Item> items_;
    std::vector<int> order_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<MeshRange> ranges_;
    std::vector<Bounds> bounds_;
};

// A texture offset that grows without bound draws the same wrapped into 0..1, and keeps the
// precision of the texture coordinates.
Vector2 WrapTextureOffset(Vector2 offset);

}  // namespace Engine::Gl
