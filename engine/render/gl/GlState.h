#pragma once

#include <optional>

#include "engine/render/gl/GlApi.h"

namespace Engine::Gl {

// The fixed-function state the renderers set for each pass (depth test and writes, culling,
// blending), kept so that setting what is set already costs no call: in the browser each call
// is a command the GPU process decodes and checks, and the passes of a frame set the same
// switches over and over. Forget() at the start of each frame, since what else runs on the
// context (a host, a read-back, a renderer made for a test) may change it between frames.
class GlState {
public:
    // Where the calls go: the current context, or a test's fake that counts them.
    struct Calls {
        void (*enable)(GLenum capability);
        void (*disable)(GLenum capability);
        void (*depthMask)(GLboolean write);
        void (*depthFunc)(GLenum test);
        void (*cullFace)(GLenum face);
        void (*frontFace)(GLenum winding);
        void (*blendFunc)(GLenum sourceColor, GLenum destinationColor, GLenum sourceAlpha,
                          GLenum destinationAlpha);
    };
    static Calls ContextCalls();

    explicit GlState(Calls calls = ContextCalls()) : calls_(calls) {}

    // Nothing is known: each next setting goes to GL.
    void Forget() { *this = GlState(calls_); }

    // GL_BLEND, GL_CULL_FACE or GL_DEPTH_TEST on or off.
    void Switch(GLenum capability, bool on);
    void DepthMask(bool write);
    void DepthFunc(GLenum test);
    void CullFace(GLenum face);
    void FrontFace(GLenum winding);
    void BlendFunc(GLenum sourceColor, GLenum destinationColor, GLenum sourceAlpha,
                   GLenum destinationAlpha);
    void BlendFunc(GLenum source, GLenum destination) {
        BlendFunc(source, destination, source, destination);
    }

private:
    struct Blend {
        GLenum sourceColor;
        GLenum destinationColor;
        GLenum sourceAlpha;
        GLenum destinationAlpha;
        bool operator==(const Blend&) const = default;
    };
    std::optional<bool>* Slot(GLenum capability);

    Calls calls_;
    std::optional<bool> blend_;
    std::optional<bool> cull_;
    std::optional<bool> depthTest_;
    std::optional<bool> depthMask_;
    std::optional<GLenum> depthFunc_;
    std::optional<GLenum> cullFace_;
    std::optional<GLenum> frontFace_;
    std::optional<Blend> blendFunc_;
};

}  // namespace Engine::Gl
