#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/SceneShaders.h"

namespace Engine::Gl {

namespace {

void SetColor(GLint location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (emptyArray_ != 0) {
        glDeleteVertexArrays(1, &emptyArray_);
    }
}

void SceneRenderer::StartPrograms() {
    using namespace SceneShaders;
    background_.Start(kBackgroundVertex, kBackgroundFragment);
    lit_.Start(kLitVertex, kLitFragment);
    litPlain_.Start(kLitVertex, kLitPlainFragment);
    sprite_.Start(kSpriteVertex, kSpriteFragment);
}

bool SceneRenderer::Init(std::string* error) {
    using namespace SceneShaders;
    if (!background_.Build("sky", kBackgroundVertex, kBackgroundFragment, error) ||
        !lit_.Build("lit", kLitVertex, kLitFragment, error) ||
        !litPlain_.Build("lit, untextured", kLitVertex, kLitPlainFragment, error) ||
        !sprite_.Build("sprite", kSpriteVertex, kSpriteFragment, error)) {
        return false;
    }
    backgroundUniforms_ = {background_.Uniform("uTop"), background_.Uniform("uBottom")};
    litUniforms_ = FindLitUniforms(lit_);
    litPlainUniforms_ = FindLitUniforms(litPlain_);
    spriteViewProjection_ = sprite_.Uniform("uViewProjection");

    glGenVertexArrays(1, &emptyArray_);
    spriteBuffer_.Init(sizeof(SpriteVertex),
                       {{0, 3, GL_FLOAT, false, offsetof(SpriteVertex, position)},
                        {1, 3, GL_FLOAT, false, offsetof(SpriteVertex, shape)},
                        {2, 4, GL_UNSIGNED_BYTE, true, offsetof(SpriteVertex, color)}});
    textures_.Init();
    if (GLenum failure = SetupError(); failure != GL_NO_ERROR) {
        if (error) {
            *error = "scene renderer: GL error " + std::to_string(failure) + " while setting up";
        }
        return false;
    }
    return true;
}

void SceneRenderer::Render(World& world, int framebufferWidth, int framebufferHeight,
                           FrameStats& stats) {
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    if (state_ == &ownState_) {
        ownState_.Forget();
    }
    GlState& state = *state_;
    state.Switch(GL_BLEND, false);
    state.Switch(GL_CULL_FACE, false);
    state.Switch(GL_DEPTH_TEST, false);
    state.DepthMask(true);
    if ((skipped_ & kClearPass) == 0) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!frame_.Gather(world, framebufferWidth, framebufferHeight)) {
        return;
    }
    if ((skipped_ & kMeshPass) == 0) {
        DrawMeshes(stats);
    }
    if ((skipped_ & kBackgroundPass) == 0) {
        DrawBackground(framebufferWidth, framebufferHeight, stats);
    }
    if ((skipped_ & kSpritePass) == 0) {
        DrawSprites(stats);
    }
    state.Switch(GL_BLEND, false);
    state.Switch(GL_CULL_FACE, false);
    state.Switch(GL_DEPTH_TEST, false);
    state.DepthMask(true);
    glBindVertexArray(0);
}

// After the opaque meshes, at the far plane and tested against their depth, so that only the
// pixels they leave uncovered are shaded; and kept off the rows a floor covers whole, which a
// software GPU would otherwise visit pixel by pixel only to reject them.
void SceneRenderer::DrawBackground(int framebufferWidth, int framebufferHeight, FrameStats& stats) {
    const Color bottom = frame_.background();
    const Color top = Color::Lerp(bottom, Color::white(), look.skyLift);
    state_->Switch(GL_DEPTH_TEST, true);
    state_->DepthFunc(GL_LEQUAL);
    state_->DepthMask(false);
    state_->Switch(GL_CULL_FACE, false);
    background_.Use();
    SetColor(backgroundUniforms_.top, top);
    SetColor(backgroundUniforms_.bottom, bottom);
    glBindVertexArray(emptyArray_);
    const int lowest = SkyLowestRow(framebufferHeight);
    if (lowest > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, lowest, framebufferWidth, framebufferHeight - lowest);
    }
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (lowest > 0) {
        glDisable(GL_SCISSOR_TEST);
    }
    stats.Draw(1);
}

// The lowest row of pixels the sky may show in: the rows below are a floor's whole. Two rows
// of margin keep the floor's edge, where a pixel's centre may fall just outside it, drawn.
int SceneRenderer::SkyLowestRow(int framebufferHeight) const {
    CoveredRows rows;
    if ((skipped_ & kMeshPass) != 0 || !frame_.meshes().coveredFromBottom(rows)) {
        return 0;
    }
    constexpr int kMarginRows = 2;
    const float top = (rows.top + 1.0f) * 0.5f * static_cast<float>(framebufferHeight);
    return std::clamp(static_cast<int>(std::floor(top)) - kMarginRows, 0, framebufferHeight);
}

// The meshes are wound clockwise seen from outside (left-handed space), so clockwise faces
// are the front ones. They come nearest first, and where two surfaces meet at the same depth
// the one drawn first stays: with the old order (by texture) the belt won over its frame, and
// drawn before it now it still does.
void SceneRenderer::DrawMeshes(FrameStats& stats) {
    const MeshBatch& batch = frame_.meshes();
    if (batch.draws().empty()) {
        return;
    }
    state_->Switch(GL_DEPTH_TEST, true);
    state_->DepthFunc(GL_LESS);
    state_->DepthMask(true);
    state_->Switch(GL_CULL_FACE, true);
    state_->CullFace(GL_BACK);
    state_->FrontFace(GL_CW);

    SetLitFrameUniforms(lit_, litUniforms_);
    SetLitFrameUniforms(litPlain_, litPlainUniforms_);

    glActiveTexture(GL_TEXTURE0);
    meshes_.BeginFrame();
    // Each draw picks its program, textured or plain; the draws come by depth, so the program
    // may change back and forth, which costs a call and no pixels.
    GLuint boundTexture = 0;
    const Program* used = &litPlain_;
    for (const MeshBatch::Draw& draw : batch.draws()) {
        const GLuint texture = textures_.Get(draw.item->texture);
        const bool textured = texture != textures_.white();
        const Program& program = textured ? lit_ : litPlain_;
        if (&program != used) {
            program.Use();
            used = &program;
        }
        if (textured && texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        state_->FrontFace(draw.mirrored ? GL_CCW : GL_CW);
        const GLsizei indices = meshes_.Bind(draw, stats);
        SetItemUniforms(textured ? litUniforms_ : litPlainUniforms_, draw);
        glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
        stats.Draw(draw.triangles);
    }
    state_->FrontFace(GL_CW);
}

SceneRenderer::LitUniforms SceneRenderer::FindLitUniforms(const Program& program) {
    return {program.Uniform("uViewProjection"),
            program.Uniform("uModel"),
            program.Uniform("uNormalMatrix"),
            program.Uniform("uTint"),
            program.Uniform("uUvTransform"),
            program.Uniform("uTexture"),
            program.Uniform("uToLight"),
            program.Uniform("uLightColor"),
            program.Uniform("uSky"),
            program.Uniform("uGround"),
            program.Uniform("uRim"),
            program.Uniform("uCameraPosition")};
}

// What every mesh of the frame shares; a program keeps its uniforms, so each is set once.
void SceneRenderer::SetLitFrameUniforms(const Program& program, const LitUniforms& uniforms) {
    program.Use();
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE,
                       glm::value_ptr(frame_.viewProjection().m));
    glUniform1i(uniforms.texture, 0);
    const Vector3 toLight = -frame_.lightDirection();
    glUniform3f(uniforms.toLight, toLight.x, toLight.y, toLight.z);
    SetColor(uniforms.lightColor, frame_.lightColor() * look.lightStrength);
    SetColor(uniforms.sky, look.sky);
    SetColor(uniforms.ground, look.ground);
    SetColor(uniforms.rim, look.rim);
    const Vector3 eye = frame_.cameraPosition();
    glUniform3f(uniforms.cameraPosition, eye.x, eye.y, eye.z);
}

void SceneRenderer::SetItemUniforms(const LitUniforms& uniforms, const MeshBatch::Draw& draw) {
    const MeshBatch::Item& item = *draw.item;
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, glm::value_ptr(item.localToWorld.m));
    glUniformMatrix3fv(uniforms.normalMatrix, 1, GL_FALSE, glm::value_ptr(draw.normalMatrix));
    glUniform4f(uniforms.tint, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
    glUniform4f(uniforms.uvTransform, item.uvScale.x, item.uvScale.y, draw.uvOffset.x,
                draw.uvOffset.y);
}

// After the opaque scene, tested against its depth but not writing it, so the discs blend
// over what is behind them and hide behind what is in front.
void SceneRenderer::DrawSprites(FrameStats& stats) {
    const SpriteBatch& batch = frame_.sprites();
    const int quads = batch.quadCount();
    if (quads == 0) {
        return;
    }
    state_->Switch(GL_DEPTH_TEST, true);
    state_->DepthFunc(GL_LEQUAL);
    state_->DepthMask(false);
    state_->Switch(GL_CULL_FACE, false);
    state_->Switch(GL_BLEND, true);
    state_->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    sprite_.Use();
    glUniformMatrix4fv(spriteViewProjection_, 1, GL_FALSE,
                       glm::value_ptr(frame_.viewProjection().m));
    if (quads > spriteIndexQuads_) {
        spriteIndexQuads_ = std::max(quads, spriteIndexQuads_ * 2);
        SpriteQuadIndices(spriteIndexQuads_, spriteIndices_);
        spriteBuffer_.Upload(batch.vertices().data(), batch.vertices().size_bytes(),
                             spriteIndices_.data(), spriteIndices_.size() * sizeof(std::uint32_t));
        stats.Wrote(spriteIndices_.size() * sizeof(std::uint32_t));
    } else {
        spriteBuffer_.UploadVertices(batch.vertices().data(), batch.vertices().size_bytes());
    }
    stats.Wrote(batch.vertices().size_bytes());
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr);
    stats.Draw(quads * 2);
}

}  // namespace Engine::Gl
