/*
 * Turns blob shadows and particles into one run of coloured quads for the sprite shader. A frame
 * goes Begin, AddShadows, AddParticles, then Finish: shadows become vertices at once, while
 * particles wait in particles_ until Finish can sort them together. Both kinds pass through Quad,
 * whose corner order SpriteQuadIndices relies on.
 */
#include "engine/render/gl/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gl {

namespace {

// As the fragment shader reads it, a shadow keeps its full opacity out to 45% of its radius and
// fades from there to the rim.
constexpr float kShadowSoftness = 0.45f;
constexpr float kParticleSoftness = 0.55f;

// Clamping comes first because a channel above 1 would wrap round in eight bits; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}

// With a lifetime of 2 and a fade-out part of 0.3, the fade covers the last 0.6: 0.3 remaining
// gives 0.5, and 1.5 remaining gives 2.5, clamped to 1. A lifetime of zero or less skips the
// division and stays opaque.
float FadeOut(const ParticleSystem::Particle& particle) {
    if (particle.startLifetime <= 0.0f) {
        return 1.0f;
    }
    return Mathf::Clamp01(particle.remainingLifetime / (particle.startLifetime * kParticleFadeOut));
}

}  // namespace

void SpriteBatch::Begin() {
    vertices_.clear();
    particles_.clear();
    shadowCount_ = 0;
}

// Clip bounds become disc coordinates by subtracting the centre and dividing by the radius, so the
// radius must not be zero: centre 2, radius 0.5 and a clip edge at 1.75 give -0.5. The clip's y
// runs along world z.
void SpriteBatch::AddShadows(std::span<const BlobShadow> shadows) {
    const Color dark{0.0f, 0.0f, 0.0f, 1.0f};
    for (const BlobShadow& shadow : shadows) {
        // Clipping the square to the surface cuts the same part off the disc.
        const Vector2 shapeMin{(shadow.clipMin.x - shadow.center.x) / shadow.radius,
                               (shadow.clipMin.y - shadow.center.z) / shadow.radius};
        const Vector2 shapeMax{(shadow.clipMax.x - shadow.center.x) / shadow.radius,
                               (shadow.clipMax.y - shadow.center.z) / shadow.radius};
        if (shapeMin.x >= shapeMax.x || shapeMin.y >= shapeMax.y) {
            continue;
        }
        Color color = dark;
        color.a = shadow.opacity;
        Quad(shadow.center, Vector3::right() * shadow.radius, Vector3::forward() * shadow.radius,
             shapeMin, shapeMax, kShadowSoftness, color);
        ++shadowCount_;
    }
}

void SpriteBatch::AddParticles(std::span<const ParticleSystem::Particle> particles, bool local,
                               const Matrix4x4& localToWorld, const View& view) {
    for (const ParticleSystem::Particle& particle : particles) {
        const Vector3 position =
            local ? localToWorld.MultiplyPoint(particle.position) : particle.position;
        Color color = particle.color;
        color.a *= FadeOut(particle);
        if (color.a <= 0.0f || particle.size <= 0.0f) {
            continue;
        }
        particles_.push_back(
            {position, particle.size, color, Vector3::Dot(position - view.position, view.forward)});
    }
}

void SpriteBatch::Finish(const View& view) {
    // Blending needs the farther particle drawn first, so depth along the view direction sorts in
    // descending order. The queue is not emptied here; a second Finish without Begin would write
    // the particles again.
    std::sort(particles_.begin(), particles_.end(),
              [](const QueuedParticle& a, const QueuedParticle& b) { return a.depth > b.depth; });
    for (const QueuedParticle& particle : particles_) {
        const float half = particle.size * 0.5f;
        Quad(particle.position, view.right * half, view.up * half, {-1.0f, -1.0f}, {1.0f, 1.0f},
             kParticleSoftness, particle.color);
    }
}

void SpriteBatch::Quad(const Vector3& center, const Vector3& axisX, const Vector3& axisY,
                       Vector2 shapeMin, Vector2 shapeMax, float softness, const Color& color) {
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                  ToByte(color.a)};
    // Bottom-left, top-left, top-right, bottom-right as the quad is seen along its normal.
    const Vector2 corners[4] = {{shapeMin.x, shapeMin.y},
                                {shapeMin.x, shapeMax.y},
                                {shapeMax.x, shapeMax.y},
                                {shapeMax.x, shapeMin.y}};
    // Each corner scales the axes and is also stored as the shape, so a clipped quad shows its
    // part of the disc without squeezing it.
    for (const Vector2& corner : corners) {
        const Vector3 p = center + axisX * corner.x + axisY * corner.y;
        vertices_.push_back({{p.x, p.y, p.z},
                             {corner.x, corner.y, softness},
                             {rgba[0], rgba[1], rgba[2], rgba[3]}});
    }
}

void SpriteQuadIndices(int quads, std::vector<std::uint32_t>& out) {
    out.clear();
    for (int q = 0; q < quads; ++q) {
        const auto first = static_cast<std::uint32_t>(q * 4);
        // The triangles share the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6, 4, 6,
        // 7.
        for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) {
            out.push_back(first + corner);
        }
    }
}

}  // namespace Engine::Gl
