#pragma once

// GLEW's declarations first; GLFW adds only the window calls.
#include "engine/render/gl/GlApi.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace Bench {

// A hidden window with an OpenGL 3.3 core context, the host's kind, made current with the GL
// functions loaded; none without a display (run under xvfb-run).
inline GLFWwindow* OpenHiddenWindow(int width, int height, const char* title) {
    if (!glfwInit()) {
        return nullptr;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (!window) {
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    if (!Engine::Gl::LoadFunctions(nullptr)) {
        glfwDestroyWindow(window);
        return nullptr;
    }
    return window;
}

}  // namespace Bench
