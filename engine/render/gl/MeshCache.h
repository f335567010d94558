#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/MeshBatch.h"

namespace Engine::Gl {

// The lit shader's vertex inputs, in the mesh's own space.
struct MeshVertex {
    float position[3];
    float normal[3];
    float color[4];
    float uv[2];
};

// GL buffers for the scene's meshes, so that what does not change stays on the GPU: a mesh's
// vertices and triangles are written the first time it is drawn and again only when its
// version changes, however its objects move. A blend-shape renderer's positions and normals
// go to a buffer of its own, written when its blend changes; its colours, texture coordinates
// and triangles are read from its mesh's buffers.
//
// Like TextureCache it holds on to every mesh it wrote, so that no other mesh can take the
// address while its buffers are kept; when a new mesh shows up, the ones nobody else holds any
// more are let go with their buffers. Nothing is made or freed on a frame that shows no new
// mesh and no more blend-shape renderers than before.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Call before the frame's first Bind: the blend-shape buffers are handed out in the order
    // of the frame's draws.
    void BeginFrame() { nextDeformed_ = 0; }
    // Binds the vertex array that draws `draw`, writing what changed (counted in `stats`), and
    // gives the number of indices to draw.
    GLsizei Bind(const MeshBatch::Draw& draw, FrameStats& stats);

    // Meshes written so far, counting each write again after a change.
    int uploads() const { return uploads_; }
    int size() const { return static_cast<int>(meshes_.size()); }

private:
    struct Geometry {
        std::shared_ptr<const Mesh> mesh;
        std::uint32_t version = 0;
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    struct Deformed {
        // The mesh whose colours, texture coordinates and triangles the array reads.
        std::shared_ptr<const Mesh> mesh;
        std::uint32_t meshVersion = 0;
        const void* deformer = nullptr;
        std::uint32_t version = 0;
        GLuint vertexArray = 0;
        GLuint buffer = 0;
        std::size_t capacity = 0;
    };

    Geometry& Static(const std::shared_ptr<const Mesh>& mesh, FrameStats& stats);
    void Write(Geometry& geometry, FrameStats& stats);
    void Arrange(Deformed& deformed, const Geometry& geometry);
    void WriteDeformed(Deformed& deformed, const MeshBatch::Item& item, FrameStats& stats);
    void ReleaseUnused();

    std::unordered_map<const Mesh*, Geometry> meshes_;
    std::vector<Deformed> deformed_;
    std::size_t nextDeformed_ = 0;
    std::vector<MeshVertex> vertices_;
    int uploads_ = 0;
};

}  // namespace Engine::Gl
