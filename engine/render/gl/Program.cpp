#include "engine/render/gl/Program.h"

#include <vector>

namespace Engine::Gl {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, std::string_view source, std::string* log) {
    std::string_view header = Program::Header();
    const char* parts[] = {header.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(source.size())};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        *log = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
               InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program::~Program() {
    if (id_ != 0) {
        glDeleteProgram(id_);
    }
}

std::string_view Program::Header() {
#ifdef __EMSCRIPTEN__
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    return "#version 330 core\n";
#endif
}

bool Program::Build(std::string_view name, std::string_view vertexSource,
                    std::string_view fragmentSource, std::string* error) {
    std::string log;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, &log);
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, &log) : 0;
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            log = "link: " + InfoLog(program, true);
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (program == 0) {
        if (error) {
            *error = "shader program \"" + std::string(name) + "\": " + log;
        }
        return false;
    }
    if (id_ != 0) {
        glDeleteProgram(id_);
    }
    id_ = program;
    return true;
}

}  // namespace Engine::Gl
