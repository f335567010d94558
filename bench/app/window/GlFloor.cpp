// What any GL program costs on this machine's driver, for comparing the game's window against:
// a window opened as the game opens its own (540 x 960, GL 3.3 core, no multisampling, Mesa's
// GL thread preferred), one shader program, one triangle a frame for 300 frames, then the peak
// resident memory. With Mesa's software renderer most of it is the driver and its compiler.
//
// usage: gulpo_gl_floor   (under xvfb-run -a, like the window)
#include <sys/resource.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/Program.h"

namespace {

constexpr int kFrames = 300;

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

struct Vertex {
    float x, y;
    float r, g, b, a;
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

GLFWwindow* OpenWindow() {
    setenv("mesa_glthread", "true", 0);
    if (!glfwInit()) {
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_SAMPLES, 0);
    GLFWwindow* window = glfwCreateWindow(540, 960, "GL floor", nullptr, nullptr);
    if (window) {
        glfwMakeContextCurrent(window);
    }
    return window;
}

void DrawTriangles(GLFWwindow* window, const Engine::Gl::Program& program) {
    const Vertex triangle[] = {
        {-0.5f, -0.5f, 1, 0, 0, 1}, {0.0f, 0.5f, 0, 1, 0, 1}, {0.5f, -0.5f, 0, 0, 1, 1}};
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    for (int frame = 0; frame < kFrames; ++frame) {
        glClearColor(0.4f, 0.6f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        program.Use();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
}

}  // namespace

int main() {
    GLFWwindow* window = OpenWindow();
    std::string error;
    if (!window || !Engine::Gl::LoadFunctions(&error)) {
        std::fprintf(stderr, "gulpo_gl_floor: no GL 3.3 window %s\n", error.c_str());
        return 2;
    }
    {
        Engine::Gl::Program program;
        if (!program.Build("floor", kVertex, kFragment, &error)) {
            std::fprintf(stderr, "gulpo_gl_floor: %s\n", error.c_str());
            return 1;
        }
        DrawTriangles(window, program);
        std::printf("gulpo_gl_floor: one triangle, %d frames: peak resident memory %.1f MB\n",
                    kFrames, PeakMegabytes());
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
