#include "engine/render/gl/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl/UiAtlas.h"
#include "engine/ui/Text.h"

namespace Engine::Gl {

namespace {

// The attribute locations must match the indices Init passes to VertexAttribute. Pixel positions
// are mapped to clip space from the bottom-left: on a 1920-pixel-wide screen x = 480 becomes 480 /
// 1920 * 2 - 1 = -0.5.
constexpr std::string_view kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;

uniform vec2 uScreen;
uniform sampler2D uAtlas;

out vec2 vUv;
out vec4 vColor;
out float vKind;

void main() {
    vUv = aTexel / vec2(textureSize(uAtlas, 0));
    vColor = aColor;
    vKind = aKind;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pictures: premultiplied texels times the premultiplied colour. Glyphs: the distance field's
// edge (0.5) is the letter; a darker outline of the same hue (Text::kOutlineShade,
// Text::kOutlineWidth, put in by FragmentSource) and a soft black halo around it keep white and
// gold captions legible over a bright, busy scene. Both are computed for every fragment so that
// the derivative never sits in a branch.
constexpr std::string_view kFragmentShaderBody = R"(
uniform sampler2D uAtlas;

in vec2 vUv;
in vec4 vColor;
in float vKind;

out vec4 fragColor;

const float kHaloAlpha = 0.35;

void main() {
    vec4 texel = texture(uAtlas, vUv);
    float field = texel.a;
    float aa = max(fwidth(field) * 0.7, 0.002);

    vec4 picture = texel * vec4(vColor.rgb * vColor.a, vColor.a);

    float fill = smoothstep(0.5 - aa, 0.5 + aa, field);
    float outline = smoothstep(kOutlineEdge - aa, kOutlineEdge + aa, field);
    float halo = smoothstep(0.0, kOutlineEdge, field) * kHaloAlpha;
    vec3 ink = mix(vColor.rgb * kOutlineShade, vColor.rgb, fill);
    vec4 glyph = vec4(ink * outline, outline + halo * (1.0 - outline)) * vColor.a;

    fragColor = vKind > 0.5 ? glyph : picture;
}
)";

// The field falls by 0.5 over the atlas's spread past the edge, so an outline of a width in ems
// ends where the field has fallen by that width in the atlas's pixels.
std::string FragmentSource() {
    const float edge = 0.5f - Text::kOutlineWidth * UiAtlas::kGlyphFieldSize * 0.5f /
                                  static_cast<float>(UiAtlas::kGlyphSpread);
    return "const float kOutlineEdge = " + std::to_string(edge) +
           ";\nconst float kOutlineShade = " + std::to_string(Text::kOutlineShade) + ";\n" +
           std::string(kFragmentShaderBody);
}

const std::string kFragmentShader = FragmentSource();

constexpr std::size_t kVertexBytes = sizeof(UiVertex) * 4 * UiRenderer::kQuadsPerDraw;

// The offset counts bytes into whichever buffer is bound to GL_ARRAY_BUFFER at the time, and the
// setting is recorded in the bound vertex array, so both must be bound before this is called.
void VertexAttribute(GLuint index, GLint size, GLenum type, bool normalized, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offset));
}

std::vector<std::uint16_t> QuadIndices() {
    // Filled by index: in the browser each push_back would be a call out through JavaScript.
    std::vector<std::uint16_t> indices(std::size_t(UiRenderer::kQuadsPerDraw) * 6);
    std::size_t next = 0;
    for (int quad = 0; quad < UiRenderer::kQuadsPerDraw; ++quad) {
        // Two triangles share the diagonal from bottom-left to top-right: quad 1 gets 4, 5, 6 and
        // 4, 6, 7. The highest index is 2047 * 4 + 3 = 8191, so 16 bits suffice; raising
        // kQuadsPerDraw beyond 16384 would overflow them.
        const auto first = static_cast<std::uint16_t>(quad * 4);
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            indices[next++] = static_cast<std::uint16_t>(first + corner);
        }
    }
    return indices;
}

// Acts on the bound texture. The texture has no mipmaps, and GL's default minifying filter needs
// them, so without this setting it would be incomplete and could not be sampled.
void SetTextureFilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Needs the context still current. Names that are still zero are skipped, so a renderer whose Init
// never ran makes none of these calls.
UiRenderer::~UiRenderer() {
    if (copyFramebuffer_ != 0) {
        glDeleteFramebuffers(1, &copyFramebuffer_);
    }
    if (texture_ != 0) {
        glDeleteTextures(1, &texture_);
    }
    if (indexBuffer_ != 0) {
        glDeleteBuffers(1, &indexBuffer_);
    }
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    if (vertexArray_ != 0) {
        glDeleteVertexArrays(1, &vertexArray_);
    }
}

void UiRenderer::StartPrograms() {
    program_.Start(kVertexShader, kFragmentShader);
}

bool UiRenderer::Init(std::string* error) {
    if (!program_.Build("ui", kVertexShader, kFragmentShader, error)) {
        return false;
    }
    program_.Use();
    glUniform1i(program_.Uniform("uAtlas"), 0);
    screenUniform_ = program_.Uniform("uScreen");

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, kVertexBytes, nullptr, GL_DYNAMIC_DRAW);
    VertexAttribute(0, 2, GL_FLOAT, false, offsetof(UiVertex, x));
    VertexAttribute(1, 2, GL_FLOAT, false, offsetof(UiVertex, u));
    VertexAttribute(2, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, r));
    VertexAttribute(3, 1, GL_UNSIGNED_BYTE, false, offsetof(UiVertex, kind));
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const std::vector<std::uint16_t> indices = QuadIndices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);

    glGenFramebuffers(1, &copyFramebuffer_);
    UploadAtlas();
    if (GLenum status = SetupError(); status != GL_NO_ERROR) {
        if (error) {
            *error = "UI renderer: OpenGL error " + std::to_string(status) + " while setting up";
        }
        return false;
    }
    return true;
}

void UiRenderer::UploadAtlas() {
    UiAtlas& atlas = batch_.atlas();
    // Resizing comes before the uploads because new regions may lie outside the old texture. If
    // the atlas has doubled more than once since the last call, one step goes straight to its
    // present size.
    if (atlas.width() != textureWidth_ || atlas.height() != textureHeight_) {
        GrowTexture(atlas.width(), atlas.height());
    }
    const std::vector<AtlasUpload> uploads = atlas.TakeUploads();
    if (uploads.empty()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // RGBA8 rows are a multiple of four bytes long at any width, so this alignment adds no padding
    // between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const AtlasUpload& upload : uploads) {
        const AtlasRegion& r = upload.region;
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        upload.texels.data());
    }
}

// Makes a texture of the new size, clears it to transparent black and copies the old one into
// its bottom-left corner on the GPU, so no image of the atlas is ever held in memory.
void UiRenderer::GrowTexture(int width, int height) {
    GLint drawFramebuffer = 0;
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

    GLuint grown = 0;
    glGenTextures(1, &grown);
    glBindTexture(GL_TEXTURE_2D, grown);
    SetTextureFilters();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, copyFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, grown, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    // Cleared without the clear colour, which would have to be asked for and put back: asking
    // waits for the GPU (a WebGL page keeps the bindings and switches itself, not that colour).
    const GLfloat transparent[4] = {};
    glClearBufferfv(GL_COLOR, 0, transparent);
    if (texture_ != 0) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, textureWidth_, textureHeight_);
        glDeleteTextures(1, &texture_);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    texture_ = grown;
    textureWidth_ = width;
    textureHeight_ = height;
}

void UiRenderer::Render(World& world, int framebufferWidth, int framebufferHeight,
                        FrameStats& stats) {
    batch_.Build(world);
    const int quads = batch_.quadCount();
    if (quads == 0 || framebufferWidth <= 0 || framebufferHeight <= 0) {
        return;
    }
    UploadAtlas();
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    if (state_ == &ownState_) {
        ownState_.Forget();
    }
    state_->Switch(GL_DEPTH_TEST, false);
    state_->Switch(GL_CULL_FACE, false);
    state_->Switch(GL_BLEND, true);
    state_->BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(screenUniform_, static_cast<float>(framebufferWidth),
                static_cast<float>(framebufferHeight));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const UiVertex* vertices = batch_.vertices().data();
    for (int first = 0; first < quads; first += kQuadsPerDraw) {
        const int count = std::min(kQuadsPerDraw, quads - first);
        const std::size_t bytes = sizeof(UiVertex) * 4 * std::size_t(count);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                        vertices + std::size_t(first) * 4);
        stats.Wrote(bytes);
        glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
        stats.Draw(count * 2);
    }
    glBindVertexArray(0);
}

}  // namespace Engine::Gl
