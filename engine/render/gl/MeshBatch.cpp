#include "engine/render/gl/MeshBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace Engine::Gl {

namespace {

// Rounds to the nearest like std::lround, without its call: this runs four times per vertex.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::Clamp01(channel) * 255.0f + 0.5f);
}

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
Bounds WorldBox(const MeshBatch::Item& item, const Matrix4x4* viewProjection, bool& clipOutside) {
    const Bounds& local = item.mesh->bounds();
    glm::vec3 lo(INFINITY);
    glm::vec3 hi(-INFINITY);
    int outside[6] = {};
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 offset((corner & 1 ? 1.0f : -1.0f) * local.extents.x,
                               (corner & 2 ? 1.0f : -1.0f) * local.extents.y,
                               (corner & 4 ? 1.0f : -1.0f) * local.extents.z);
        const glm::vec4 world = item.localToWorld.m * glm::vec4(local.center.glm() + offset, 1.0f);
        lo = glm::min(lo, glm::vec3(world));
        hi = glm::max(hi, glm::vec3(world));
        if (viewProjection) {
            const glm::vec4 clip = viewProjection->m * world;
            outside[0] += clip.x < -clip.w;
            outside[1] += clip.x > clip.w;
            outside[2] += clip.y < -clip.w;
            outside[3] += clip.y > clip.w;
            outside[4] += clip.z < -clip.w;
            outside[5] += clip.z > clip.w;
        }
    }
    clipOutside = false;
    for (int count : outside) {
        clipOutside = clipOutside || count == 8;
    }
    return Bounds::FromMinMax(Vector3(lo), Vector3(hi));
}

}  // namespace

Vector2 WrapTextureOffset(Vector2 offset) {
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
    order_.resize(items_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        order_[i] = static_cast<int>(i);
    }
    // By texture, then in the order added: std::sort with the index as the tie-break keeps the
    // order stable without the scratch memory of std::stable_sort.
    std::sort(order_.begin(), order_.end(), [this](int a, int b) {
        const Texture* ta = items_[a].texture.get();
        const Texture* tb = items_[b].texture.get();
        return ta != tb ? std::less<const Texture*>()(ta, tb) : a < b;
    });
    vertices_.clear();
    indices_.clear();
    ranges_.clear();
    bounds_.resize(items_.size());
    for (int index : order_) {
        const Item& item = items_[index];
        if (item.boundedByMesh && viewProjection) {
            bool outside = false;
            bounds_[index] = WorldBox(item, viewProjection, outside);
            if (outside) {
                continue;
            }
        }
        if (ranges_.empty() || ranges_.back().texture != item.texture) {
            ranges_.push_back({item.texture, static_cast<int>(indices_.size()), 0});
        }
        const std::size_t before = indices_.size();
        Write(item, bounds_[index]);
        ranges_.back().indexCount += static_cast<int>(indices_.size() - before);
    }
}

void MeshBatch::Write(const Item& item, Bounds& bounds) {
    const glm::mat4& m = item.localToWorld.m;
    // Normals go through the inverse transpose, so non-uniform scale keeps them perpendicular.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    const Mesh& mesh = *item.mesh;
    const auto& positions = *item.vertices;
    const bool hasNormals = item.normals && !item.normals->empty();
    const bool hasColors = !mesh.colors().empty();
    const bool hasUv = !mesh.uv().empty();
    const Vector2 offset = WrapTextureOffset(item.uvOffset);
    const std::size_t first = vertices_.size();
    vertices_.resize(first + positions.size());
    MeshVertex* out = vertices_.data() + first;

    glm::vec3 lo(INFINITY);
    glm::vec3 hi(-INFINITY);
    for (std::size_t i = 0; i < positions.size(); ++i, ++out) {
        const glm::vec3 p = glm::vec3(m * glm::vec4(positions[i].glm(), 1.0f));
        const glm::vec3 n =
            normalMatrix * (hasNormals ? (*item.normals)[i].glm() : glm::vec3(0, 1, 0));
        const Color c = hasColors ? mesh.colors()[i] * item.tint : item.tint;
        const Vector2 uv = hasUv ? mesh.uv()[i] : Vector2::zero();
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        *out = {{p.x, p.y, p.z},
                {n.x, n.y, n.z},
                {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
                {uv.x * item.uvScale.x + offset.x, uv.y * item.uvScale.y + offset.y}};
    }
    bounds = Bounds::FromMinMax(Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, hi.y, hi.z));

    // A mirroring transform turns the triangles inside out; swapping two corners turns them back.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    const auto& triangles = mesh.triangles();
    const std::size_t firstIndex = indices_.size();
    indices_.resize(firstIndex + triangles.size() / 3 * 3);
    std::uint32_t* index = indices_.data() + firstIndex;
    const auto base = static_cast<std::uint32_t>(first);
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3, index += 3) {
        index[0] = base + static_cast<std::uint32_t>(triangles[t]);
        index[1] = base + static_cast<std::uint32_t>(triangles[mirrored ? t + 2 : t + 1]);
        index[2] = base + static_cast<std::uint32_t>(triangles[mirrored ? t + 1 : t + 2]);
    }
}

}  // namespace Engine::Gl
