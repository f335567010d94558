/*
 * Feeds the pacer made-up times in seconds, so nothing sleeps or reads a clock: each frame start
 * is reported with its target rate, and the wait until the next is then asked for. The tap script
 * is checked by frame number alone.
 */
#include <gtest/gtest.h>

#include "app/native/FramePacer.h"
#include "app/native/TapScript.h"

using Gulpo::Host::FramePacer;

namespace {
constexpr double kPeriod = 1.0 / 60.0;
}

TEST(FramePacerTest, frames_follow_the_target_rate_and_keep_their_cadence_when_slightly_late) {
    FramePacer pacer;
    EXPECT_EQ(pacer.Remaining(5.0, 60), 0.0) << "the first frame starts at once";
    pacer.FrameStarted(5.0, 60);
    EXPECT_NEAR(pacer.Remaining(5.004, 60), kPeriod - 0.004, 1e-9);
    // Started 3 ms late: the next is still due on the original beat, not a period later.
    pacer.FrameStarted(5.0 + kPeriod + 0.003, 60);
    // 4 ms past the beat leaves 12.7 ms; counting from the late start would leave 15.7 ms.
    EXPECT_NEAR(pacer.Remaining(5.0 + kPeriod + 0.004, 60), kPeriod - 0.004, 1e-9);
}

TEST(FramePacerTest, a_host_far_behind_starts_the_next_frame_at_once_without_a_burst) {
    FramePacer pacer;
    pacer.FrameStarted(0.0, 30);
    // Half a second at 30 frames is 15 periods, yet only one frame is due at once.
    pacer.FrameStarted(0.5, 30);
    EXPECT_EQ(pacer.Remaining(0.5, 30), 0.0);
    pacer.FrameStarted(0.5, 30);
    EXPECT_NEAR(pacer.Remaining(0.5, 30), 1.0 / 30.0, 1e-9);
}

TEST(FramePacerTest, the_display_rate_leaves_the_pace_to_vsync) {
    FramePacer pacer;
    pacer.FrameStarted(1.0, 60);
    EXPECT_EQ(pacer.Remaining(1.001, -1), 0.0);
    pacer.FrameStarted(1.001, -1);
    EXPECT_EQ(pacer.Remaining(1.002, 60), 0.0) << "back to a rate: the next frame is due now";
}

TEST(TapScriptTest, each_listed_frame_presses_and_the_next_releases) {
    Gulpo::Host::TapScript taps({30, 4, 5});
    for (int frame : {4, 5, 30}) {
        EXPECT_TRUE(taps.DownAt(frame)) << frame;
    }
    // Frame 5 appears in both loops: it releases the tap of frame 4 and presses its own.
    for (int frame : {5, 6, 31}) {
        EXPECT_TRUE(taps.UpAt(frame)) << frame;
    }
    for (int frame : {0, 3, 7, 29, 32}) {
        EXPECT_FALSE(taps.DownAt(frame) || taps.UpAt(frame)) << frame;
    }
}
