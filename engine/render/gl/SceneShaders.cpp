#include "engine/render/gl/SceneShaders.h"

namespace Engine::Gl::SceneShaders {

const std::string_view kBackgroundVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vHeight = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const std::string_view kBackgroundFragment = R"(
uniform vec3 uTop;
uniform vec3 uBottom;
in float vHeight;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

// Lit per vertex: the models are smooth and the light soft, so nothing is lost between
// vertices, and a phone's screen has far more pixels than the scene has vertices; the fragments
// carry only the lit colour, the rim and the texture coordinate. Half-Lambert wrap keeps the
// shaded side soft; the key light plus the ambient add up to about one on a face turned to the
// light, so a lit face shows the art's colour as chosen.
const std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uTint;
uniform vec4 uUvTransform;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPosition;
out vec4 vLit;
out vec2 vUv;
void main() {
    vec3 position = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 normal = uNormalMatrix * aNormal;
    vec3 n = normal * inversesqrt(max(dot(normal, normal), 1e-12));
    vec3 toEye = normalize(uCameraPosition - position);
    float wrap = dot(n, uToLight) * 0.5 + 0.5;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 light = ambient + uLightColor * (wrap * wrap);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0);
    vec3 color = clamp(aColor.rgb * uTint.rgb, 0.0, 1.0);
    vLit = vec4(color * light, rim);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * vec4(position, 1.0);
}
)";

// The textured meshes (the belt). Most meshes have none: they are drawn by the plain program
// below, with no fetch (a software GPU's dearest step per pixel, which for them would only
// multiply by white) and no texture coordinate to interpolate.
const std::string_view kLitFragment = R"(
uniform sampler2D uTexture;
uniform vec3 uRim;
in vec4 vLit;
in vec2 vUv;
out vec4 fragColor;
void main() {
    vec3 base = vLit.rgb * texture(uTexture, vUv).rgb;
    fragColor = vec4(min(base + uRim * vLit.a, vec3(1.0)), 1.0);
}
)";

const std::string_view kLitPlainFragment = R"(
uniform vec3 uRim;
in vec4 vLit;
out vec4 fragColor;
void main() {
    fragColor = vec4(min(vLit.rgb + uRim * vLit.a, vec3(1.0)), 1.0);
}
)";

const std::string_view kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aShape;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vShape;
out vec4 vColor;
void main() {
    vShape = aShape;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const std::string_view kSpriteFragment = R"(
in vec3 vShape;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float fade = 1.0 - smoothstep(vShape.z, 1.0, length(vShape.xy));
    if (fade <= 0.0) {
        discard;
    }
    fragColor = vec4(vColor.rgb, vColor.a * fade);
}
)";

const std::string_view kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const std::string_view kStretchFragment = R"(
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

}  // namespace Engine::Gl::SceneShaders
