/*
 * Turns the meshes queued for a frame into a list of draws sorted by depth, with a world box for
 * each item. Calls run Begin, Add per item, then Finish, which may leave out items outside the
 * view, measures the rest through VertexBox and sorts. The draws point into the queued items, so
 * they hold only until the next Begin or Add. Measured boxes are cached by place in the queue,
 * which pays off when items arrive in the same order each frame.
 */
#include "engine/render/gl/MeshBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

namespace Engine::Gl {

namespace {

bool Drawable(const MeshBatch::Item& item) {
    if (!item.mesh || !item.vertices) {
        return false;
    }
    const std::size_t count = item.vertices->size();
    return count > 0 && count == static_cast<std::size_t>(item.mesh->vertexCount()) &&
           (!item.normals || item.normals->empty() || item.normals->size() == count) &&
           !item.mesh->triangles().empty();
}

// The mesh's bounds carried to the world; `clipOutside` tells whether all eight corners lie
// beyond one plane of the view's clip space (which holds behind the camera too).
Bounds WorldBox(const MeshBatch::Item& item, const Matrix4x4& viewProjection, bool& clipOutside) {
    const Bounds& local = item.mesh->bounds();
    glm::vec3 lo(INFINITY);
    glm::vec3 hi(-INFINITY);
    int outside[6] = {};
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the corner number choose the signs: corner 5, binary 101, is +x,
        // -y, +z.
        const glm::vec3 offset((corner & 1 ? 1.0f : -1.0f) * local.extents.x,
                               (corner & 2 ? 1.0f : -1.0f) * local.extents.y,
                               (corner & 4 ? 1.0f : -1.0f) * local.extents.z);
        const glm::vec4 world = item.localToWorld.m * glm::vec4(local.center.glm() + offset, 1.0f);
        lo = glm::min(lo, glm::vec3(world));
        hi = glm::max(hi, glm::vec3(world));
        const glm::vec4 clip = viewProjection.m * world;
        // Comparing with w instead of dividing by it keeps the test right for corners behind the
        // camera, where w is negative and a division would flip the signs.
        outside[0] += clip.x < -clip.w;
        outside[1] += clip.x > clip.w;
        outside[2] += clip.y < -clip.w;
        outside[3] += clip.y > clip.w;
        outside[4] += clip.z < -clip.w;
        outside[5] += clip.z > clip.w;
    }
    clipOutside = false;
    // One plane must have all eight corners beyond it. A box with four corners past the left plane
    // and four past the right may span the view, so it stays.
    for (int count : outside) {
        clipOutside = clipOutside || count == 8;
    }
    return Bounds::FromMinMax(Vector3(lo), Vector3(hi));
}

std::uint32_t GeometryVersion(const MeshBatch::Item& item) {
    return item.deformer ? item.deformedVersion : item.mesh->version();
}

}  // namespace

Vector2 WrapTextureOffset(Vector2 offset) {
    // Floor rounds down for negatives too, so -0.25 wraps to 0.75 and 2.25 to 0.25.
    return {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
}

void MeshBatch::Begin() {
    items_.clear();
}

void MeshBatch::Add(const Item& item) {
    if (Drawable(item)) {
        items_.push_back(item);
    }
}

void MeshBatch::Finish(const Matrix4x4* viewProjection) {
    draws_.clear();
    triangles_ = 0;
    hasCoveredFromBottom_ = false;
    bounds_.resize(items_.size());
    // Grows but never shrinks, so a frame with fewer items keeps the cached boxes of the later
    // slots.
    if (turnedBoxes_.size() < items_.size()) {
        turnedBoxes_.resize(items_.size());
    }
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const Item& item = items_[index];
        if (item.boundedByMesh && viewProjection) {
            bool outside = false;
            bounds_[index] = WorldBox(item, *viewProjection, outside);
            if (outside) {
                continue;
            }
        }
        bounds_[index] = VertexBox(item, turnedBoxes_[index]);
        const glm::mat3 linear(item.localToWorld.m);
        Draw draw;
        draw.item = &item;
        draw.normalMatrix = glm::transpose(glm::inverse(linear));
        draw.uvOffset = WrapTextureOffset(item.uvOffset);
        // A scale of (-1, 1, 1) has determinant -1 and mirrors; two negative axes cancel out.
        draw.mirrored = glm::determinant(linear) < 0.0f;
        draw.triangles = static_cast<int>(item.mesh->triangles().size() / 3);
        if (viewProjection) {
            draw.depth = (viewProjection->m * glm::vec4(bounds_[index].center.glm(), 1.0f)).w;
            NoteCoveredRows(item, turnedBoxes_[index].filledSide, draw.mirrored, *viewProjection);
        }
        triangles_ += draw.triangles;
        draws_.push_back(draw);
    }
    // Nearest first, then in the order added (the items' storage is in that order): std::sort
    // with that tie-break keeps the order stable without the scratch memory of std::stable_sort.
    std::sort(draws_.begin(), draws_.end(), [](const Draw& a, const Draw& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.item < b.item;
    });
}

void MeshBatch::NoteCoveredRows(const Item& item, int filledSide, bool mirrored,
                                const Matrix4x4& viewProjection) {
    CoveredRows rows;
    if (!RowsCovered(*item.mesh, filledSide, viewProjection.m * item.localToWorld.m, mirrored,
                     rows) ||
        rows.bottom > -1.0f) {
        return;
    }
    // Each candidate here reaches the bottom edge at -1, so the ranges nest and the higher top
    // wins: of -0.2 and 0.1, 0.1 is kept.
    if (!hasCoveredFromBottom_ || rows.top > coveredFromBottom_.top) {
        coveredFromBottom_ = rows;
        hasCoveredFromBottom_ = true;
    }
}

Bounds MeshBatch::VertexBox(const Item& item, TurnedBox& cached) const {
    const glm::mat4& m = item.localToWorld.m;
    const glm::mat3 linear(m);
    const std::uint32_t version = GeometryVersion(item);
    // The slot's shared pointer keeps the old mesh alive, so a new one cannot match by reusing its
    // address. The deformer is compared as well because mesh and blend versions come from
    // different sources and could coincide.
    if (cached.mesh != item.mesh || cached.deformer != item.deformer || cached.version != version ||
        cached.linear != linear) {
        glm::vec3 lo(INFINITY);
        glm::vec3 hi(-INFINITY);
        for (const Vector3& position : *item.vertices) {
            const glm::vec3 p =
                linear[0] * position.x + linear[1] * position.y + linear[2] * position.z;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const int filledSide = item.deformer ? 0 : FilledRectangleSide(*item.mesh);
        cached = {item.mesh, version, item.deformer, linear, lo, hi, filledSide};
    }
    const glm::vec3 move(m[3]);
    return Bounds::FromMinMax(Vector3(cached.lo + move), Vector3(cached.hi + move));
}

}  // namespace Engine::Gl
