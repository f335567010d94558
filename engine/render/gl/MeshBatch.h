#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/CoveredRows.h"

namespace Engine::Gl {

// The frame's meshes as the lit shader draws them: one draw per mesh, in its own space, with
// its transform, tint and texture transform, nearest first. The geometry stays on the GPU
// (MeshCache); nothing here touches a vertex except to find the world box an item covers.
// Items are queued with Add, then Finish culls them, orders them and finds their boxes. The
// storage is kept from frame to frame: once it has grown to a scene's size, a frame allocates
// nothing.
class MeshBatch {
public:
    struct Item {
        std::shared_ptr<const Mesh> mesh;
        // Positions and normals to draw: the mesh's own, or a blend-shape renderer's blend.
        // Colours, texture coordinates and triangles always come from the mesh.
        const std::vector<Vector3>* vertices = nullptr;
        const std::vector<Vector3>* normals = nullptr;
        // The blend-shape renderer whose blend `vertices` and `normals` are, and the version of
        // that blend (new with every change, never repeated by another renderer); null when
        // they are the mesh's own.
        const void* deformer = nullptr;
        std::uint32_t deformedVersion = 0;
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

    // What one draw call needs beyond its item.
    struct Draw {
        const Item* item = nullptr;
        // The inverse transpose of the transform's 3 x 3 part, so that non-uniform scale keeps
        // the normals perpendicular to the surface.
        glm::mat3 normalMatrix{1.0f};
        // The texture offset wrapped into one repeat.
        Vector2 uvOffset;
        // A mirroring transform turns the triangles inside out: their front faces are then
        // the counter-clockwise ones.
        bool mirrored = false;
        int triangles = 0;
        // How far ahead of the camera the centre of the item's world box lies (clip w); 0
        // without a view.
        float depth = 0.0f;
    };

    void Begin();
    // Items without a mesh, without vertices or whose lists do not match the mesh are skipped.
    void Add(const Item& item);
    // Items bounded by their mesh and wholly outside the view of `viewProjection` are left
    // out of the draws (their world boxes are still reported); with none, every item is kept.
    void Finish(const Matrix4x4* viewProjection = nullptr);

    // Nearest to the camera first, so that what a nearer mesh hides fails the depth test
    // before it is shaded; then in the order added.
    std::span<const Draw> draws() const { return draws_; }
    // World-space box of each added item, in the order added, drawn or not: the exact box of
    // a drawn item's vertices, the box of its mesh's bounds for one left out.
    std::span<const Bounds> bounds() const { return bounds_; }
    int triangleCount() const { return triangles_; }
    // The rows that one drawn mesh (a floor: a flat rectangle its triangles fill, not a blend
    // shape's) covers whole and upwards from the bottom of the frame, the highest such; false
    // when no drawn mesh covers the bottom row whole. Needs the view given to Finish.
    bool coveredFromBottom(CoveredRows& rows) const {
        rows = coveredFromBottom_;
        return hasCoveredFromBottom_;
    }

private:
    // The box of an item's vertices turned by the 3 x 3 part of its transform, before the
    // translation: kept per item slot, it is found again only when the item's geometry or the
    // turn, scale or shear of its transform changes, not when the object just moves.
    struct TurnedBox {
        std::shared_ptr<const Mesh> mesh;
        std::uint32_t version = 0;
        const void* deformer = nullptr;
        glm::mat3 linear{0.0f};
        glm::vec3 lo{0.0f};
        glm::vec3 hi{0.0f};
        // FilledRectangleSide of the mesh, found with the box.
        int filledSide = 0;
    };
    void NoteCoveredRows(const Item& item, int filledSide, bool mirrored,
                         const Matrix4x4& viewProjection);
    Bounds VertexBox(const Item& item, TurnedBox& cached) const;

    std::vector<Item> items_;
    std::vector<Draw> draws_;
    std::vector<Bounds> bounds_;
    std::vector<TurnedBox> turnedBoxes_;
    int triangles_ = 0;
    CoveredRows coveredFromBottom_;
    bool hasCoveredFromBottom_ = false;
};

// A texture offset that grows without bound draws the same wrapped into 0..1, and keeps the
// precision of the texture coordinates.
Vector2 WrapTextureOffset(Vector2 offset);

}  // namespace Engine::Gl
