#pragma once

#include <cstddef>

namespace Engine::Gl {

// The passes of a frame, as bits: a measurement switches some off to see what each costs the
// GPU (GameRenderer::SetSkippedPasses). The game draws them all.
enum RenderPass : unsigned {
    kClearPass = 1u << 0,
    kBackgroundPass = 1u << 1,
    kMeshPass = 1u << 2,
    kSpritePass = 1u << 3,
    kStretchPass = 1u << 4,
    kUiPass = 1u << 5,
};

// What one frame cost the GPU side, counted as the renderer submits it.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    // Bytes of vertices and indices written into GL buffers.
    std::size_t bufferBytes = 0;

    void Draw(int triangleCount) {
        ++drawCalls;
        triangles += triangleCount;
    }
    void Wrote(std::size_t bytes) { bufferBytes += bytes; }
};

}  // namespace Engine::Gl
