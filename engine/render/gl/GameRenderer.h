#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/FrameStats.h"

namespace Engine {
class World;
}

namespace Engine::Gl {

class SceneRenderer;
class UiRenderer;

// Draws a whole frame of the world: the 3D scene through the active camera (background,
// meshes, blend-shape meshes, blob shadows, particles), then every root canvas on top in
// sorting order. It reads the scene and changes nothing in it. GL objects are made in Init or
// the first time a mesh or texture is seen, never per frame.
class GameRenderer {
public:
    GameRenderer();
    ~GameRenderer();
    GameRenderer(const GameRenderer&) = delete;
    GameRenderer& operator=(const GameRenderer&) = delete;

    // Call once the context is current and LoadFunctions succeeded. False, with the reason in
    // `error`, when a shader or buffer cannot be made.
    bool Init(std::string* error);
    void Render(World& world, int framebufferWidth, int framebufferHeight);
    const FrameStats& lastFrame() const { return lastFrame_; }

private:
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    FrameStats lastFrame_;
};

}  // namespace Engine::Gl
