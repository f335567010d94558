/*
 * Steps a World by hand with chosen frame lengths and checks what the static Time functions
 * report. Clocked gathers the evidence: its callbacks read Time while a step runs, and the tests
 * compare its totals afterwards. Time answers for the current world, so a setting sticks only
 * while one is alive, which the last test checks.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace Engine;

namespace {

struct Clocked : Behaviour {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    int fixedSteps = 0;
    float fixedDelta = 0.0f;
    void Update() override {
        scaled += Time::deltaTime();
        unscaled += Time::unscaledDeltaTime();
    }
    void FixedUpdate() override {
        ++fixedSteps;
        // Inside a fixed step deltaTime gives the fixed step's length, 0.02 by default, not the
        // frame's.
        fixedDelta = Time::deltaTime();
    }
};

}  // namespace

TEST(Time, scaled_and_unscaled_time_follow_the_time_scale) {
    struct Case {
        float scale;
        float expectedScaled;
    };
    for (Case c : {Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.0f, 0.0f}}) {
        // A new world for each scale, so no clock or scale carries over from the case before.
        World world;
        auto* clocked = GameObject::Create("c")->AddComponent<Clocked>();
        world.Step(0.0f);  // Start
        Time::SetTimeScale(c.scale);
        for (int i = 0; i < 10; ++i) {
            world.Step(0.1f);
        }
        EXPECT_NEAR(clocked->scaled, c.expectedScaled, 1e-5f) << "scale " << c.scale;
        EXPECT_NEAR(clocked->unscaled, 1.0f, 1e-5f);
        EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-5f);
        EXPECT_NEAR(Time::time(), c.expectedScaled, 1e-5f);
    }
}

TEST(Time, a_long_frame_is_capped_at_a_third_of_a_second) {
    World world;
    world.Step(5.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST(Time, fixed_steps_accumulate_over_uneven_frames) {
    World world;
    auto* clocked = GameObject::Create("c")->AddComponent<Clocked>();
    // 0.015 + 0.03 + 0.005 + 0.05 = 0.1 s: five steps of 0.02, spread as 0, 2, 0, 3.
    const float frames[] = {0.015f, 0.03f, 0.005f, 0.05f};
    // Running totals: 0.015 is short of a step, 0.045 makes two and leaves 0.005, 0.01 makes none,
    // and 0.06 makes exactly three.
    const int expectedTotals[] = {0, 2, 2, 5};
    for (int i = 0; i < 4; ++i) {
        world.Step(frames[i]);
        EXPECT_EQ(clocked->fixedSteps, expectedTotals[i]) << "after frame " << i;
    }
    EXPECT_FLOAT_EQ(clocked->fixedDelta, 0.02f);
    Time::SetTimeScale(0.5f);
    world.Step(0.08f);  // 0.04 s of game time
    EXPECT_EQ(clocked->fixedSteps, 7);
    // At scale 0 a frame adds no game time, so the count stays at 7.
    Time::SetTimeScale(0.0f);
    world.Step(0.1f);
    EXPECT_EQ(clocked->fixedSteps, 7);
}

// Before the host makes its world and after it is gone (shutdown, an audio callback), time reads
// as a world's that has not run yet; nothing throws, and a later world starts from its own clock.
TEST(Time, with_no_world_time_reads_as_a_fresh_clock_and_setting_it_changes_nothing) {
    {
        World world;
        Time::SetTimeScale(0.5f);
        world.Step(0.1f);
    }
    ASSERT_EQ(World::TryCurrent(), nullptr);
    // Both values differ from the defaults, 1 and 0.02, so a setting that leaked through would
    // show below.
    Time::SetTimeScale(0.0f);
    Time::SetFixedDeltaTime(0.5f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::unscaledTime(), 0.0f);
    EXPECT_EQ(Time::fixedTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FALSE(Time::inFixedTimeStep());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    World world;
    world.Step(0.1f);
    // A leftover scale of 0.5 would give 0.05 here, and one of 0 would give 0.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}
