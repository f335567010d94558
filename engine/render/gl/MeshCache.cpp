/*
 * Keeps mesh geometry in GL buffers and writes it again only when a version shows that it changed.
 * Bind is the way in: it finds or uploads the mesh's static buffers through Static and, for a
 * deformed item, takes the next slot, whose own buffer holds the blended positions and normals
 * while colours, texture coordinates and indices are read from the static buffers. A slot
 * therefore depends on the mesh's geometry, and has to be arranged again when its mesh or that
 * mesh's version differs. Bind leaves the right vertex array bound and returns the index count for
 * the draw call.
 */
#include "engine/render/gl/MeshCache.h"

#include <algorithm>

namespace Engine::Gl {

namespace {

constexpr GLsizei kStride = sizeof(MeshVertex);
static_assert(sizeof(int) == sizeof(GLuint), "triangle indices go to GL as they are");

// GL records the buffer bound to GL_ARRAY_BUFFER at this moment into the bound vertex array, so
// both must be bound before the call.
void Attribute(GLuint location, GLint components, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

// Colours and texture coordinates from the mesh's own buffer.
void MeshAttributes(GLuint vertexBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    Attribute(2, 4, kStride, offsetof(MeshVertex, color));
    Attribute(3, 2, kStride, offsetof(MeshVertex, uv));
}

// What the shader reads where the mesh has no list: normals up, white, the texture's corner.
void Fill(const Mesh& mesh, std::vector<MeshVertex>& out) {
    const auto& positions = mesh.vertices();
    const bool hasNormals = !mesh.normals().empty();
    const bool hasColors = !mesh.colors().empty();
    const bool hasUv = !mesh.uv().empty();
    // Resizing the shared scratch list keeps its storage, so later uploads of meshes no larger do
    // not allocate.
    out.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 p = positions[i];
        const Vector3 n = hasNormals ? mesh.normals()[i] : Vector3::up();
        const Color c = hasColors ? mesh.colors()[i] : Color::white();
        const Vector2 uv = hasUv ? mesh.uv()[i] : Vector2::zero();
        out[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
    }
}

}  // namespace

MeshCache::~MeshCache() {
    // Deleting GL objects needs their context, so it must still be current when the cache is
    // destroyed.
    for (auto& [address, geometry] : meshes_) {
        glDeleteVertexArrays(1, &geometry.vertexArray);
        glDeleteBuffers(1, &geometry.vertexBuffer);
        glDeleteBuffers(1, &geometry.indexBuffer);
    }
    for (Deformed& deformed : deformed_) {
        glDeleteVertexArrays(1, &deformed.vertexArray);
        glDeleteBuffers(1, &deformed.buffer);
    }
}

GLsizei MeshCache::Bind(const MeshBatch::Draw& draw, FrameStats& stats) {
    const MeshBatch::Item& item = *draw.item;
    // This comes first even for a deformed item: it brings the static buffers and geometry.version
    // up to date before the slot is compared with them.
    Geometry& geometry = Static(item.mesh, stats);
    if (!item.deformer) {
        glBindVertexArray(geometry.vertexArray);
        return geometry.indexCount;
    }
    // Slots are handed out in the order deformed items are drawn, not tied to a renderer. As long
    // as that order stays the same, each renderer meets its own slot again and an unchanged blend
    // needs no upload.
    if (nextDeformed_ == deformed_.size()) {
        Deformed& made = deformed_.emplace_back();
        glGenVertexArrays(1, &made.vertexArray);
        glGenBuffers(1, &made.buffer);
    }
    Deformed& deformed = deformed_[nextDeformed_++];
    // With another mesh or another version, the vertex count may differ, and with it the offset
    // where the normals start. Clearing the deformer then forces the write below, since
    // item.deformer is not null here.
    if (deformed.mesh != item.mesh || deformed.meshVersion != geometry.version) {
        Arrange(deformed, geometry);
        deformed.deformer = nullptr;
    }
    glBindVertexArray(deformed.vertexArray);
    if (deformed.deformer != item.deformer || deformed.version != item.deformedVersion) {
        WriteDeformed(deformed, item, stats);
    }
    return geometry.indexCount;
}

MeshCache::Geometry& MeshCache::Static(const std::shared_ptr<const Mesh>& mesh, FrameStats& stats) {
    auto found = meshes_.find(mesh.get());
    if (found == meshes_.end()) {
        // Unused meshes are looked for only when a new one arrives, so frames that draw known
        // meshes skip the scan. The mesh about to be added is not in the map yet.
        ReleaseUnused();
        Geometry made;
        made.mesh = mesh;
        glGenVertexArrays(1, &made.vertexArray);
        glGenBuffers(1, &made.vertexBuffer);
        glGenBuffers(1, &made.indexBuffer);
        glBindVertexArray(made.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, made.vertexBuffer);
        // The element buffer binding belongs to the bound vertex array, so binding that array
        // later brings the indices with it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made.indexBuffer);
        Attribute(0, 3, kStride, offsetof(MeshVertex, position));
        Attribute(1, 3, kStride, offsetof(MeshVertex, normal));
        MeshAttributes(made.vertexBuffer);
        // The map is keyed by address. The entry's shared pointer keeps the mesh alive, so the
        // address cannot be reused by another mesh while the entry exists.
        found = meshes_.emplace(mesh.get(), std::move(made)).first;
        Write(found->second, stats);
    } else if (found->second.version != mesh->version()) {
        Write(found->second, stats);
    }
    return found->second;
}

// Into the buffers the vertex array already names; the element buffer is the array's.
void MeshCache::Write(Geometry& geometry, FrameStats& stats) {
    const Mesh& mesh = *geometry.mesh;
    Fill(mesh, vertices_);
    // Needed before the index upload below: GL_ELEMENT_ARRAY_BUFFER means the buffer of whichever
    // vertex array is bound, and without this another mesh's indices would be overwritten.
    glBindVertexArray(geometry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer);
    const std::size_t vertexBytes = vertices_.size() * sizeof(MeshVertex);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices_.data(),
                 GL_STATIC_DRAW);
    // The triangles are whole (the mesh refuses a list that is not), and indices are never
    // negative, so the ints go as they are.
    const auto& triangles = mesh.triangles();
    const std::size_t indexBytes = triangles.size() * sizeof(int);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), triangles.data(),
                 GL_STATIC_DRAW);
    geometry.indexCount = static_cast<GLsizei>(triangles.size());
    geometry.version = mesh.version();
    stats.Wrote(vertexBytes + indexBytes);
    // Counts writes of static geometry only; blends written by WriteDeformed show up in the
    // frame's byte count alone.
    ++uploads_;
}

// Positions first, then normals, in the renderer's buffer; a mesh without normals keeps its
// buffer's upward ones.
void MeshCache::Arrange(Deformed& deformed, const Geometry& geometry) {
    const Mesh& mesh = *geometry.mesh;
    const std::size_t count = static_cast<std::size_t>(mesh.vertexCount());
    glBindVertexArray(deformed.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, deformed.buffer);
    // The buffer grows but never shrinks, so a slot can pass between meshes without being
    // allocated each time. Room for normals is reserved even if the mesh has none. With a 12-byte
    // Vector3, 100 vertices need 2400 bytes and the normals start at byte 1200.
    if (deformed.capacity < count * 2 * sizeof(Vector3)) {
        deformed.capacity = count * 2 * sizeof(Vector3);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(deformed.capacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    Attribute(0, 3, sizeof(Vector3), 0);
    if (!mesh.normals().empty()) {
        Attribute(1, 3, sizeof(Vector3), count * sizeof(Vector3));
    } else {
        // Switching the bound buffer affects only the attributes set from here on; positions keep
        // pointing at the slot's own buffer.
        glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer);
        Attribute(1, 3, kStride, offsetof(MeshVertex, normal));
    }
    MeshAttributes(geometry.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.indexBuffer);
    // Besides marking what the slot is laid out for, this reference raises the mesh's use count,
    // so ReleaseUnused cannot delete the static buffers that the slot's vertex array still names.
    deformed.mesh = geometry.mesh;
    deformed.meshVersion = geometry.version;
}

void MeshCache::WriteDeformed(Deformed& deformed, const MeshBatch::Item& item, FrameStats& stats) {
    glBindBuffer(GL_ARRAY_BUFFER, deformed.buffer);
    const std::size_t positionBytes = item.vertices->size() * sizeof(Vector3);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positionBytes),
                    item.vertices->data());
    std::size_t written = positionBytes;
    // Matches the layout made by Arrange: for a mesh without normals the shader reads them from
    // the static buffer, so writing them here would be wasted.
    if (item.normals && item.normals->size() == item.vertices->size() &&
        !item.mesh->normals().empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(positionBytes),
                        static_cast<GLsizeiptr>(positionBytes), item.normals->data());
        written += positionBytes;
    }
    // Recorded together because Bind skips the upload only when both the renderer and its blend
    // version match.
    deformed.deformer = item.deformer;
    deformed.version = item.deformedVersion;
    stats.Wrote(written);
}

void MeshCache::ReleaseUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A count of 1 means the cache's entry is the last owner. A mesh still held by a deformed
        // slot or a queued item counts higher and stays.
        if (it->second.mesh.use_count() == 1) {
            glDeleteVertexArrays(1, &it->second.vertexArray);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            // erase returns the next entry, which keeps the loop valid after the current one is
            // gone.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine::Gl
