/*
 * Steps a world in frames of 0.125 seconds and checks what a particle system has emitted, moved,
 * aged or removed by then. MakeSystem builds a quiet one-shot system, the test overrides the
 * settings it cares about, and Run or world.Step moves time on. A system on an active object is
 * already playing once added, so settings must be written before the step that should use them.
 * Tests that call Emit without stepping look at particles as they are at birth.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Render.h"

using namespace Engine;

namespace {

// An eighth of a second adds up exactly in floats, so cycle and burst times are hit exactly.
constexpr float kStep = 0.125f;

struct ParticleTest : testing::Test {
    // Far longer than the few seconds a test runs, so the frames stepped here do not add up to one
    // fixed step.
    void SetUp() override { Time::SetFixedDeltaTime(1000.0f); }

    // Non-looping, no emission over time, particles that live for `lifetime` seconds.
    ParticleSystem* MakeSystem(float duration, float lifetime, GameObject* on = nullptr) {
        auto* ps = (on ? on : GameObject::Create("effect"))->AddComponent<ParticleSystem>();
        ps->main.duration = duration;
        ps->main.loop = false;
        ps->main.startLifetime = lifetime;
        ps->emission.rateOverTime = 0.0f;
        return ps;
    }
    // Takes one frame for each multiple of kStep below `seconds`, so a partial frame rounds up:
    // 0.5 gives four frames, starting at 0, 0.125, 0.25 and 0.375, and 0.3 would give three.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            world.Step(kStep);
        }
    }

    World world;
};

}  // namespace

// A frame covers its start time but not its end. The four frames of Run(0.5f) end at 0.5 without
// the burst, and the fifth, which starts there, emits all 12. The lifetime of 5 keeps deaths out
// of the later count.
TEST_F(ParticleTest, a_burst_emits_its_count_in_the_frame_that_reaches_its_time) {
    ParticleSystem* ps = MakeSystem(2.0f, 5.0f);
    ps->emission.bursts = {{0.5f, 12}};
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    world.Step(kStep);
    EXPECT_EQ(ps->particleCount(), 12);
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleTest, emission_never_exceeds_max_particles) {
    ParticleSystem* ps = MakeSystem(2.0f, 5.0f);
    ps->main.maxParticles = 20;
    ps->emission.rateOverTime = 40.0f;
    ps->emission.bursts = {{0.0f, 15}, {0.25f, 15}};
    world.Step(kStep);
    // The burst at time 0 gives 15 and the rate adds 40 * 0.125 = 5, which already fills the limit
    // of 20. The burst at 0.25 and the later Emit(3) then find no room.
    EXPECT_EQ(ps->particleCount(), 15 + 5);
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, a_non_looping_system_stops_once_its_last_particle_has_died) {
    ParticleSystem* ps = MakeSystem(1.0f, 0.5f);
    ps->emission.bursts = {{0.75f, 3}};
    EXPECT_TRUE(ps->isPlaying());
    Run(1.0f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    world.Step(kStep);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3);
    world.Step(kStep);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

// With no particle to wait for, the fourth frame, which ends exactly at 0.5, stops the system; the
// lifetime of 5 plays no part.
TEST_F(ParticleTest, an_empty_non_looping_system_stops_at_the_end_of_its_duration) {
    ParticleSystem* ps = MakeSystem(0.5f, 5.0f);
    Run(0.375f);
    EXPECT_TRUE(ps->isPlaying());
    world.Step(kStep);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, a_looping_system_repeats_its_bursts_every_cycle_and_keeps_playing) {
    ParticleSystem* ps = MakeSystem(0.5f, 10.0f);
    ps->main.loop = true;
    ps->emission.bursts = {{0.0f, 3}};
    // Two cycles of 0.5 seconds fire the burst at 0 and 0.5, giving 6. The next frame opens the
    // third cycle, so the count is 9 and time() has wrapped to one step instead of reading 1.125.
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 6);
    world.Step(kStep);
    EXPECT_EQ(ps->particleCount(), 9);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), kStep);
}

TEST_F(ParticleTest, rate_over_time_emits_that_many_particles_per_second) {
    ParticleSystem* ps = MakeSystem(5.0f, 10.0f);
    ps->emission.rateOverTime = 8.0f;
    // A rate of 8 makes 8 * 0.125 = 1 particle a frame, and two seconds are 16 frames.
    Run(2.0f);
    EXPECT_EQ(ps->particleCount(), 16);
}

TEST_F(ParticleTest, particles_fly_at_start_speed_and_fall_with_the_gravity_modifier) {
    ParticleSystem* ps = MakeSystem(1.0f, 5.0f);
    ps->shape.enabled = false;
    ps->main.startSpeed = 2.0f;
    ps->main.gravityModifier = 0.5f;
    ps->emission.bursts = {{0.0f, 1}};
    Run(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    const ParticleSystem::Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.z, 2.0f, 1e-5f);
    // Gravity skips the frame of birth, so it acts for 7 of the 8 frames, 0.875 seconds, while
    // movement and ageing cover the full second.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f * 0.875f, 1e-4f);
    EXPECT_NEAR(p.position.z, 2.0f, 1e-4f);
    // A loose bound, because the exact drop depends on whether velocity or position is updated
    // first: about 2.15 or 1.61 units.
    EXPECT_LT(p.position.y, -1.0f);
    EXPECT_NEAR(p.remainingLifetime, 4.0f, 1e-5f);
}

TEST_F(ParticleTest, start_values_are_drawn_within_their_ranges_and_repeat_with_the_seed) {
    auto emit = [this] {
        // Reseeding before each system is built makes both draw the same random sequence, which
        // the exact comparisons of a and b rely on.
        Random::InitState(42);
        ParticleSystem* ps = MakeSystem(1.0f, 5.0f);
        ps->main.startSize = {0.5f, 1.5f};
        ps->main.startLifetime = {2.0f, 3.0f};
        ps->main.startColor = {Color::red(), Color::blue()};
        ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
        ps->shape.radius = 2.0f;
        ps->Emit(50);
        return ps;
    };
    ParticleSystem* a = emit();
    ParticleSystem* b = emit();
    ASSERT_EQ(a->particleCount(), 50);
    for (int i = 0; i < 50; ++i) {
        const auto& p = a->particles()[i];
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 1.5f);
        EXPECT_GE(p.startLifetime, 2.0f);
        EXPECT_LE(p.startLifetime, 3.0f);
        // Red and blue mix along a straight line, so what red loses blue gains and the two
        // channels add up to 1.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f);
        EXPECT_LE(p.position.magnitude(), 2.0f + 1e-4f);
        EXPECT_EQ(p.position, b->particles()[i].position);
        EXPECT_EQ(p.size, b->particles()[i].size);
    }
}

TEST_F(ParticleTest, shapes_keep_their_particles_inside_and_aim_them_as_drawn) {
    ParticleSystem* cone = MakeSystem(1.0f, 5.0f);
    cone->shape.shapeType = ParticleSystem::ShapeType::Cone;
    cone->shape.radius = 0.5f;
    cone->shape.angle = 30.0f;
    ParticleSystem* box = MakeSystem(1.0f, 5.0f);
    box->shape.shapeType = ParticleSystem::ShapeType::Box;
    // Full edge lengths centred on the object, so positions reach half of them: 1, 2 and 3.
    box->shape.boxSize = {2.0f, 4.0f, 6.0f};
    cone->Emit(100);
    box->Emit(100);
    for (const auto& p : cone->particles()) {
        EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
        EXPECT_LE(Vector2(p.position.x, p.position.y).magnitude(), 0.5f + 1e-5f);
        // The cone's angle is measured from its axis to its side, so 30 allows a full spread of 60
        // degrees.
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::forward()), 30.0f + 1e-3f);
    }
    for (const auto& p : box->particles()) {
        EXPECT_LE(std::abs(p.position.x), 1.0f);
        EXPECT_LE(std::abs(p.position.y), 2.0f);
        EXPECT_LE(std::abs(p.position.z), 3.0f);
        EXPECT_EQ(p.velocity.normalized(), Vector3::forward());
    }
}

TEST_F(ParticleTest, world_particles_are_placed_in_the_world_and_local_ones_in_the_object) {
    for (auto space :
         {ParticleSystem::SimulationSpace::Local, ParticleSystem::SimulationSpace::World}) {
        ParticleSystem* ps = MakeSystem(1.0f, 5.0f);
        ps->transform()->SetPosition({5, 0, 0});
        // A quarter turn about y points the object's forward axis along world +x, so a world
        // particle moves along x and a local one keeps x at 0.
        ps->transform()->SetEulerAngles({0, 90, 0});
        ps->shape.enabled = false;
        ps->main.simulationSpace = space;
        ps->Emit(1);
        const auto& p = ps->particles()[0];
        // Hides the fixture's world for the rest of the loop body.
        bool world = space == ParticleSystem::SimulationSpace::World;
        EXPECT_NEAR(p.position.x, world ? 5.0f : 0.0f, 1e-5f);
        EXPECT_NEAR(p.velocity.normalized().x, world ? 1.0f : 0.0f, 1e-5f);
    }
}

TEST_F(ParticleTest, stop_ends_emission_and_lets_particles_live_unless_asked_to_clear) {
    ParticleSystem* ps = MakeSystem(5.0f, 1.0f);
    ps->emission.rateOverTime = 8.0f;
    Run(0.5f);
    // Four frames at one particle each leave 4 alive. Stopping makes isPlaying false at once,
    // though these particles go on ageing and are gone once their one-second lives end.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    const int alive = ps->particleCount();
    EXPECT_EQ(alive, 4);
    world.Step(kStep);
    EXPECT_EQ(ps->particleCount(), alive);
    Run(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Run(0.5f);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, play_on_awake_starts_on_every_activation_and_deactivation_clears) {
    ParticleSystem* ps = MakeSystem(5.0f, 5.0f);
    ps->emission.bursts = {{0.0f, 4}};
    world.Step(kStep);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    // Activation starts playback again from time 0, which is why the burst at 0 fires a second
    // time.
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    world.Step(kStep);
    EXPECT_EQ(ps->particleCount(), 4);

    GameObject* quiet = GameObject::Create("quiet");
    // The object must be inactive before the component is added; on an active one the system would
    // be playing before playOnAwake could be turned off.
    quiet->SetActive(false);
    ParticleSystem* off = MakeSystem(5.0f, 5.0f, quiet);
    off->main.playOnAwake = false;
    quiet->SetActive(true);
    EXPECT_FALSE(off->isPlaying());
}

TEST_F(ParticleTest, play_stop_and_clear_reach_systems_below_unless_asked_not_to) {
    ParticleSystem* parent = MakeSystem(5.0f, 5.0f);
    // The holder has no particle system of its own, so the calls must pass through it to reach the
    // child.
    GameObject* holder = GameObject::Create("sparks");
    holder->transform()->SetParent(parent->transform());
    GameObject* child = GameObject::Create("spark");
    child->transform()->SetParent(holder->transform());
    ParticleSystem* spark = MakeSystem(5.0f, 5.0f, child);
    parent->Stop();
    EXPECT_FALSE(spark->isPlaying());
    parent->Play(false);
    EXPECT_FALSE(spark->isPlaying());
    // The parent is already playing here, and the call must still start the child.
    parent->Play();
    EXPECT_TRUE(spark->isPlaying());
    spark->Emit(2);
    parent->Clear();
    EXPECT_EQ(spark->particleCount(), 0);
    parent->Stop();
    EXPECT_FALSE(spark->isPlaying());
}

TEST_F(ParticleTest, a_paused_game_freezes_the_particles) {
    ParticleSystem* ps = MakeSystem(1.0f, 0.5f);
    ps->emission.bursts = {{0.0f, 2}};
    world.Step(kStep);
    Time::SetTimeScale(0.0f);
    // Unscaled, two seconds would outlast both the particles' 0.5 and the system's 1.0.
    Run(2.0f);
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_TRUE(ps->isPlaying());
    // SetUp does not restore the scale, so it is put back here. The checks above are EXPECTs, so
    // this line runs even when one fails.
    Time::SetTimeScale(1.0f);
}
