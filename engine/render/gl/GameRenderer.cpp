#include "engine/render/gl/GameRenderer.h"

#include "engine/render/gl/SceneRenderer.h"

// Until the canvas renderer is built with this library the UI is not drawn; this guard goes
// with its arrival (see CMakeLists.txt).
#ifdef GULPO_HAS_UI_RENDERER
#include "engine/render/gl/UiRenderer.h"
#else
namespace Engine::Gl {
class UiRenderer {
public:
    bool Init(std::string*) { return true; }
    void Render(World&, int, int, FrameStats&) {}
};
}  // namespace Engine::Gl
#endif

namespace Engine::Gl {

GameRenderer::GameRenderer()
    : scene_(std::make_unique<SceneRenderer>()), ui_(std::make_unique<UiRenderer>()) {}

GameRenderer::~GameRenderer() = default;

bool GameRenderer::Init(std::string* error) {
    return scene_->Init(error) && ui_->Init(error);
}

void GameRenderer::Render(World& world, int framebufferWidth, int framebufferHeight) {
    lastFrame_ = {};
    scene_->Render(world, framebufferWidth, framebufferHeight, lastFrame_);
    ui_->Render(world, framebufferWidth, framebufferHeight, lastFrame_);
}

}  // namespace Engine::Gl
