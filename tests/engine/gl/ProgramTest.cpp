// A shader program is built with one question to the driver; a failure still names the stage
// that failed and carries the driver's log.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/gl/Program.h"
#include "tests/engine/gl/OffscreenGl.h"

namespace {

using Engine::Gl::Program;

class ProgramTest : public GlTest::OffscreenGlTest {
protected:
    ProgramTest() : OffscreenGlTest(16, 16, "program test") {}
};

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 position;
out vec3 shade;
void main() { shade = position; gl_Position = vec4(position, 1.0); }
)";
constexpr const char* kFragment = R"(
in vec3 shade;
out vec4 colour;
void main() { colour = vec4(shade, 1.0); }
)";

TEST_F(ProgramTest, a_program_links_or_says_which_stage_failed) {
    const struct {
        const char* vertex;
        const char* fragment;
        const char* said;
    } cases[] = {
        {kVertex, kFragment, ""},
        {"void main() { gl_Position = nothing; }", kFragment, "vertex shader: "},
        {kVertex, "out vec4 colour; void main() { colour = nothing; }", "fragment shader: "},
        // Compiles, but a program needs a main in each stage.
        {"void helper() {}", kFragment, "link: "},
    };
    for (const auto& c : cases) {
        Program program;
        std::string error;
        const bool built = program.Build("test", c.vertex, c.fragment, &error);
        if (*c.said == '\0') {
            EXPECT_TRUE(built) << error;
            EXPECT_NE(program.id(), 0u);
        } else {
            EXPECT_FALSE(built);
            EXPECT_EQ(program.id(), 0u);
            EXPECT_EQ(error.rfind(std::string("shader program \"test\": ") + c.said, 0), 0u)
                << error;
            EXPECT_GT(error.size(),
                      std::string("shader program \"test\": ").size() + std::string(c.said).size())
                << "the driver's log is kept";
        }
    }
}

}  // namespace
