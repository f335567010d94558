// The browser build compiles the scene's shaders as GLSL ES 3.00 (WebGL 2). Mesa's compiler
// checks them in that dialect here, in an OpenGL ES 3.0 context, so a construct that only
// desktop GLSL accepts fails on the desktop too.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/render/gl/GlApi.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/render/gl/SceneShaders.h"

namespace {

// What the browser build puts in front of every source.
constexpr std::string_view kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";

class EsContext {
public:
    static EsContext* Get() {
        static EsContext context;
        return context.ready_ ? &context : nullptr;
    }

    void MakeCurrent() const { glfwMakeContextCurrent(window_); }

private:
    EsContext() {
        if (!glfwInit()) {
            return;
        }
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        window_ = glfwCreateWindow(16, 16, "es test", nullptr, nullptr);
        glfwDefaultWindowHints();
        if (!window_) {
            return;
        }
        GLFWwindow* previous = glfwGetCurrentContext();
        glfwMakeContextCurrent(window_);
        glewExperimental = GL_TRUE;
        glewInit();
        glGetError();
        ready_ = glCreateShader != nullptr && glShaderSource != nullptr;
        glfwMakeContextCurrent(previous);
    }
    ~EsContext() {
        if (window_) {
            glfwDestroyWindow(window_);
        }
    }

    GLFWwindow* window_ = nullptr;
    bool ready_ = false;
};

// Empty when the program compiles and links, else the driver's log.
std::string BuildEs(std::string_view vertex, std::string_view fragment) {
    std::string log;
    GLuint program = glCreateProgram();
    for (auto [stage, source] :
         {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const char* parts[] = {kEsHeader.data(), source.data()};
        const GLint lengths[] = {static_cast<GLint>(kEsHeader.size()),
                                 static_cast<GLint>(source.size())};
        GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 2, parts, lengths);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char text[2048] = {};
            glGetShaderInfoLog(shader, sizeof text, nullptr, text);
            log += text;
        }
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    if (log.empty()) {
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char text[2048] = {};
            glGetProgramInfoLog(program, sizeof text, nullptr, text);
            log += text;
        }
    }
    glDeleteProgram(program);
    return log;
}

}  // namespace

TEST(ShaderDialectTest, the_scene_shaders_compile_as_glsl_es_3_00) {
    if (!EsContext::Get()) {
        GTEST_SKIP() << "no display for an OpenGL ES 3.0 context";
    }
    GLFWwindow* previous = glfwGetCurrentContext();
    EsContext::Get()->MakeCurrent();
    using namespace Engine::Gl::SceneShaders;
    EXPECT_EQ(BuildEs(kBackgroundVertex, kBackgroundFragment), "");
    EXPECT_EQ(BuildEs(kLitVertex, kLitFragment), "");
    EXPECT_EQ(BuildEs(kLitVertex, kLitPlainFragment), "");
    EXPECT_EQ(BuildEs(kSpriteVertex, kSpriteFragment), "");
    EXPECT_EQ(BuildEs(kStretchVertex, kStretchFragment), "");
    // The check itself: GLSL 3.30 converts an int to a float by itself, ES 3.00 refuses to.
    EXPECT_NE(BuildEs("void main() { float one = 1; gl_Position = vec4(one); }",
                      "out vec4 c; void main() { c = vec4(1.0); }"),
              "");
    glfwMakeContextCurrent(previous);
}
