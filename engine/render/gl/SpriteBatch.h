#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/BlobShadows.h"

namespace Engine::Gl {

// One corner of a soft round sprite. `shape` is the corner's place on the disc (-1..1 on both
// axes) and, in z, where the edge starts to fade (0: soft all the way from the centre, near 1:
// a crisp disc).
struct SpriteVertex {
    float position[3];
    float shape[3];
    std::uint8_t color[4];
};

// Alpha-blended soft discs drawn after the opaque scene in one call: the blob shadows first
// (they lie on surfaces), then the particles from back to front. Four vertices per quad; the
// indices follow the fixed quad pattern (SpriteQuadIndices), so only vertices stream.
class SpriteBatch {
public:
    // The camera's frame: quads of particles face it, and far particles are drawn first.
    struct View {
        Vector3 position;
        Vector3 right = Vector3::right();
        Vector3 up = Vector3::up();
        Vector3 forward = Vector3::forward();
    };

    void Begin();
    void AddShadows(std::span<const BlobShadow> shadows);
    // Particles in the system's simulation space; a local system's are moved by
    // `localToWorld`. Each fades out over the last part of its life instead of popping.
    void AddParticles(std::span<const ParticleSystem::Particle> particles, bool local,
                      const Matrix4x4& localToWorld, const View& view);
    // Sorts the particles queued since Begin and writes their quads after the shadows.
    void Finish(const View& view);

    std::span<const SpriteVertex> vertices() const { return vertices_; }
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }
    int shadowCount() const { return shadowCount_; }

private:
    struct QueuedParticle {
        Vector3 position;
        float size;
        Color color;
        float depth;
    };
    void Quad(const Vector3& center, const Vector3& axisX, const Vector3& axisY, Vector2 shapeMin,
              Vector2 shapeMax, float softness, const Color& color);

    std::vector<SpriteVertex> vertices_;
    std::vector<QueuedParticle> particles_;
    int shadowCount_ = 0;
};

// Indices for `quads` quads of four vertices each: two triangles per quad, wound to face the
// viewer like the scene's front faces.
void SpriteQuadIndices(int quads, std::vector<std::uint32_t>& out);

// The part of a particle's life (at the end) over which it fades out.
inline constexpr float kParticleFadeOut = 0.3f;

}  // namespace Engine::Gl
