#include "engine/render/gl/GameRenderer.h"

#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"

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
