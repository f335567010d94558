#pragma once

#include <string_view>

namespace Engine::Gl::SceneShaders {

// Sources in the common subset of GLSL ES 3.00 and GLSL 3.30 (Program::Build adds the header).

// The sky behind everything: a vertical gradient over one full-screen triangle made from
// gl_VertexID, so it needs no vertex buffer.
extern const std::string_view kBackgroundVertex;
extern const std::string_view kBackgroundFragment;

// A mesh's own vertices (MeshVertex) carried to the world by its transform, lit by one
// directional light, a sky and ground ambient and a rim; vertex colour times the material's
// tint times the texture; the plain fragment shader, for meshes with no texture, leaves the
// texture out (the vertex shader's texture coordinate then goes unread).
extern const std::string_view kLitVertex;
extern const std::string_view kLitFragment;
extern const std::string_view kLitPlainFragment;

// Soft round discs (SpriteVertex): blob shadows and particles.
extern const std::string_view kSpriteVertex;
extern const std::string_view kSpriteFragment;

// The scene drawn at a smaller resolution, stretched over the framebuffer by one full-screen
// triangle made from gl_VertexID, filtered bilinearly.
extern const std::string_view kStretchVertex;
extern const std::string_view kStretchFragment;

}  // namespace Engine::Gl::SceneShaders
