/*
 * Checks sequences built from tweeners, intervals, callbacks and other sequences: when their steps
 * run, in which order, and what killing, completing, looping and pausing do to them. A test builds
 * a sequence, advances it with Frames and compares values or Journal entries that carry a frame
 * number. The expected numbers fit frames of 0.25 s, so a point at 1.0 s is reached in frame 4.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace Engine;
using TweenTesting::TweenTest;

namespace {

using SequenceTest = TweenTest;

// What happened, tagged with the frame it happened in.
struct Journal {
    std::vector<std::string> entries;
    // The frame number is read when the returned function runs, not when Note is called. The
    // function captures this, so the Journal must outlive the tweens that may still call it.
    Function<void()> Note(std::string what) {
        return [this, what] { entries.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
};

}  // namespace

TEST_F(SequenceTest, an_interval_and_callback_sequence_killed_halfway_never_runs_its_callback) {
    int calls = 0;
    int kills = 0;
    Sequence sequence = Tweens::NewSequence().AppendInterval(1.0f).AppendCallback([&] { ++calls; });
    sequence.OnKill([&] { ++kills; });
    Frames(2);
    sequence.Kill();
    // Checked before the next frame: Kill has to run OnKill before it returns.
    EXPECT_EQ(kills, 1);
    Frames(8);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest,
       a_callback_at_the_end_runs_in_the_frame_the_time_reaches_it_before_completion) {
    Journal journal;
    Tweens::NewSequence()
        .AppendInterval(1.0f)
        .AppendCallback(journal.Note("callback"))
        .OnComplete(journal.Note("complete"))
        .OnKill(journal.Note("kill"));
    // Three frames make 0.75 s, short of the interval. The fourth reaches 1.0 s, and two more show
    // that nothing repeats.
    Frames(3);
    EXPECT_TRUE(journal.entries.empty());
    Frames(3);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"callback@4", "complete@4", "kill@4"}));
}

// "a", "b" and the zero-length tweener all sit at time 0 and belong to the first frame. "c" and
// "d" sit at 0.5 s, which frame 2 reaches exactly.
TEST_F(SequenceTest, zero_length_steps_and_callbacks_at_the_very_start_and_end_run_exactly) {
    Journal journal;
    float instant = 0.0f;
    Tweens::NewSequence()
        .AppendCallback(journal.Note("a"))
        .AppendInterval(0.0f)
        .AppendCallback(journal.Note("b"))
        .Append(Tweens::FromTo(0.0f, 1.0f, 0.0f, [&](float v) { instant = v; }))
        .AppendInterval(0.5f)
        .AppendCallback(journal.Note("c"))
        .AppendInterval(0.0f)
        .AppendCallback(journal.Note("d"))
        .OnComplete(journal.Note("complete"));
    Frames(1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a@1", "b@1"}));
    EXPECT_FLOAT_EQ(instant, 1.0f);
    Frames(1);
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"a@1", "b@1", "c@2", "d@2", "complete@2"}));
}

TEST_F(SequenceTest, an_empty_sequence_completes_in_its_first_frame) {
    Journal journal;
    Sequence empty = Tweens::NewSequence().OnComplete(journal.Note("complete"));
    EXPECT_TRUE(empty.IsActive());
    Frames(1);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"complete@1"}));
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(SequenceTest, a_nested_interval_and_callback_runs_its_callback_at_the_right_time) {
    Journal journal;
    // This sequence fills 0.5 to 1.0 s of the outer one, so the callback at its end falls in frame
    // 4 together with "after". The last interval ends at 1.25 s, in frame 5.
    Sequence inner =
        Tweens::NewSequence().AppendInterval(0.5f).AppendCallback(journal.Note("inner"));
    Tweens::NewSequence()
        .AppendCallback(journal.Note("start"))
        .AppendInterval(0.5f)
        .Append(inner)
        .AppendCallback(journal.Note("after"))
        .AppendInterval(0.25f)
        .AppendCallback(journal.Note("end"));
    Frames(6);
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"start@1", "inner@4", "after@4", "end@5"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, a_tweener_inside_a_sequence_takes_its_start_value_when_reached) {
    float value = 0.0f;
    Tweens::NewSequence().AppendInterval(1.0f).Append(FloatTo(value, 10.0f, 1.0f));
    Frames(2);
    value = 6.0f;  // changed after building, before the sequence reaches the tweener
    Frames(4);
    // At 1.5 s the tweener is half way. From the 6 read on arrival to 10 that is 8; a start read
    // while building would give 5.
    EXPECT_FLOAT_EQ(value, 8.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(SequenceTest, a_frame_that_jumps_over_a_whole_step_brings_it_to_its_end_and_completes_it) {
    float first = 0.0f, second = 0.0f;
    Journal journal;
    Tweens::NewSequence()
        .Append(FloatTo(first, 1.0f, 0.125f).OnComplete(journal.Note("first")))
        .Append(FloatTo(second, 1.0f, 1.0f));
    // The 0.25 s frame spends 0.125 s on the first tweener and carries the other 0.125 s over into
    // the second.
    Frames(1);
    EXPECT_FLOAT_EQ(first, 1.0f);
    EXPECT_FLOAT_EQ(second, 0.125f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"first@1"}));
}

TEST_F(SequenceTest, kill_from_inside_a_callback_during_an_update_is_synchronous_and_safe) {
    Journal journal;
    float other = 0.0f;
    float madeByCallback = 0.0f;
    Sequence self;
    bool killedInsideCall = false;
    Tween made;
    self = Tweens::NewSequence()
               .AppendInterval(0.5f)
               .AppendCallback([&] {
                   self.Kill();
                   // True only if OnKill has already run inside the Kill call just above.
                   killedInsideCall = !journal.entries.empty();
                   made = FloatTo(madeByCallback, 1.0f, 1.0f);
               })
               .AppendCallback(journal.Note("never"));
    self.OnKill(journal.Note("kill"));
    FloatTo(other, 1.0f, 1.0f);
    Frames(2);
    EXPECT_TRUE(killedInsideCall);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"kill@2"}));
    EXPECT_FALSE(self.IsActive());
    EXPECT_FLOAT_EQ(other, 0.5f);  // tweens after the killed one in the same pass still ran
    // The handle of the killed sequence must not match a tween made right after the kill.
    EXPECT_FALSE(made == Tween(self));
    EXPECT_FLOAT_EQ(madeByCallback, 0.0f);  // made during the frame: starts next frame
    Frames(1);
    EXPECT_FLOAT_EQ(madeByCallback, 0.25f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"kill@2"}));
}

TEST_F(SequenceTest, completing_a_sequence_from_inside_its_own_callback_runs_the_rest_once) {
    Journal journal;
    Sequence self;
    self = Tweens::NewSequence()
               .AppendCallback([&] { self.Kill(true); })
               .AppendInterval(1.0f)
               .AppendCallback(journal.Note("rest"))
               .OnComplete(journal.Note("complete"))
               .OnKill(journal.Note("kill"));
    Frames(8);
    // Kill(true) in the first callback plays the rest inside that call, so all entries carry frame
    // 1 although the interval lasts 1 s. Eight frames, 2 s, would show a second run.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"rest@1", "complete@1", "kill@1"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, a_callback_that_kills_another_tween_of_the_same_pass_stops_it_at_once) {
    float victim = 0.0f;
    int victimKills = 0;
    // The sequence is made before the victim, and the victim must stay at 0, so the kill has to
    // take effect before the victim's turn in the same pass.
    Tween target;
    Tweens::NewSequence().AppendCallback([&] { target.Kill(); });
    target = FloatTo(victim, 1.0f, 1.0f).OnKill([&] { ++victimKills; });
    Frames(2);
    EXPECT_EQ(victimKills, 1);
    EXPECT_FLOAT_EQ(victim, 0.0f);
}

TEST_F(SequenceTest, complete_then_kill_brings_the_end_state_with_the_remaining_callbacks) {
    Journal journal;
    float moved = 0.0f, later = 0.0f;
    Sequence sequence = Tweens::NewSequence()
                            .Append(FloatTo(moved, 10.0f, 1.0f))
                            .AppendInterval(1.0f)
                            .AppendCallback(journal.Note("callback"))
                            .Append(FloatTo(later, 5.0f, 1.0f));
    sequence.OnComplete(journal.Note("complete")).OnKill(journal.Note("kill"));
    Frames(1);
    // The second tweener has not been reached yet. Whatever value it finds here, completing has to
    // bring it to its end value of 5.
    later = 2.0f;
    sequence.Kill(true);
    EXPECT_FLOAT_EQ(moved, 10.0f);
    EXPECT_FLOAT_EQ(later, 5.0f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"callback@1", "complete@1", "kill@1"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, loops_restart_the_sequence_and_run_its_callbacks_in_every_loop) {
    struct Case {
        int loops;
        int frames;
        int callbacks;
        bool active;
    };
    // One loop takes 0.5 s, two frames: six frames finish three loops, and forty frames run twenty
    // of an endless one.
    const Case cases[] = {{3, 6, 3, false}, {-1, 40, 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        int callbacks = 0;
        float value = 0.0f;
        Sequence sequence = Tweens::NewSequence()
                                .Append(FloatTo(value, 1.0f, 0.25f))
                                .AppendInterval(0.25f)
                                .AppendCallback([&] { ++callbacks; })
                                .SetLoops(c.loops);
        Frames(c.frames);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(sequence.IsActive(), c.active);
        // The endless sequence would otherwise keep references to callbacks and value after they
        // leave scope.
        sequence.Kill();
    }
}

TEST_F(SequenceTest, a_looping_sequence_replays_its_tweener_from_the_start_it_first_read) {
    float alpha = 1.0f;
    std::vector<float> seen;
    Tweens::NewSequence()
        .Append(FloatTo(alpha, 0.0f, 0.5f))
        .Append(FloatTo(alpha, 1.0f, 0.5f))
        .SetLoops(-1);
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        seen.push_back(alpha);
    }
    // Four frames make one loop, from 1 to 0 and back, and the second four must repeat the first.
    // These values are exact in binary, so no tolerance is needed.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}));
}

TEST_F(SequenceTest, the_sequence_ease_bends_the_time_of_the_whole_sequence) {
    float value = 0.0f;
    Journal journal;
    Tweens::NewSequence()
        .Append(Tweens::FromTo(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }))
        .AppendCallback(journal.Note("end"))
        .SetEase(Ease::InQuad);
    Frames(2);
    // Half of the 1 s gives an eased time of 0.5 * 0.5 = 0.25, which the tweener inside then shows
    // as its value.
    EXPECT_FLOAT_EQ(value, 0.25f);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"end@4"}));
}

TEST_F(SequenceTest,
       a_time_scale_independent_sequence_runs_at_time_scale_zero_and_a_normal_one_stands_still) {
    int ui = 0, game = 0;
    Tweens::NewSequence().AppendInterval(0.5f).AppendCallback([&] { ++ui; }).SetUpdate(true);
    Tweens::NewSequence().AppendInterval(0.5f).AppendCallback([&] { ++game; });
    Time::SetTimeScale(0.0f);
    // Four frames are 1 s of unscaled time, past the 0.5 s interval, while scaled time stands
    // still.
    Frames(4);
    EXPECT_EQ(ui, 1);
    EXPECT_EQ(game, 0);
}

TEST_F(SequenceTest, pause_all_and_play_all_reach_sequences_and_steps_follow_their_sequence) {
    float value = 0.0f;
    Tween step = FloatTo(value, 1.0f, 1.0f);
    Sequence sequence = Tweens::NewSequence().Append(step);
    Frames(1);
    Tweens::PauseAll();
    EXPECT_FALSE(step.IsPlaying());
    step.Play();  // a step follows its sequence, not its own controls
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.25f);
    Tweens::PlayAll();
    EXPECT_TRUE(step.IsPlaying());
    // Like Play above, Kill on a step has no effect: the sequence goes on and the value moves from
    // 0.25 to 0.5.
    step.Kill();
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(sequence.IsActive());
}

TEST_F(SequenceTest, killing_a_sequence_kills_its_steps_and_runs_each_on_kill_once) {
    Journal journal;
    Sequence inner = Tweens::NewSequence().AppendInterval(1.0f);
    inner.OnKill(journal.Note("inner"));
    Tween step = Tweens::FromTo(0.0f, 1.0f, 1.0f, [](float) {}).OnKill(journal.Note("step"));
    Sequence outer = Tweens::NewSequence().Append(step).Append(inner);
    outer.OnKill(journal.Note("outer"));
    Frames(1);
    outer.Kill();
    // The sequence reports first, then its steps in the order they were appended.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"outer@1", "step@1", "inner@1"}));
    EXPECT_FALSE(step.IsActive());
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, handles_kept_in_a_list_leave_it_from_their_on_kill_callback) {
    std::vector<Sequence> sequences;
    for (const char* id : {"cs", "et", "cs"}) {
        Sequence s = Tweens::NewSequence().AppendInterval(1.0f).SetId(id);
        // The callback holds its own copy of the handle and erases by comparing handles, so
        // neither the position in the list nor the scope of s matters.
        s.OnKill([&sequences, s] { std::erase(sequences, s); });
        sequences.push_back(s);
    }
    // Kill runs the erasing callback at once, so the list shrinks during the loop. Going
    // backwards, an erased entry only shifts ones already visited: index 2 goes, 1 stays, 0 goes.
    for (int i = static_cast<int>(sequences.size()) - 1; i >= 0; --i) {
        if (sequences[static_cast<std::size_t>(i)].id() == "cs") {
            sequences[static_cast<std::size_t>(i)].Kill();
        }
    }
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_EQ(sequences[0].id(), "et");
    Frames(4);  // the last one completes and leaves the list by itself
    EXPECT_TRUE(sequences.empty());
}

TEST_F(SequenceTest, appending_what_cannot_be_appended_is_reported_and_ignored) {
    Log::Sink sink;
    float value = 0.0f;
    Sequence started = Tweens::NewSequence().AppendInterval(1.0f);
    Tween playing = FloatTo(value, 1.0f, 1.0f);
    Frames(1);
    Sequence fresh = Tweens::NewSequence();
    Tween taken = FloatTo(value, 1.0f, 1.0f);
    Tweens::NewSequence().Append(taken);
    Tween dead = FloatTo(value, 1.0f, 1.0f);
    dead.Kill();

    started.AppendInterval(5.0f);
    fresh.Append(playing).Append(fresh).Append(taken).Append(dead);
    // One error for the interval on the started sequence, then four for fresh: a tween already
    // running, the sequence itself, a step of another sequence and a killed tween.
    EXPECT_EQ(sink.Count(Log::Level::Error), 5);
    EXPECT_TRUE(sink.Contains("already started"));
    Frames(1);
    EXPECT_FALSE(fresh.IsActive());  // it stayed empty, so it completed at once
    // The fourth frame since started was made completes its 1.0 s, so the refused 5 s were not
    // added.
    Frames(2);
    EXPECT_FALSE(started.IsActive());
}
