/*
 * Gives the scene an offscreen framebuffer of its own size, then draws its colour texture over the
 * output with one triangle. A frame calls Bind, draws the scene, and calls StretchOver only if
 * Bind returned true; on false the output is already bound and there is nothing to stretch. The GL
 * objects and their size persist between frames, so a repeated size costs only a bind.
 */
#include "engine/render/gl/SceneTarget.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/gl/SceneShaders.h"

namespace Engine::Gl {

SceneTarget::~SceneTarget() {
    Release();
    if (emptyArray_ != 0) {
        glDeleteVertexArrays(1, &emptyArray_);
    }
}

bool SceneTarget::MakeProgram() {
    if (!programTried_) {
        // Set before building, so a failed build is not retried every frame: later calls skip the
        // block and return false because emptyArray_ is still 0.
        programTried_ = true;
        std::string error;
        if (!stretch_.Build("stretch", SceneShaders::kStretchVertex, SceneShaders::kStretchFragment,
                            &error)) {
            Log::Error(error + "; the scene is drawn at full scale");
            return false;
        }
        stretch_.Use();
        glUniform1i(stretch_.Uniform("uScene"), 0);
        glGenVertexArrays(1, &emptyArray_);
    }
    return emptyArray_ != 0;
}

void SceneTarget::Release() {
    // The three objects are made together in Bind, so one handle answers for all. The checked
    // sizes are kept, since they outlive the buffers.
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
    complete_ = false;
}

bool SceneTarget::Bind(GLuint output, int width, int height) {
    if (!MakeProgram()) {
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        return false;
    }
    if (framebuffer_ == 0 || width != width_ || height != height_) {
        Release();
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // Both sides must fit: once 1280 x 720 is accepted, 640 x 360 skips the query, but 600 x
        // 800 asks because 800 exceeds 720.
        complete_ = width <= checkedWidth_ && height <= checkedHeight_;
        if (!complete_) {
            ++checks_;
            complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        if (complete_) {
            checkedWidth_ = std::max(checkedWidth_, width);
            checkedHeight_ = std::max(checkedHeight_, height);
        }
        // Recorded even when incomplete, so a refused size is not rebuilt on each call; complete_
        // stays false and the output is bound instead.
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, complete_ ? framebuffer_ : output);
    return complete_;
}

void SceneTarget::StretchOver(GLuint output, int outputWidth, int outputHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, outputWidth, outputHeight);
    // A private cache cannot know what other code switched since the last frame; a shared one is
    // left to its owner.
    if (state_ == &ownState_) {
        ownState_.Forget();
    }
    state_->Switch(GL_DEPTH_TEST, false);
    state_->Switch(GL_CULL_FACE, false);
    state_->Switch(GL_BLEND, false);
    stretch_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Core profiles refuse to draw without a vertex array bound, even when the shader reads no
    // attributes.
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace Engine::Gl
