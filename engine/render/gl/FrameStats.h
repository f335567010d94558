#pragma once

namespace Engine::Gl {

// What one frame cost the GPU side, counted as the renderer submits it.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;

    void Draw(int triangleCount) {
        ++drawCalls;
        triangles += triangleCount;
    }
};

}  // namespace Engine::Gl
