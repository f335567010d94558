#pragma once

#include <string>
#include <string_view>

#include "engine/render/gl/GlApi.h"

namespace Engine::Gl {

// A linked shader program. Shader sources are written once, without a #version line, in the
// common subset of GLSL ES 3.00 and GLSL 3.30 (in/out, layout locations on vertex inputs, one
// `out vec4` colour): Build puts the right header in front for the platform, with highp floats
// on ES.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links; on failure `error` names the program and carries the driver's log.
    // After Start, only asks how the link went (and the sources are not needed again).
    bool Build(std::string_view name, std::string_view vertexSource,
               std::string_view fragmentSource, std::string* error);
    // Hands the driver the sources to compile and link, and asks nothing: the question Build
    // then asks waits until the driver is done, so the caller starts every program first and
    // does other work (builds the scene) while the driver compiles them.
    void Start(std::string_view vertexSource, std::string_view fragmentSource);
    void Use() const { glUseProgram(id_); }
    // -1 when the program has no active uniform of that name.
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

    static std::string_view Header();

private:
    GLuint id_ = 0;
    // Started and not yet asked about; 0 when none.
    GLuint started_ = 0;
    GLuint vertex_ = 0;
    GLuint fragment_ = 0;
};

}  // namespace Engine::Gl
