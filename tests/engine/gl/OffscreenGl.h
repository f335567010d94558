#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// GLEW's declarations first; GLFW adds only the window calls.
#include "engine/render/gl/GlApi.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/Screen.h"

namespace GlTest {

struct Pixel {
    int r, g, b;
    int Brightness() const { return r + g + b; }
};

// A hidden window with an OpenGL 3.3 core context, drawing into an offscreen framebuffer (colour
// and depth) of the given size. Suites keep one for the whole program; without a display it is
// not ready and their tests skip.
class OffscreenGl {
public:
    OffscreenGl(int width, int height, const char* title) : width_(width), height_(height) {
        if (!glfwInit()) {
            return;
        }
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        window_ = glfwCreateWindow(width, height, title, nullptr, nullptr);
        if (!window_) {
            return;
        }
        glfwMakeContextCurrent(window_);
        std::string error;
        if (!Engine::Gl::LoadFunctions(&error)) {
            return;
        }
        ready_ = MakeFramebuffer();
    }
    ~OffscreenGl() {
        if (window_) {
            glfwDestroyWindow(window_);
        }
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ready() const { return ready_; }
    GLuint framebuffer() const { return framebuffer_; }

    // Makes the context current, draws into the framebuffer and sizes the screen to it.
    void Use() const {
        glfwMakeContextCurrent(window_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        Engine::Screen::SetResolution(width_, height_);
    }

    void Clear(float r, float g, float b) const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    Pixel At(int x, int y) const {
        std::uint8_t rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

private:
    bool MakeFramebuffer() {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        GLuint buffers[2];
        glGenRenderbuffers(2, buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  buffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    int width_;
    int height_;
    GLFWwindow* window_ = nullptr;
    GLuint framebuffer_ = 0;
    bool ready_ = false;
};

// A suite drawing into a hidden window of its own (one a title), made at its first test and kept
// for the whole program. Each test skips without a display, sets up and draws with the window's
// context current and the screen sized to it, and hands back, once the suite's members (its
// renderer among them) are gone, the context that was current before it: other suites keep
// contexts of their own.
class OffscreenGlTest : public testing::Test {
protected:
    OffscreenGlTest(int width, int height, const char* title)
        : window_(Window(width, height, title)), previous_(glfwGetCurrentContext()) {}
    ~OffscreenGlTest() override {
        glfwMakeContextCurrent(previous_);
        Engine::Screen::SetResolution(1080, 1920);
    }

    // The suite's own set-up, with the context current.
    virtual void SetUpWithContext() {}

    OffscreenGl* context = nullptr;

private:
    static OffscreenGl& Window(int width, int height, const char* title) {
        static std::map<std::string, std::unique_ptr<OffscreenGl>> windows;
        std::unique_ptr<OffscreenGl>& window = windows[title];
        if (!window) {
            window = std::make_unique<OffscreenGl>(width, height, title);
        }
        return *window;
    }

    void SetUp() final {
        if (!window_.ready()) {
            GTEST_SKIP() << "no OpenGL 3.3 context (run under xvfb-run)";
        }
        context = &window_;
        context->Use();
        SetUpWithContext();
    }

    OffscreenGl& window_;
    GLFWwindow* previous_;
};

}  // namespace GlTest
