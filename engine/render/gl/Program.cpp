/*
 * Builds a GL program from two shader sources in two phases. Start issues the compile and link
 * calls and keeps the handles; Build takes those over, asks whether the link worked and installs
 * the program in id_ only if it did. Build runs Start itself when nothing is pending, so starting
 * early is optional. A GL context must be current for both.
 */
#include "engine/render/gl/Program.h"

#include <utility>
#include <vector>

namespace Engine::Gl {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 without a log; keeping at least one
    // zeroed char makes that an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, std::string_view source) {
    std::string_view header = Program::Header();
    // The header goes first because #version must precede all other code. Lengths are passed since
    // a string_view need not end in a zero.
    const char* parts[] = {header.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(source.size())};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    return shader;
}

// Why `program` did not link: the first shader that did not compile, else the linker.
std::string LinkFailure(GLuint program, GLuint vertex, GLuint fragment) {
    for (GLuint shader : {vertex, fragment}) {
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            return (shader == vertex ? "vertex shader: " : "fragment shader: ") +
                   InfoLog(shader, false);
        }
    }
    return "link: " + InfoLog(program, true);
}

}  // namespace

Program::~Program() {
    for (GLuint program : {id_, started_}) {
        if (program != 0) {
            glDeleteProgram(program);
        }
    }
    for (GLuint shader : {vertex_, fragment_}) {
        if (shader != 0) {
            glDeleteShader(shader);
        }
    }
}

std::string_view Program::Header() {
#ifdef __EMSCRIPTEN__
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    return "#version 330 core\n";
#endif
}

void Program::Start(std::string_view vertexSource, std::string_view fragmentSource) {
    vertex_ = Compile(GL_VERTEX_SHADER, vertexSource);
    fragment_ = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    started_ = glCreateProgram();
    glAttachShader(started_, vertex_);
    glAttachShader(started_, fragment_);
    glLinkProgram(started_);
}

bool Program::Build(std::string_view name, std::string_view vertexSource,
                    std::string_view fragmentSource, std::string* error) {
    if (started_ == 0) {
        Start(vertexSource, fragmentSource);
    }
    // Emptying the members hands ownership to this call: the destructor cannot delete the handles
    // again, and a Build after a failure compiles afresh.
    GLuint program = std::exchange(started_, 0);
    GLuint vertex = std::exchange(vertex_, 0);
    GLuint fragment = std::exchange(fragment_, 0);
    // Only the link status is asked for: each question waits for the driver, and a link fails
    // where a shader did not compile.
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    std::string log;
    if (!linked) {
        log = LinkFailure(program, vertex, fragment);
        glDeleteProgram(program);
        program = 0;
    }
    // A shader still attached to a program is only marked for deletion and goes with it, so the
    // linked program keeps working.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (program == 0) {
        if (error) {
            *error = "shader program \"" + std::string(name) + "\": " + log;
        }
        return false;
    }
    // The old program stays in place until a new one has linked. Uniform locations taken from it
    // must then be looked up again.
    if (id_ != 0) {
        glDeleteProgram(id_);
    }
    id_ = program;
    return true;
}

}  // namespace Engine::Gl
