/*
 * Checks on the CPU what the sprite batch prepares for drawing, without creating a graphics
 * context. The particle and shadow tests run Begin, then the Add calls, then Finish, and read the
 * vertices only after that, when the draw order is settled. Quads are therefore numbered by draw
 * order, not by the order in which they were added.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/gl/SpriteBatch.h"

using namespace Engine;
using Engine::Gl::SpriteBatch;

namespace {

using Particle = ParticleSystem::Particle;

Particle At(Vector3 position, float size = 0.2f, float remaining = 1.0f, float lifetime = 1.0f) {
    Particle p;
    p.position = position;
    p.color = Color{1.0f, 0.5f, 0.0f, 1.0f};
    p.size = size;
    p.remainingLifetime = remaining;
    p.startLifetime = lifetime;
    return p;
}

// The default view: at the origin, looking down +Z.
const SpriteBatch::View kView{};

// Assumes four consecutive vertices per quad, so corner 2 of quad 1 is vertex 6.
Vector3 Corner(const SpriteBatch& batch, int quad, int corner) {
    const auto& v = batch.vertices()[quad * 4 + corner];
    return {v.position[0], v.position[1], v.position[2]};
}

// Corners 0 and 2 are diagonally opposite, so their midpoint is the centre.
Vector3 QuadCenter(const SpriteBatch& batch, int quad) {
    return (Corner(batch, quad, 0) + Corner(batch, quad, 2)) * 0.5f;
}

}  // namespace

TEST(SpriteBatchTest, particles_face_the_camera_at_their_size_and_draw_far_to_near) {
    SpriteBatch::View view;
    view.position = {0, 0, -5};
    // Turned 45 degrees, so that depth along forward differs from plain z. The particles lie about
    // 3.5, 7.8 and 2.1 units deep, so they draw as second, first, third, and the 0.4 one becomes
    // quad 1.
    view.right = Vector3{1, 0, 1}.normalized();
    view.forward = Vector3{-1, 0, 1}.normalized();
    const std::vector<Particle> particles{At({0, 0, 0}, 0.4f), At({-3, 0, 3}, 0.2f),
                                          At({1, 1, -1}, 0.2f)};
    SpriteBatch batch;
    batch.Begin();
    batch.AddParticles(particles, false, Matrix4x4::identity(), view);
    batch.Finish(view);

    ASSERT_EQ(batch.quadCount(), 3);
    float previous = INFINITY;
    for (int q = 0; q < 3; ++q) {
        const float depth = Vector3::Dot(QuadCenter(batch, q) - view.position, view.forward);
        EXPECT_LT(depth, previous);
        previous = depth;
    }
    // The middle one is the large particle: its corners span its size along right and up.
    const Vector3 diagonal = Corner(batch, 1, 2) - Corner(batch, 1, 0);
    EXPECT_NEAR(Vector3::Dot(diagonal, view.right), 0.4f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(diagonal, view.up), 0.4f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(diagonal, view.forward), 0.0f, 1e-5f);
}

TEST(SpriteBatchTest, particles_fade_out_over_the_end_of_their_life) {
    const struct {
        float remaining;
        // The alphas fit a fade over the last 0.3 of a life: 0.15 / 0.3 * 255 is 127.5, rounded to
        // 128. The -1 stands for a dead particle, which must give no quad at all.
        int alpha;
    } cases[] = {{1.0f, 255}, {0.3f, 255}, {0.15f, 128}, {0.0f, -1}};
    for (const auto& c : cases) {
        const std::vector<Particle> particles{At({0, 0, 2}, 0.2f, c.remaining, 1.0f)};
        SpriteBatch batch;
        batch.Begin();
        batch.AddParticles(particles, false, Matrix4x4::identity(), kView);
        batch.Finish(kView);
        if (c.alpha < 0) {
            EXPECT_EQ(batch.quadCount(), 0);
        } else {
            ASSERT_EQ(batch.quadCount(), 1);
            EXPECT_EQ(batch.vertices()[0].color[3], c.alpha) << c.remaining;
        }
    }
}

TEST(SpriteBatchTest, local_particles_move_with_their_system) {
    const std::vector<Particle> particles{At({0, 1, 0})};
    SpriteBatch batch;
    batch.Begin();
    // The same particle and matrix go in twice, and just the flag differs: true carries x from 0
    // to 5, false leaves it at 0.
    batch.AddParticles(particles, true,
                       Matrix4x4::TRS({5, 0, 0}, Quaternion::identity(), Vector3::one()), kView);
    batch.AddParticles(particles, false,
                       Matrix4x4::TRS({5, 0, 0}, Quaternion::identity(), Vector3::one()), kView);
    batch.Finish(kView);
    ASSERT_EQ(batch.quadCount(), 2);
    // Both particles have the same depth, so the test takes the smaller and larger x instead of
    // relying on their order.
    float xs[2] = {QuadCenter(batch, 0).x, QuadCenter(batch, 1).x};
    EXPECT_NEAR(std::max(xs[0], xs[1]), 5.0f, 1e-5f);
    EXPECT_NEAR(std::min(xs[0], xs[1]), 0.0f, 1e-5f);
}

TEST(SpriteBatchTest, shadows_lie_flat_before_the_particles_and_keep_only_their_clipped_part) {
    Gl::BlobShadow shadow;
    shadow.center = {1, 0.8f, 0};
    shadow.radius = 0.5f;
    shadow.opacity = 0.4f;
    shadow.clipMin = {0.5f, -0.5f};
    shadow.clipMax = {1.25f, 0.5f};  // the surface ends a quarter in
    // The particle is farther away than the shadow, so one far-to-near sort over both would put it
    // first. The shadow must still be quad 0.
    const std::vector<Particle> particles{At({0, 2, 2})};
    SpriteBatch batch;
    batch.Begin();
    batch.AddShadows({&shadow, 1});
    batch.AddParticles(particles, false, Matrix4x4::identity(), kView);
    batch.Finish(kView);

    ASSERT_EQ(batch.quadCount(), 2);
    EXPECT_EQ(batch.shadowCount(), 1);
    float maxX = -INFINITY;
    for (int corner = 0; corner < 4; ++corner) {
        const auto& v = batch.vertices()[corner];
        EXPECT_FLOAT_EQ(v.position[1], 0.8f);
        maxX = std::max(maxX, v.position[0]);
        // The shape coordinate is the distance from the centre in radii: (1.25 - 1) / 0.5 = 0.5 at
        // the cut. If it still reached 1 there, the blob would be squeezed rather than clipped.
        EXPECT_LE(v.shape[0], 0.5f + 1e-6f);
    }
    EXPECT_FLOAT_EQ(maxX, 1.25f);
    // Opacity 0.4 becomes the alpha byte 0.4 * 255 = 102.
    EXPECT_EQ(batch.vertices()[0].color[3], 102);
}

TEST(SpriteBatchTest, quad_indices_make_two_triangles_per_quad) {
    std::vector<std::uint32_t> indices;
    Gl::SpriteQuadIndices(2, indices);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}
