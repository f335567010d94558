/*
 * Draws one frame in two layers, the world's scene first and the canvases over it. The scene goes
 * through an intermediate target when its scaled size is smaller than the framebuffer, and is then
 * stretched over the output. All three helpers share one GlState, handed over in the constructor,
 * so each knows what the others last set. Render forgets that state first, because code outside
 * may have changed the context between frames.
 */
#include "engine/render/gl/GameRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/SceneTarget.h"
#include "engine/render/gl/UiRenderer.h"

namespace Engine::Gl {

namespace {

constexpr float kSmallestSceneScale = 0.25f;

// Rounds to the nearest pixel but never below 1, so a tiny framebuffer still gives a usable size:
// 101 at 0.25 gives 25, and 1 at 0.25 gives 1 instead of 0.
int Scaled(int size, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

}  // namespace

GameRenderer::GameRenderer()
    : scene_(std::make_unique<SceneRenderer>()),
      ui_(std::make_unique<UiRenderer>()),
      target_(std::make_unique<SceneTarget>()) {
    scene_->ShareState(state_);
    ui_->ShareState(state_);
    target_->ShareState(state_);
}

// Defined here, where the helpers' types are complete, as unique_ptr needs to delete them.
GameRenderer::~GameRenderer() = default;

void GameRenderer::StartPrograms() {
    scene_->StartPrograms();
    ui_->StartPrograms();
    // Sent now: a browser holds GL calls back until something flushes them, and the driver
    // cannot compile what it has not been sent.
    glFlush();
}

bool GameRenderer::Init(std::string* error) {
    return scene_->Init(error) && ui_->Init(error);
}

void GameRenderer::SetSceneScale(float scale) {
    sceneScale_ = std::clamp(scale, kSmallestSceneScale, 1.0f);
}

void GameRenderer::SetSkippedPasses(unsigned passes) {
    skipped_ = passes;
    scene_->SetSkippedPasses(passes);
}

void GameRenderer::Render(World& world, int framebufferWidth, int framebufferHeight) {
    lastFrame_ = {};
    state_.Forget();
    sceneWidth_ = Scaled(framebufferWidth, sceneScale_);
    sceneHeight_ = Scaled(framebufferHeight, sceneScale_);
    // Compares the rounded sizes, not the scale: 400 pixels at 0.999 round back to 400 and need no
    // target.
    const bool scaled = sceneWidth_ < framebufferWidth || sceneHeight_ < framebufferHeight;
    if (scaled && target_->Bind(output_, sceneWidth_, sceneHeight_)) {
        scene_->Render(world, sceneWidth_, sceneHeight_, lastFrame_);
        if ((skipped_ & kStretchPass) == 0) {
            target_->StretchOver(output_, framebufferWidth, framebufferHeight);
            lastFrame_.Draw(1);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, output_);
        }
    } else {
        // Also reached when the target cannot be bound, so the reported size must return to the
        // full one.
        sceneWidth_ = framebufferWidth;
        sceneHeight_ = framebufferHeight;
        scene_->Render(world, framebufferWidth, framebufferHeight, lastFrame_);
    }
    if ((skipped_ & kUiPass) == 0) {
        ui_->Render(world, framebufferWidth, framebufferHeight, lastFrame_);
    }
}

}  // namespace Engine::Gl
