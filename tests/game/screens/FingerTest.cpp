/*
 * Drives one Finger on a bare canvas and times its tap: travel to the press position, shrink and
 * tilt, release, travel back. Distances and durations are round numbers, so the expected position
 * at a given moment can be worked out by hand. The later tests interrupt a tap with another press
 * and check that the new one goes on from the current state, taking only its share of the time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/tween/Ease.h"
#include "game/ui/Finger.h"
#include "tests/game/screens/ScreensFixture.h"

using namespace Engine;
using namespace ScreensTest;
using Gulpo::Finger;
using Tessel::Events;

namespace {

// A finger resting at (340, 960) that presses at (740, 960): 400 pixels apart, travelled in one
// second on a linear ease; a full press takes `time`.
struct FingerTest : ScreensFixture {
    // Both anchors are offsets from the middle of the canvas at x 540, which gives 340 and 740.
    // Each test steps one frame after this before it presses.
    Finger* MakeFinger(bool showOnlyOnPress, float pressTime) {
        World::BuildScope scope;
        GameObject* rest = Ui("Rest", canvas);
        RectOf(rest)->SetAnchoredPosition({-200, 0});
        GameObject* press = Ui("Press", canvas);
        RectOf(press)->SetAnchoredPosition({200, 0});
        auto* finger = UiWith<Finger>("Finger", canvas);
        finger->startPosition = rest->transform();
        finger->pressPosition = press->transform();
        finger->moveToPositionTime = 1.0f;
        finger->moveToPositionEase = Ease::Linear;
        finger->showOnlyOnPress = showOnlyOnPress;
        finger->scale = 0.5f;
        finger->rotation = 30.0f;
        finger->time = pressTime;
        return finger;
    }

    // Steps frames until `done` holds; the seconds it took, or -1 after ten seconds.
    float RunUntil(const std::function<bool()>& done) {
        // The condition is tested after each step, so the answer is a whole number of frames and
        // at least one, even if it already held. That is why the timings below allow a frame or
        // two.
        for (int frame = 1; frame <= 160; ++frame) {
            Steps(1);
            if (done()) {
                return static_cast<float>(frame) * kFrame;
            }
        }
        return -1.0f;
    }

    static float X(Finger* f) { return f->transform()->position().x; }
    static float ScaleOf(Finger* f) { return f->transform()->localScale().x; }
    static float Tilt(Finger* f) { return f->transform()->localEulerAngles().z; }
    static bool AtPress(Finger* f) { return std::abs(X(f) - 740.0f) < 1e-3f; }
};

}  // namespace

TEST_F(FingerTest, a_tap_travels_presses_and_tilts_releases_and_travels_back) {
    Finger* finger = MakeFinger(false, 0.25f);
    Steps(1);
    EXPECT_FLOAT_EQ(X(finger), 340.0f);

    Events::PointerDown.Call();
    // Each wait starts where the last one ended, so the four durations are those of the separate
    // phases: 1, 0.25, 0.25 and 1 second.
    EXPECT_NEAR(RunUntil([&] { return AtPress(finger); }), 1.0f, kFrame);
    EXPECT_FLOAT_EQ(ScaleOf(finger), 1.0f);
    EXPECT_NEAR(RunUntil([&] { return ScaleOf(finger) <= 0.5f + 1e-4f; }), 0.25f, 2 * kFrame);
    EXPECT_NEAR(Tilt(finger), 30.0f, 1e-2f);
    EXPECT_NEAR(RunUntil([&] { return ScaleOf(finger) >= 1.0f - 1e-4f; }), 0.25f, 2 * kFrame);
    EXPECT_TRUE(AtPress(finger));
    EXPECT_NEAR(RunUntil([&] { return std::abs(X(finger) - 340.0f) < 1e-3f; }), 1.0f, 2 * kFrame);
    // Brings angles near 360 close to 0: 359.99 becomes 179.99 after the modulo, then -0.01.
    EXPECT_NEAR(std::fmod(Tilt(finger) + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-2f);
    Steps(1);
    EXPECT_FALSE(finger->IsAnySequenceRunning());
}

TEST_F(FingerTest, a_press_halfway_restarts_the_travel_from_where_the_finger_is) {
    Finger* finger = MakeFinger(false, 0.25f);
    Steps(1);
    Events::PointerDown.Call();
    Run(0.5f);
    EXPECT_NEAR(X(finger), 540.0f, 1e-3f);

    // Half the way is left, so the new travel takes half of moveToPositionTime.
    Events::PointerDown.Call();
    Run(0.25f);
    // 200 pixels in half a second puts the finger at 640 after a quarter. A travel that took the
    // full second again would only be at 590.
    EXPECT_NEAR(X(finger), 640.0f, 1e-3f);
    Run(0.25f);
    EXPECT_TRUE(AtPress(finger));
}

TEST_F(FingerTest, a_press_during_the_press_step_scales_on_from_where_it_is_for_its_share_of_time) {
    Finger* finger = MakeFinger(false, 1.0f);
    Steps(1);
    Events::PointerDown.Call();
    ASSERT_GT(RunUntil([&] { return AtPress(finger); }), 0.0f);
    Run(0.5f);
    const float partway = ScaleOf(finger);
    ASSERT_GT(partway, 0.6f);
    ASSERT_LT(partway, 0.95f);

    // Already at the press position: no travel, and only the rest of the press.
    Events::PointerDown.Call();
    // Scale runs from 1 down to 0.5 in one second, so a finger caught at 0.75 has half of that
    // range left and needs 0.5 seconds.
    const float share = (partway - 0.5f) / 0.5f;
    EXPECT_NEAR(RunUntil([&] { return ScaleOf(finger) <= 0.5f + 1e-4f; }), share, 2 * kFrame);
    EXPECT_NEAR(Tilt(finger), 30.0f, 1e-2f);
}

TEST_F(FingerTest, a_finger_shown_only_on_press_appears_at_rest_then_follows_later_presses) {
    Finger* finger = MakeFinger(true, 0.25f);
    Steps(1);
    EXPECT_FALSE(finger->gameObject()->activeSelf());

    // The event carries no position, so the pointer has to be down at its place before the event
    // is raised. This first press only makes the finger appear at rest, not at (900, 1500).
    Input::PointerDown({900, 1500});
    Steps(1);
    Events::PointerDown.Call();
    ASSERT_TRUE(finger->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(X(finger), 340.0f);
    EXPECT_FLOAT_EQ(ScaleOf(finger), 1.0f);

    Run(0.25f);
    Input::PointerUp({900, 1500});
    Input::PointerDown({100, 960});
    Steps(1);
    Events::PointerDown.Call();
    // The second press moves the finger under the pointer at once, cutting off the travel begun by
    // the first.
    EXPECT_EQ(finger->transform()->position(), Vector3(100, 960, 0));
    // From there the travel is 640 pixels: 1.6 times the full way.
    EXPECT_NEAR(RunUntil([&] { return AtPress(finger); }), 1.6f, 2 * kFrame);
}
