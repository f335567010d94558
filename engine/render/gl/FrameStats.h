#pragma once

#include <cstddef>

namespace Engine::Gl {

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
