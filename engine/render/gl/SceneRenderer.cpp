#include "engine/render/gl/SceneRenderer.h"

#include "engine/render/gl/GlApi.h"

namespace Engine::Gl {

bool SceneRenderer::Init(std::string* /*error*/) {
    return true;
}

void SceneRenderer::Render(World& /*world*/, int framebufferWidth, int framebufferHeight,
                           FrameStats& /*stats*/) {
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClearColor(0.19f, 0.30f, 0.47f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace Engine::Gl
