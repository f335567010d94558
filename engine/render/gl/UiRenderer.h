#pragma once

#include <string>

#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/Program.h"
#include "engine/render/gl/UiBatch.h"

namespace Engine {
class World;
}

namespace Engine::Gl {

// Draws every root canvas of the world over what is already in the framebuffer: images and
// texts from one atlas texture, with one shader, through one preallocated vertex buffer, so the
// whole UI is one draw call unless a frame holds more quads than the buffer. It reads the scene
// and changes nothing in it.
//
// Leaves depth testing and face culling off and premultiplied alpha blending on; the scene
// renderer sets its own state at the start of every frame.
class UiRenderer {
public:
    // Quads one draw call can take, four vertices each: room for the busiest screen's images
    // and letters with a wide margin, while keeping the driver's copy of the buffer small. A
    // frame with more takes several draws.
    static constexpr int kQuadsPerDraw = 2048;

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Call once the context is current and LoadFunctions succeeded. False, with the reason in
    // `error`, when the shader cannot be built.
    bool Init(std::string* error);
    // Before Init: see GameRenderer::StartPrograms.
    void StartPrograms();
    void Render(World& world, int framebufferWidth, int framebufferHeight, FrameStats& stats);
    // The state cache the passes set their switches through, shared by a frame's renderers
    // (GameRenderer's); a renderer made alone keeps its own, forgotten at each of its frames.
    void ShareState(GlState& state) { state_ = &state; }

private:
    GlState ownState_;
    GlState* state_ = &ownState_;
    void UploadAtlas();
    void GrowTexture(int width, int height);

    UiBatch batch_;
    Program program_;
    GLint screenUniform_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint texture_ = 0;
    GLuint copyFramebuffer_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace Engine::Gl
