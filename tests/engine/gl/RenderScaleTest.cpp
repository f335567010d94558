#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/gl/RenderScale.h"

using Engine::Gl::RenderScale;

namespace {

constexpr double kDisplay = 1000.0 / 60.0;

// Runs `frames` frames, each taking what `took` says at the scale of the moment; the scale
// after each frame.
std::vector<float> Play(RenderScale& scale, int frames, const std::function<double(float)>& took) {
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) {
        scales.push_back(scale.FrameTook(took(scale.scale())));
    }
    return scales;
}

std::function<double(float)> Steady(double milliseconds) {
    return [milliseconds](float) { return milliseconds; };
}

// A GPU that is pixel bound: on time at `fits` and below, slower with the square of the scale
// above it.
std::function<double(float)> PixelBound(float fits) {
    return [fits](float scale) {
        const double over = scale / fits;
        return over <= 1.0 ? kDisplay : kDisplay * over * over;
    };
}

}  // namespace

TEST(RenderScaleTest, slow_frames_lower_the_scale_within_a_window_and_it_recovers_when_on_time) {
    RenderScale scale;
    Play(scale, 60, Steady(kDisplay));
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    // Frames at 40 ms on a 60 Hz display: the scale falls at the first window's end.
    const std::vector<float> slow = Play(scale, RenderScale::kWindow, Steady(40.0));
    EXPECT_FLOAT_EQ(slow[RenderScale::kWindow - 2], 1.0f);
    EXPECT_LT(slow.back(), 0.7f);
    Play(scale, 10 * RenderScale::kWindow, Steady(40.0));
    EXPECT_FLOAT_EQ(scale.scale(), 0.5f) << "held at the lower bound";
    // On time again: a step up every few windows, back to the full resolution.
    Play(scale, 40 * RenderScale::kWindow, Steady(kDisplay));
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    EXPECT_NEAR(scale.displayPeriodMilliseconds(), kDisplay, 1e-9);
}

TEST(RenderScaleTest, a_hitch_now_and_then_or_frames_a_little_late_keep_the_scale) {
    RenderScale scale;
    // One 250 ms hitch a window, and frames 10% late (between on time and slow).
    Play(scale, 20 * RenderScale::kWindow, [&, frame = 0](float) mutable {
        return ++frame % RenderScale::kWindow == 7 ? 250.0 : kDisplay;
    });
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    Play(scale, RenderScale::kWindow, Steady(40.0));
    const float lowered = scale.scale();
    Play(scale, 40 * RenderScale::kWindow, Steady(kDisplay * 1.1));
    EXPECT_FLOAT_EQ(scale.scale(), lowered) << "late frames neither lower nor raise it";
}

TEST(RenderScaleTest, a_raise_that_is_too_slow_waits_twice_as_long_before_the_next) {
    RenderScale scale;
    std::vector<float> scales = Play(scale, 400 * RenderScale::kWindow, PixelBound(0.72f));
    std::vector<int> raises;
    for (std::size_t i = 1; i < scales.size(); ++i) {
        if (scales[i] > scales[i - 1]) {
            raises.push_back(static_cast<int>(i));
        }
    }
    ASSERT_GE(raises.size(), 4u);
    for (std::size_t i = 2; i < raises.size(); ++i) {
        EXPECT_GE(raises[i] - raises[i - 1], raises[i - 1] - raises[i - 2]) << "raise " << i;
    }
    EXPECT_GE(raises.back() - raises[raises.size() - 2],
              RenderScale::kMostWindowsBeforeRaise * RenderScale::kWindow);
    // Most of the time it sits at the scale that fits, not above it.
    int fitting = 0;
    for (float s : scales) {
        fitting += s <= 0.72f;
    }
    EXPECT_GT(fitting, static_cast<int>(scales.size() * 9 / 10));
}

TEST(RenderScaleTest, a_fixed_scale_ignores_the_frame_times_and_keeps_to_its_range) {
    RenderScale scale;
    scale.SetFixed(0.6f);
    Play(scale, 10 * RenderScale::kWindow, Steady(100.0));
    EXPECT_FLOAT_EQ(scale.scale(), 0.6f);
    EXPECT_FALSE(scale.automatic());
    scale.SetFixed(3.0f);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    scale.SetFixed(0.1f);
    EXPECT_FLOAT_EQ(scale.scale(), 0.25f);
    scale.SetAutomatic();
    Play(scale, 60 * RenderScale::kWindow, Steady(kDisplay));
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    RenderScale narrow({0.8f, 0.9f});
    EXPECT_FLOAT_EQ(narrow.scale(), 0.9f);
    Play(narrow, 10 * RenderScale::kWindow, Steady(100.0));
    EXPECT_FLOAT_EQ(narrow.scale(), 0.8f);
}

TEST(RenderScaleTest, frames_that_jitter_around_the_display_period_are_on_time) {
    RenderScale scale;
    Play(scale, RenderScale::kWindow, Steady(40.0));
    ASSERT_LT(scale.scale(), 1.0f);
    // 15.2 to 18.2 ms, 16.7 on average: one frame alone is shorter than the display's period.
    Play(scale, 40 * RenderScale::kWindow, [frame = 0](float) mutable {
        const double jitter[] = {-1.5, 0.0, 1.5};
        return kDisplay + jitter[frame++ % 3];
    });
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

TEST(RenderScaleTest, a_faster_display_is_aimed_at_and_a_slow_start_is_not_taken_for_the_display) {
    const double display120 = 1000.0 / 120.0;
    RenderScale fast;
    Play(fast, 2 * RenderScale::kWindow, Steady(display120));
    Play(fast, RenderScale::kWindow, Steady(kDisplay));
    EXPECT_LT(fast.scale(), 1.0f) << "60 frames a second on a 120 Hz display is slow";
    EXPECT_NEAR(fast.displayPeriodMilliseconds(), display120, 1e-9);

    RenderScale slowStart;
    Play(slowStart, 2 * RenderScale::kWindow, Steady(33.0));
    EXPECT_LT(slowStart.scale(), 1.0f) << "30 frames a second is slow whatever came first";
}
