#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/gl/FrameStats.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/Program.h"
#include "engine/render/gl/SceneFrame.h"
#include "engine/render/gl/StreamBuffer.h"
#include "engine/render/gl/TextureCache.h"

namespace Engine {
class World;
}

namespace Engine::Gl {

// How the scene is lit and its sky shaded.
struct SceneLook {
    // Ambient from above and from below; a face turned to the light adds the light on top.
    Color sky{0.62f, 0.64f, 0.70f, 1.0f};
    Color ground{0.50f, 0.45f, 0.42f, 1.0f};
    float lightStrength = 0.48f;
    // A faint bright edge where surfaces turn away from the eye.
    Color rim{0.16f, 0.15f, 0.14f, 1.0f};
    // The top of the sky is the camera's background lightened by this much towards white.
    float skyLift = 0.35f;
};

// Draws the 3D part of a frame through the world's active camera: the lit meshes (one call
// each, from buffers kept on the GPU, nearest first), the gradient sky behind them, then
// the blob shadows and particles (one call). With no active camera it clears to black. Leaves depth
// testing, culling and blending off.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string* error);
    // Before Init: see GameRenderer::StartPrograms.
    void StartPrograms();
    void Render(World& world, int framebufferWidth, int framebufferHeight, FrameStats& stats);
    // RenderPass bits of the scene's passes to leave out.
    void SetSkippedPasses(unsigned passes) { skipped_ = passes; }

    SceneLook look;
    const SceneFrame& frame() const { return frame_; }
    const TextureCache& textures() const { return textures_; }
    const MeshCache& meshes() const { return meshes_; }
    // The state cache the passes set their switches through, shared by a frame's renderers
    // (GameRenderer's); a renderer made alone keeps its own, forgotten at each of its frames.
    void ShareState(GlState& state) { state_ = &state; }

private:
    GlState ownState_;
    GlState* state_ = &ownState_;
    void DrawBackground(int framebufferWidth, int framebufferHeight, FrameStats& stats);
    int SkyLowestRow(int framebufferHeight) const;
    void DrawMeshes(FrameStats& stats);
    void DrawSprites(FrameStats& stats);

    SceneFrame frame_;
    unsigned skipped_ = 0;
    Program background_;
    // Textured meshes, and the rest.
    Program lit_;
    Program litPlain_;
    Program sprite_;
    struct {
        GLint top = -1;
        GLint bottom = -1;
    } backgroundUniforms_;
    // The lit programs' uniforms; the plain program has no texture, so its texture and
    // uvTransform stay -1 (which GL ignores).
    struct LitUniforms {
        GLint viewProjection = -1;
        GLint model = -1;
        GLint normalMatrix = -1;
        GLint tint = -1;
        GLint uvTransform = -1;
        GLint texture = -1;
        GLint toLight = -1;
        GLint lightColor = -1;
        GLint sky = -1;
        GLint ground = -1;
        GLint rim = -1;
        GLint cameraPosition = -1;
    };
    static LitUniforms FindLitUniforms(const Program& program);
    void SetLitFrameUniforms(const Program& program, const LitUniforms& uniforms);
    void SetItemUniforms(const LitUniforms& uniforms, const MeshBatch::Draw& draw);
    LitUniforms litUniforms_;
    LitUniforms litPlainUniforms_;
    GLint spriteViewProjection_ = -1;
    GLuint emptyArray_ = 0;
    MeshCache meshes_;
    StreamBuffer spriteBuffer_;
    std::vector<std::uint32_t> spriteIndices_;
    int spriteIndexQuads_ = 0;
    TextureCache textures_;
};

}  // namespace Engine::Gl
