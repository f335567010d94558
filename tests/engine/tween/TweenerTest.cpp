/*
 * Drives tweens frame by frame and compares what their setters wrote with values worked out by
 * hand. A test builds tweens through FloatTo or the Tweens functions, advances the world with
 * Frames or Step, and then looks at the values, callbacks and handles. Tweens last 1 s and a
 * default frame is 0.25 s, so under linear ease one frame moves a value a quarter of its way. The
 * setters write through references to test variables, which must outlive the frames that drive
 * them. The library's state is shared between worlds, so creating another World or calling
 * Tweens::Init again affects tweens made afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace Engine;
using TweenTesting::TweenTest;

namespace {

using TweenerTest = TweenTest;

// Compares axis by axis with non-fatal checks, so one failure still reports the other axes. The
// tolerance is absolute, which suits the angles in degrees passed here.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST_F(TweenerTest, value_tweens_pass_halfway_and_end_on_their_targets) {
    float f = 0.0f;
    Vector2 v2{0.0f, 10.0f};
    Vector3 v3{1.0f, 1.0f, 1.0f};
    Color color = Color::black();
    Quaternion rotation = Quaternion::identity();
    FloatTo(f, 10.0f, 1.0f);
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{4.0f, 0.0f}, 1.0f);
    Tweens::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3.0f, -1.0f, 1.0f}, 1.0f);
    Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color{1.0f, 0.5f, 0.0f, 0.0f},
               1.0f);
    Quaternion quarterTurn = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    Tweens::To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, quarterTurn, 1.0f);

    // Two frames make 0.5 s of 1 s, so v2 goes from (0, 10) towards (4, 0) and stands at (2, 5).
    // Black starts with alpha 1, which is why the halfway alpha is 0.5.
    Frames(2);
    EXPECT_FLOAT_EQ(f, 5.0f);
    EXPECT_EQ(v2, (Vector2{2.0f, 5.0f}));
    EXPECT_EQ(v3, (Vector3{2.0f, 0.0f, 1.0f}));
    EXPECT_EQ(color, (Color{0.5f, 0.25f, 0.0f, 0.5f}));
    // Slerp: halfway in angle, not a normalised average that only looks right at 50%.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), rotation), 45.0f, 1e-2f);
    // Being 45 degrees from one end alone would also fit a turn about a wrong axis. Together with
    // the distance to the other end it pins the middle of the arc.
    EXPECT_NEAR(Quaternion::Angle(rotation, quarterTurn), 45.0f, 1e-2f);

    Frames(2);
    EXPECT_FLOAT_EQ(f, 10.0f);
    EXPECT_EQ(v3, (Vector3{3.0f, -1.0f, 1.0f}));
    EXPECT_NEAR(Quaternion::Angle(rotation, quarterTurn), 0.0f, 1e-2f);
    // Finished tweens leave the active count by themselves; no Kill is needed.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenerTest, a_tweener_reads_its_start_when_it_starts_playing_unless_given_one) {
    float read = 0.0f;
    float given = 100.0f;
    FloatTo(read, 10.0f, 1.0f);
    // There is no getter here, so the 100 already in the variable plays no part: halfway from 0 to
    // 10 is 5.
    Tweens::FromTo(0.0f, 10.0f, 1.0f, [&given](float v) { given = v; });
    read = 6.0f;  // after building, before the first frame
    Frames(2);
    // Halfway from 6 to 10. A start read while building would have been 0 and given 5.
    EXPECT_FLOAT_EQ(read, 8.0f);
    EXPECT_FLOAT_EQ(given, 5.0f);
}

TEST_F(TweenerTest, a_tween_made_during_a_frame_first_advances_in_the_next_frame) {
    struct Maker : Behaviour {
        float value = 0.0f;
        bool made = false;
        void Update() override {
            if (!made) {
                made = true;
                // FloatTo is a protected member of the fixture; a local class may call it because
                // it has the access rights of the function around it. The made flag keeps later
                // frames from adding more tweens to the same value.
                FloatTo(value, 1.0f, 1.0f);
            }
        }
    };
    auto* maker = GameObject::Create("maker")->AddComponent<Maker>();
    Frames(1);  // its Update makes the tween
    // The normal pass comes after Update in the same frame, so the tween already exists when that
    // pass runs and still must not move.
    EXPECT_FLOAT_EQ(maker->value, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(maker->value, 0.25f);
}

TEST_F(TweenerTest, euler_targets_take_the_shortest_way_on_each_axis) {
    struct Case {
        float start, target, halfway;
    };
    const Case cases[] = {
        {0.0f, -179.0f, -89.5f},  // through negative angles, not through +180
        {350.0f, 10.0f, 360.0f},
        {10.0f, 350.0f, 0.0f},
        {90.0f, 90.0f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::vector<float> ys;
        Vector3 angles{0.0f, c.start, 0.0f};
        Tweens::ToEuler([&angles] { return angles; },
                        [&](Vector3 v) {
                            angles = v;
                            ys.push_back(v.y);
                        },
                        Vector3{0.0f, c.target, 0.0f}, 1.0f);
        Frames(4);
        // Fatal on purpose: the checks below index up to ys[3]. It also demands one setter call
        // per frame, even for 90 to 90, where nothing changes.
        ASSERT_EQ(ys.size(), 4u);
        // The end is left unwrapped. From 350 to 10 the difference is +20, so the sweep runs up to
        // 370; from 10 to 350 it is -20, so it runs down to -10. The range check then catches a
        // sweep the long way round.
        float end = c.start + Mathf::DeltaAngle(c.start, c.target);
        for (float y : ys) {
            EXPECT_GE(y, std::min(c.start, end) - 1e-4f);
            EXPECT_LE(y, std::max(c.start, end) + 1e-4f);
        }
        EXPECT_NEAR(ys[1], c.halfway, 1e-4f);
        // Compared as angles, since 370 and the target 10 differ as numbers but point the same
        // way.
        EXPECT_NEAR(Mathf::DeltaAngle(ys[3], c.target), 0.0f, 1e-4f);
        float first = c.start + Mathf::DeltaAngle(c.start, c.target) * 0.25f;
        EXPECT_NEAR(ys[0], first, 1e-4f);
    }
    // The same from an explicit start, all three axes at once.
    Vector3 angles;
    Tweens::FromToEuler({0.0f, 0.0f, 0.0f}, {-179.0f, 270.0f, 30.0f}, 1.0f,
                        [&angles](Vector3 v) { angles = v; });
    Frames(2);
    // The y axis turns by -90 rather than +270, so it is at -45 halfway.
    ExpectNear(angles, {-89.5f, -45.0f, 15.0f});
}

TEST_F(TweenerTest, the_ease_shapes_the_progress_and_the_defaults_come_from_the_settings) {
    float eased = 0.0f;
    float byDefault = 0.0f;
    float manual = 0.0f;
    FloatTo(eased, 1.0f, 1.0f).SetEase(Ease::InQuad);
    TweenSettings settings = Tweens::settings();
    settings.defaultEase = Ease::OutQuad;
    // Init is called again while a tween is live. That tween keeps its own ease and goes on, so
    // new defaults reach only tweens built afterwards.
    Tweens::Init(settings);
    FloatTo(byDefault, 1.0f, 1.0f);
    settings.defaultUpdateType = UpdateType::Manual;
    Tweens::Init(settings);
    FloatTo(manual, 1.0f, 1.0f);
    Frames(2);
    // At half time InQuad gives 0.5 * 0.5 = 0.25 and OutQuad gives 1 - 0.5 * 0.5 = 0.75. The third
    // tween took Manual as its default and stays at 0, because frames don't drive that type.
    EXPECT_FLOAT_EQ(eased, 0.25f);
    EXPECT_FLOAT_EQ(byDefault, 0.75f);
    EXPECT_FLOAT_EQ(manual, 0.0f);
}

TEST_F(TweenerTest, loops_restart_from_the_start_and_only_the_last_loop_completes) {
    struct Case {
        int loops;
        int frames;
        float value;
        int completes;
        bool active;
    };
    const Case cases[] = {
        {3, 5, 2.5f, 0, true},     // 1.25 s: a quarter into the second loop
        {3, 12, 10.0f, 1, false},  // 3 s: the end of the last loop
        {-1, 401, 2.5f, 0, true},  // 100.25 s of a forever loop
        {0, 4, 10.0f, 1, false},   // 0 loops means one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        float value = 0.0f;
        int completes = 0;
        Tween tween =
            FloatTo(value, 10.0f, 1.0f).SetLoops(c.loops).OnComplete([&] { ++completes; });
        Frames(c.frames);
        EXPECT_NEAR(value, c.value, 1e-3f);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(tween.IsActive(), c.active);
        // The forever loop and the unfinished one are still active here and refer to value and
        // completes, which end with this iteration, so they must be killed before the next case
        // steps the world.
        tween.Kill();
    }
}

TEST_F(TweenerTest,
       a_time_scale_independent_tween_runs_at_time_scale_zero_and_a_normal_one_stands_still) {
    float independent = 0.0f;
    float scaled = 0.0f;
    // The bool overload of SetUpdate makes the tween ignore the time scale; the UpdateType
    // overload used elsewhere picks the pass.
    FloatTo(independent, 1.0f, 1.0f).SetUpdate(true);
    Tween normal = FloatTo(scaled, 1.0f, 1.0f);
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(independent, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    // A time scale of zero is not a pause: the tween counts as playing, it just gets no time.
    EXPECT_TRUE(normal.IsPlaying());
    Time::SetTimeScale(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(independent, 1.0f);
    // Two frames of 0.25 s at half scale add 0.25 s of scaled time.
    EXPECT_FLOAT_EQ(scaled, 0.25f);
}

TEST_F(TweenerTest, each_update_type_advances_in_its_own_pass) {
    struct Watcher : Behaviour {
        float* normal = nullptr;
        float* late = nullptr;
        // Starts at -1, a value the tweens never produce, so a LateUpdate that didn't run can't
        // pass for one that saw 0.
        float normalSeenInLateUpdate = -1.0f;
        float lateSeenInLateUpdate = -1.0f;
        void LateUpdate() override {
            normalSeenInLateUpdate = *normal;
            lateSeenInLateUpdate = *late;
        }
    };
    float normal = 0.0f, late = 0.0f, fixed = 0.0f, manual = 0.0f;
    auto* watcher = GameObject::Create("watcher")->AddComponent<Watcher>();
    // Both pointers must be set before the first frame, because LateUpdate dereferences them
    // unchecked.
    watcher->normal = &normal;
    watcher->late = &late;
    FloatTo(normal, 1.0f, 1.0f);
    FloatTo(late, 1.0f, 1.0f).SetUpdate(UpdateType::Late);
    FloatTo(fixed, 1.0f, 1.0f).SetUpdate(UpdateType::Fixed);
    FloatTo(manual, 1.0f, 1.0f).SetUpdate(UpdateType::Manual);
    Frames(1);
    // Normal tweens run after Update, so LateUpdate sees this frame's value; late ones after it.
    EXPECT_FLOAT_EQ(watcher->normalSeenInLateUpdate, 0.25f);
    EXPECT_FLOAT_EQ(watcher->lateSeenInLateUpdate, 0.0f);
    EXPECT_FLOAT_EQ(late, 0.25f);
    EXPECT_NEAR(fixed, 0.24f, 1e-5f);  // twelve fixed steps of 0.02 s fit into 0.25 s
    EXPECT_FLOAT_EQ(manual, 0.0f);
    // Only this explicit call moves the manual tween; the frame before it left it at 0.
    Tweens::ManualUpdate(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(manual, 0.5f);
}

TEST_F(TweenerTest, complete_brings_the_end_value_then_the_on_complete_and_on_kill_callbacks) {
    struct Case {
        bool viaKill;
    };
    for (Case c : {Case{false}, Case{true}}) {
        float value = 0.0f;
        std::vector<std::string> calls;
        Tween tween = FloatTo(value, 10.0f, 1.0f)
                          .SetLoops(2)
                          .OnComplete([&] { calls.push_back("complete"); })
                          .OnKill([&] { calls.push_back("kill"); });
        Frames(1);
        // Only 0.25 s of the two loops has played. Both ways skip the remaining loop as well, and
        // the exact list below proves that each callback ran once, in this order.
        c.viaKill ? tween.Kill(true) : tween.Complete();
        EXPECT_FLOAT_EQ(value, 10.0f);
        EXPECT_EQ(calls, (std::vector<std::string>{"complete", "kill"}));
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenerTest, kill_stops_where_it_is_and_runs_on_kill_inside_the_call) {
    float value = 0.0f;
    int kills = 0;
    bool completed = false;
    Tween tween =
        FloatTo(value, 10.0f, 1.0f).OnKill([&] { ++kills; }).OnComplete([&] { completed = true; });
    Frames(1);
    tween.Kill();
    // Checked before another frame runs, so the callback must have come from within Kill itself.
    EXPECT_EQ(kills, 1);
    tween.Kill();
    // Enough time to finish the remaining 0.75 s, had the tween still been running.
    Frames(4);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(completed);
}

TEST_F(TweenerTest, a_paused_tween_stands_still_until_played) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 1.0f, 1.0f);
    Frames(1);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    Frames(1);
    // Continues from 0.25; the two frames spent paused are not caught up.
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenerTest, pause_all_then_play_all_also_resumes_a_tween_paused_by_itself_before) {
    float selfPaused = 0.0f;
    float running = 0.0f;
    Tween first = FloatTo(selfPaused, 1.0f, 1.0f);
    Tween second = FloatTo(running, 1.0f, 1.0f).SetUpdate(UpdateType::Late);
    Frames(1);
    first.Pause();
    Tweens::PauseAll();
    Frames(2);
    EXPECT_FLOAT_EQ(selfPaused, 0.25f);
    EXPECT_FLOAT_EQ(running, 0.25f);
    EXPECT_FALSE(second.IsPlaying());
    // PauseAll keeps no record of what was paused already, so PlayAll starts both tweens,
    // whichever pass they belong to.
    Tweens::PlayAll();
    Frames(1);
    EXPECT_FLOAT_EQ(selfPaused, 0.5f);
    EXPECT_FLOAT_EQ(running, 0.5f);
}

// Unlike PauseAll, letting go of the hold runs only what ran before it: a tween its owner paused
// stays paused, and one made during the hold starts only after it.
TEST_F(TweenerTest, a_hold_stills_every_pass_and_letting_go_runs_only_what_ran_before) {
    float selfPaused = 0.0f, late = 0.0f, unscaled = 0.0f, manual = 0.0f, madeMeanwhile = 0.0f;
    Tween paused = FloatTo(selfPaused, 1.0f, 1.0f);
    FloatTo(late, 1.0f, 1.0f).SetUpdate(UpdateType::Late);
    FloatTo(unscaled, 1.0f, 1.0f).SetUpdate(true);
    FloatTo(manual, 1.0f, 1.0f).SetUpdate(UpdateType::Manual);
    Frames(1);
    Tweens::ManualUpdate(0.25f, 0.25f);
    paused.Pause();
    Tweens::SetHeld(true);
    FloatTo(madeMeanwhile, 1.0f, 1.0f);
    Frames(2);
    // The hold also blocks explicit manual updates, not just the passes run by frames.
    Tweens::ManualUpdate(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(late, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.25f);
    EXPECT_FLOAT_EQ(manual, 0.25f);
    EXPECT_FLOAT_EQ(madeMeanwhile, 0.0f);

    Tweens::SetHeld(false);
    Frames(1);
    Tweens::ManualUpdate(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(late, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    EXPECT_FLOAT_EQ(manual, 0.5f);
    // One frame's worth: the two frames under the hold are not made up for.
    EXPECT_FLOAT_EQ(madeMeanwhile, 0.25f);
    EXPECT_FLOAT_EQ(selfPaused, 0.25f) << "the end of a hold played a tween paused by itself";
    EXPECT_FALSE(paused.IsPlaying());
}

TEST_F(TweenerTest, a_world_that_becomes_current_starts_without_a_hold) {
    Tweens::SetHeld(true);
    Engine::World next;
    float value = 0.0f;
    FloatTo(value, 1.0f, 1.0f);
    next.Step(0.25f);
    next.Step(0.25f);
    EXPECT_FALSE(Tweens::held());
    // Both steps counted, so the hold set before this world existed cost the new tween no time.
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenerTest, kill_all_runs_every_on_kill_and_optionally_completes) {
    for (bool complete : {false, true}) {
        float a = 0.0f, b = 0.0f;
        int kills = 0;
        FloatTo(a, 1.0f, 1.0f).OnKill([&] { ++kills; });
        FloatTo(b, 1.0f, 1.0f).SetUpdate(UpdateType::Manual).OnKill([&] { ++kills; });
        Frames(1);
        Tweens::KillAll(complete);
        EXPECT_EQ(kills, 2);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        EXPECT_FLOAT_EQ(a, complete ? 1.0f : 0.25f);
        // The manual tween never advanced, so a plain kill leaves it at 0, while completing still
        // takes it to its end value.
        EXPECT_FLOAT_EQ(b, complete ? 1.0f : 0.0f);
    }
}

TEST_F(TweenerTest, a_dead_handle_is_a_harmless_no_op_even_after_its_storage_is_reused) {
    float oldValue = 0.0f, newValue = 0.0f;
    EXPECT_FALSE(Tween().IsActive());
    Tween old = FloatTo(oldValue, 1.0f, 1.0f).SetId("old");
    old.Kill();
    Tween fresh = FloatTo(newValue, 1.0f, 1.0f).SetId("new");
    // Calls on a dead handle can still be chained, but must not reach the tween that may now
    // occupy the same storage.
    old.SetEase(Ease::InQuad).SetId("changed").Pause();
    old.Kill();
    old.Complete();
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_TRUE(old.id().empty());
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(fresh == Tween(fresh));
    Frames(2);
    EXPECT_EQ(fresh.id(), "new");
    // 0.5 shows that none of the stale calls got through: InQuad would give 0.25 and Pause would
    // give 0.
    EXPECT_FLOAT_EQ(newValue, 0.5f);
}

TEST_F(TweenerTest, an_exception_in_a_setter_is_logged_and_the_other_tweens_go_on) {
    Log::Sink sink;
    float value = 0.0f;
    Tweens::FromTo(0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("setter broke"); });
    FloatTo(value, 1.0f, 1.0f);
    Frames(1);
    EXPECT_TRUE(sink.Contains("setter broke"));
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenerTest, a_fresh_world_drops_the_previous_worlds_tweens_without_callbacks) {
    float old = 0.0f;
    int oldKills = 0;
    Tween previous = FloatTo(old, 1.0f, 1.0f).OnKill([&] { ++oldKills; });
    Frames(1);
    {
        World second;
        float fresh = 0.0f;
        FloatTo(fresh, 1.0f, 1.0f);
        // Already dead before the second world takes its first step.
        EXPECT_FALSE(previous.IsActive());
        second.Step(0.25f);
        world.Step(0.25f);  // the first world no longer owns the library
        // Stepping the first world added nothing; had it driven the library too, this would read
        // 0.5.
        EXPECT_FLOAT_EQ(fresh, 0.25f);
        EXPECT_FLOAT_EQ(old, 0.25f);
        EXPECT_EQ(oldKills, 0);
        EXPECT_EQ(Tweens::ActiveCount(), 1);
    }
    // Back in the first world, which takes the library over again: its passes run once a frame.
    float again = 0.0f;
    FloatTo(again, 1.0f, 1.0f);
    world.Step(0.25f);
    // Passes registered twice would give 0.5.
    EXPECT_FLOAT_EQ(again, 0.25f);
}

TEST_F(TweenerTest, past_its_capacity_the_pool_grows_with_a_warning_and_every_tween_plays) {
    TweenSettings settings = Tweens::settings();
    settings.tweenCapacity = 600;
    Tweens::Init(settings);
    // Created after Init, so the count below covers only what building the tweens logs.
    Log::Sink sink;
    // Sized up front because each tween keeps a reference to its element; growing the vector later
    // would leave those references dangling.
    std::vector<float> values(610, 0.0f);
    for (float& v : values) {
        FloatTo(v, 1.0f, 1.0f);
    }
    // Ten tweens go past the capacity of 600, yet the warning comes once, not once per extra
    // tween.
    EXPECT_EQ(sink.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(sink.Contains("Tweens::Init"));
    Frames(1);
    for (float v : values) {
        // Fatal, so a broken pool reports its first wrong value instead of hundreds.
        ASSERT_FLOAT_EQ(v, 0.25f);
    }
}
