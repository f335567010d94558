#pragma once

#include <memory>
#include <string>

#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/GlState.h"

namespace Engine {
class World;
}

namespace Engine::Gl {

class SceneRenderer;
class SceneTarget;
class UiRenderer;

// Draws a whole frame of the world: the 3D scene through the active camera (background,
// meshes, blend-shape meshes, blob shadows, particles), then every root canvas on top in
// sorting order. It reads the scene and changes nothing in it. GL objects are made in Init or
// the first time a mesh or texture is seen, never per frame.
//
// The scene may be drawn at a fraction of the framebuffer's resolution and stretched over it,
// where pixels are what a frame costs; the canvases are always drawn at the full resolution,
// so texts and buttons stay sharp.
class GameRenderer {
public:
    GameRenderer();
    ~GameRenderer();
    GameRenderer(const GameRenderer&) = delete;
    GameRenderer& operator=(const GameRenderer&) = delete;

    // Call once the context is current and LoadFunctions succeeded. False, with the reason in
    // `error`, when a shader or buffer cannot be made.
    bool Init(std::string* error);
    // Optional, before Init: hands the driver the shaders to compile while the caller does other
    // work, so that Init waits for them less (or not at all).
    void StartPrograms();
    void Render(World& world, int framebufferWidth, int framebufferHeight);
    const FrameStats& lastFrame() const { return lastFrame_; }

    // The scene's resolution as a fraction of the framebuffer's, from 0.25 to 1 (the default).
    void SetSceneScale(float scale);
    float sceneScale() const { return sceneScale_; }
    // The framebuffer frames are drawn into: 0, the window's or the canvas's (the default).
    void SetOutput(unsigned framebuffer) { output_ = framebuffer; }
    // The size the scene was drawn at in the last frame.
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }
    const SceneTarget& sceneTarget() const { return *target_; }
    // RenderPass bits of the passes left out of the frames from now on; 0 (the default) draws
    // them all.
    void SetSkippedPasses(unsigned passes);

private:
    GlState state_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SceneTarget> target_;
    FrameStats lastFrame_;
    unsigned output_ = 0;
    unsigned skipped_ = 0;
    float sceneScale_ = 1.0f;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
};

}  // namespace Engine::Gl
