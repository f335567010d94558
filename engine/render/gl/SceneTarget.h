#pragma once

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/Program.h"

namespace Engine::Gl {

// Where the 3D scene is drawn when it is drawn below the framebuffer's resolution: a colour
// texture and a depth buffer of the scene's size, stretched over the whole framebuffer
// afterwards by one bilinear full-screen draw (a software GPU draws it several times faster
// than it blits a scaled framebuffer). The buffers and the stretching program are made on first
// use, so a game that always draws at full scale compiles nothing for them, and the buffers
// are remade only when the size changes. The driver is asked whether they make a complete
// framebuffer only for a size larger than any it has accepted: in a browser that question waits for
// the GPU to finish every frame queued, and buffers of the same formats and no larger are complete
// too, so the render scale going down and up again never waits.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Binds the target at `width` x `height` for drawing. False when the driver cannot make it
    // or the stretching program (the caller then draws straight into its output; a program that
    // does not build is logged once).
    bool Bind(GLuint output, int width, int height);
    // Stretches what was drawn over the whole of `output`, smoothed, and binds `output`. Leaves
    // depth testing, culling and blending off.
    void StretchOver(GLuint output, int outputWidth, int outputHeight);
    // How many times the driver was asked whether the buffers are complete.
    int checks() const { return checks_; }
    // The state cache the passes set their switches through, shared by a frame's renderers
    // (GameRenderer's); a renderer made alone keeps its own, forgotten at each of its frames.
    void ShareState(GlState& state) { state_ = &state; }

private:
    GlState ownState_;
    GlState* state_ = &ownState_;
    bool MakeProgram();
    void Release();

    Program stretch_;
    bool programTried_ = false;
    GLuint emptyArray_ = 0;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool complete_ = false;
    // The largest size accepted as complete.
    int checkedWidth_ = 0;
    int checkedHeight_ = 0;
    int checks_ = 0;
};

}  // namespace Engine::Gl
