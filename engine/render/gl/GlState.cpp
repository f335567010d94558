/*
 * Filters out redundant GL state changes. Each setting is remembered as an optional, and a call
 * goes on through the calls_ table only when the wanted value differs from the remembered one.
 * This holds only while these settings are changed through this object: a direct glEnable
 * elsewhere would leave the memory stale and a needed call could be dropped.
 */
#include "engine/render/gl/GlState.h"

namespace Engine::Gl {

namespace {

// Sets `known` to `wanted` and reports whether that changed it.
template <typename T>
bool Change(std::optional<T>& known, const T& wanted) {
    // An empty optional equals no value, so the first request for an unknown setting always
    // reaches GL.
    if (known == wanted) {
        return false;
    }
    known = wanted;
    return true;
}

}  // namespace

// Through lambdas: with GLEW most entry points are pointers loaded after the context is made,
// so they are read at each call, not when the table is made.
GlState::Calls GlState::ContextCalls() {
    // The entries are matched by position. Several share a signature, such as enable and disable,
    // so the compiler would not notice two of them swapped.
    return {
        [](GLenum capability) { glEnable(capability); },
        [](GLenum capability) { glDisable(capability); },
        [](GLboolean write) { glDepthMask(write); },
        [](GLenum test) { glDepthFunc(test); },
        [](GLenum face) { glCullFace(face); },
        [](GLenum winding) { glFrontFace(winding); },
        [](GLenum sourceColor, GLenum destinationColor, GLenum sourceAlpha,
           GLenum destinationAlpha) {
            glBlendFuncSeparate(sourceColor, destinationColor, sourceAlpha, destinationAlpha);
        },
    };
}

std::optional<bool>* GlState::Slot(GLenum capability) {
    switch (capability) {
        case GL_BLEND:
            return &blend_;
        case GL_CULL_FACE:
            return &cull_;
        case GL_DEPTH_TEST:
            return &depthTest_;
        default:
            // Null marks a capability that is not tracked; Switch then forwards every request for
            // it.
            return nullptr;
    }
}

void GlState::Switch(GLenum capability, bool on) {
    std::optional<bool>* known = Slot(capability);
    if (known && !Change(*known, on)) {
        return;
    }
    (on ? calls_.enable : calls_.disable)(capability);
}

void GlState::DepthMask(bool write) {
    if (Change(depthMask_, write)) {
        calls_.depthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void GlState::DepthFunc(GLenum test) {
    if (Change(depthFunc_, test)) {
        calls_.depthFunc(test);
    }
}

void GlState::CullFace(GLenum face) {
    if (Change(cullFace_, face)) {
        calls_.cullFace(face);
    }
}

void GlState::FrontFace(GLenum winding) {
    if (Change(frontFace_, winding)) {
        calls_.frontFace(winding);
    }
}

void GlState::BlendFunc(GLenum sourceColor, GLenum destinationColor, GLenum sourceAlpha,
                        GLenum destinationAlpha) {
    // The four factors are compared as one value, so a change in the destination alpha alone sends
    // all four again, as glBlendFuncSeparate sets them together.
    if (Change(blendFunc_, Blend{sourceColor, destinationColor, sourceAlpha, destinationAlpha})) {
        calls_.blendFunc(sourceColor, destinationColor, sourceAlpha, destinationAlpha);
    }
}

}  // namespace Engine::Gl
