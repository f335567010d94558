#pragma once

#include <string>

#include "engine/render/gl/FrameStats.h"

namespace Engine {
class World;
}

namespace Engine::Gl {

// Draws the 3D part of a frame through the world's active camera.
class SceneRenderer {
public:
    bool Init(std::string* error);
    void Render(World& world, int framebufferWidth, int framebufferHeight, FrameStats& stats);
};

}  // namespace Engine::Gl
