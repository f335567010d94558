#include "engine/render/gl/GlState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

// What reached the fake GL, one line a call.
std::vector<std::string> g_calls;

std::string Name(GLenum value) {
    return std::to_string(value);
}

Gl::GlState::Calls CountingCalls() {
    return {
        [](GLenum capability) { g_calls.push_back("enable " + Name(capability)); },
        [](GLenum capability) { g_calls.push_back("disable " + Name(capability)); },
        [](GLboolean write) { g_calls.push_back(write ? "depth mask on" : "depth mask off"); },
        [](GLenum test) { g_calls.push_back("depth func " + Name(test)); },
        [](GLenum face) { g_calls.push_back("cull face " + Name(face)); },
        [](GLenum winding) { g_calls.push_back("front face " + Name(winding)); },
        [](GLenum sc, GLenum dc, GLenum sa, GLenum da) {
            g_calls.push_back("blend " + Name(sc) + " " + Name(dc) + " " + Name(sa) + " " +
                              Name(da));
        },
    };
}

class GlStateTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Gl::GlState state{CountingCalls()};
};

// The passes of a frame as the renderers set them: each setting that repeats the last one of
// its kind costs nothing.
TEST_F(GlStateTest, only_changes_reach_gl) {
    state.Switch(GL_DEPTH_TEST, false);
    state.DepthMask(true);
    state.Switch(GL_DEPTH_TEST, true);
    state.DepthFunc(GL_LEQUAL);
    state.DepthMask(true);
    state.FrontFace(GL_CW);
    state.FrontFace(GL_CW);
    state.FrontFace(GL_CCW);
    state.Switch(GL_DEPTH_TEST, true);
    state.DepthFunc(GL_LEQUAL);
    state.Switch(GL_BLEND, true);
    state.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The same factors for colour and alpha are what the two-factor form sets.
    state.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    state.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    state.Switch(GL_BLEND, true);
    const std::vector<std::string> expected = {
        "disable " + Name(GL_DEPTH_TEST),
        "depth mask on",
        "enable " + Name(GL_DEPTH_TEST),
        "depth func " + Name(GL_LEQUAL),
        "front face " + Name(GL_CW),
        "front face " + Name(GL_CCW),
        "enable " + Name(GL_BLEND),
        "blend " + Name(GL_ONE) + " " + Name(GL_ONE_MINUS_SRC_ALPHA) + " " + Name(GL_ONE) + " " +
            Name(GL_ONE_MINUS_SRC_ALPHA),
        "blend " + Name(GL_SRC_ALPHA) + " " + Name(GL_ONE_MINUS_SRC_ALPHA) + " " + Name(GL_ONE) +
            " " + Name(GL_ONE_MINUS_SRC_ALPHA),
    };
    EXPECT_EQ(g_calls, expected);
}

// Each switch is kept apart: turning one on says nothing of another.
TEST_F(GlStateTest, each_capability_is_its_own) {
    state.Switch(GL_BLEND, false);
    state.Switch(GL_CULL_FACE, false);
    state.Switch(GL_DEPTH_TEST, false);
    state.Switch(GL_CULL_FACE, true);
    state.Switch(GL_BLEND, false);
    state.Switch(GL_DEPTH_TEST, false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{
                           "disable " + Name(GL_BLEND), "disable " + Name(GL_CULL_FACE),
                           "disable " + Name(GL_DEPTH_TEST), "enable " + Name(GL_CULL_FACE)}));
}

// What the cache does not hold goes to GL every time; after Forget everything does once more,
// as the context may have been changed behind it.
TEST_F(GlStateTest, uncached_switches_and_forgotten_state_always_reach_gl) {
    state.Switch(GL_SCISSOR_TEST, true);
    state.Switch(GL_SCISSOR_TEST, true);
    state.DepthMask(false);
    state.CullFace(GL_BACK);
    state.Forget();
    state.DepthMask(false);
    state.CullFace(GL_BACK);
    state.CullFace(GL_BACK);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enable " + Name(GL_SCISSOR_TEST),
                                                 "enable " + Name(GL_SCISSOR_TEST),
                                                 "depth mask off", "cull face " + Name(GL_BACK),
                                                 "depth mask off", "cull face " + Name(GL_BACK)}));
}

}  // namespace
}  // namespace Engine
