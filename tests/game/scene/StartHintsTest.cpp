/*
 * Measures the start screen as the player sees it, checking where the tapping hand, the captions
 * and the gear land and how the hand moves. UI elements are boxed by their rect corners and 3D
 * objects by projecting their mesh bounds through the camera, so both become a Box in screen
 * pixels and can be compared directly. Each test lets the scene settle before it measures, and
 * again after a resize or a reset, because the boxes are snapshots that don't follow later
 * movement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UI.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/ui/ButtonColor.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/players/ScriptedPlayer.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/Pusher.h"
#include "game/ui/Finger.h"
#include "game/ui/Settings.h"
#include "game/ui/Start.h"
#include "game/ui/StartFinger.h"
#include "game/ui/TapToStart.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;
using Tessel::Events;

namespace {

// Screen pixels with y growing upward, so a filled box has bottom below top.
struct Box {
    float left, bottom, right, top;
};

// Corners 0 and 2 are opposite ones, which describes the whole rect only while it isn't rotated.
// The cast is unchecked: the component must sit on a RectTransform.
Box BoxOf(const Engine::Component& component) {
    Engine::Vector3 corners[4];
    static_cast<const Engine::RectTransform*>(component.transform())->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// The comparisons are strict, so boxes that merely share an edge don't overlap: one ending at x
// 100 and one starting at x 100 are clear of each other.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// All eight corners are projected because, after rotation and perspective, any of them can be the
// outermost on screen.
void Grow(Box& box, const Engine::Mesh& mesh, const Engine::Transform& at) {
    const Engine::Vector3 lo = mesh.bounds().min();
    const Engine::Vector3 hi = mesh.bounds().max();
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the counter picks one axis: corner 5, binary 101, takes the high x, the low
        // y and the high z.
        const Engine::Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                    corner & 4 ? hi.z : lo.z};
        const Engine::Vector3 screen =
            Tessel::Core::StateMachineCamera::Camera()->WorldToScreenPoint(
                at.TransformPoint(local));
        box = {std::min(box.left, screen.x), std::min(box.bottom, screen.y),
               std::max(box.right, screen.x), std::max(box.top, screen.y)};
    }
}

// Where an object is drawn on the screen: its meshes' boxes, seen through the camera.
Box ScreenBoxOf(const Engine::Component& drawn) {
    // Starts inside out so that the first projected corner sets all four sides. With no mesh found
    // it stays that way, and Overlap is then false against any ordinary box.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (auto* filter : drawn.gameObject()->GetComponentsInChildren<Engine::MeshFilter>()) {
        Grow(box, *filter->sharedMesh(), *filter->transform());
    }
    // Skinned meshes are boxed by the shared mesh's own bounds, so the current bone pose isn't
    // measured.
    for (auto* skin : drawn.gameObject()->GetComponentsInChildren<Engine::SkinnedMeshRenderer>()) {
        Grow(box, *skin->sharedMesh(), *skin->transform());
    }
    return box;
}

float DistanceToPress(const Finger& finger) {
    return Engine::Vector3::Distance(finger.transform()->position(),
                                     finger.pressPosition->position());
}

// The local z tilt in (-180, 180].
float Tilt(const Finger& finger) {
    // Brings an angle just short of a full turn next to zero: 359.9 becomes about -0.1, so a
    // nearly upright hand compares close to 0.
    return std::remainder(finger.transform()->localEulerAngles().z, 360.0f);
}

constexpr float kSettleTime = 1.0f;

}  // namespace

TEST_F(GameTest, the_start_screen_shows_a_tapping_hand_under_the_level_caption) {
    Run(kSettleTime);
    auto* finger = Find<UI::Start>()->GetComponentInChildren<Finger>(true);
    ASSERT_TRUE(finger->gameObject()->activeInHierarchy());
    const Box caption = BoxOf(*Find<UI::Start>()->levelText);
    const Box hand = BoxOf(*finger);
    EXPECT_LT(hand.top, caption.bottom) << "the hand hides the caption";
    EXPECT_GT(hand.left, caption.left);
    EXPECT_LT(hand.right, caption.right);
    const Box character = ScreenBoxOf(*PlayerManager::GetPlayer());
    EXPECT_FALSE(Overlap(hand, character))
        << "the hand covers the character: hand x " << hand.left << ".." << hand.right
        << ", character x " << character.left << ".." << character.right;
    EXPECT_GT(hand.left, 0.0f);
    EXPECT_LT(hand.right, static_cast<float>(Engine::Screen::width()));
    EXPECT_EQ(finger->transform()->position(), finger->startPosition->position());

    // Its picture taps in a loop for as long as the screen shows.
    const Engine::Transform* picture = finger->GetComponentInChildren<StartFinger>()->transform();
    // The extremes start at the opposite ends, so a picture standing still fails: at a constant
    // scale of 1 the smallest stays 1 and misses the 0.75 limit.
    float smallest = 1.0f;
    float largest = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += kFrame) {
        Step();
        smallest = std::min(smallest, picture->localScale().x);
        largest = std::max(largest, picture->localScale().x);
    }
    EXPECT_LT(smallest, 0.75f);
    EXPECT_GT(largest, 0.95f);
}

// A desktop window on its side: the captions keep clear of the character and the pusher, and the
// gear stays big enough for a finger or a mouse, until the window turns upright again.
TEST_F(GameTest, a_landscape_window_keeps_the_start_captions_clear_and_the_gear_large) {
    Run(kSettleTime);
    auto* start = Find<UI::Start>();
    auto* tapToFeed = start->GetComponentInChildren<TapToStart>();
    // Taken before any resize, as the reference for the upright layout at the end.
    const Box portraitCaption = BoxOf(*tapToFeed);
    struct Window {
        int width, height;
    };
    // The sizes are applied in turn to the same running scene, so each layout is also reached from
    // the previous one.
    for (const Window window : {Window{1280, 720}, Window{1024, 768}, Window{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
        Engine::Screen::SetResolution(window.width, window.height);
        Run(kSettleTime);
        const Box level = BoxOf(*start->levelText);
        const Box caption = BoxOf(*tapToFeed);
        const Box pusher = ScreenBoxOf(*Find<Pusher>());
        EXPECT_FALSE(Overlap(caption, pusher))
            << "TAP TO FEED over the pusher: caption y " << caption.bottom << ".." << caption.top
            << ", pusher y " << pusher.bottom << ".." << pusher.top;
        EXPECT_GE(caption.bottom, 0.0f);
        EXPECT_FALSE(Overlap(level, ScreenBoxOf(*PlayerManager::GetPlayer())));
        EXPECT_LE(level.top, static_cast<float>(window.height));
        auto* gear = static_cast<Tessel::UI::ButtonColor*>(Find<UI::Settings>()->settingsButton);
        const Box icon = BoxOf(*gear->target);
        EXPECT_GE(icon.right - icon.left, 44.0f);
        EXPECT_GE(icon.top - icon.bottom, 44.0f);
    }
    Engine::Screen::SetResolution(1080, 1920);
    Run(kSettleTime);
    const Box caption = BoxOf(*tapToFeed);
    // The caption must return to its first place, so nothing of the wide layouts may stick.
    EXPECT_FLOAT_EQ(caption.bottom, portraitCaption.bottom);
    EXPECT_FLOAT_EQ(caption.left, portraitCaption.left);
}

TEST_F(GameTest, the_hand_taps_with_the_first_press_and_comes_back_upright_on_the_next_start) {
    Run(kSettleTime);
    auto* finger = Find<UI::Start>()->GetComponentInChildren<Finger>(true);
    // The yardstick for the tap: a rest distance of 200 would have to shrink below 100.
    const float atRest = DistanceToPress(*finger);
    Engine::Input::PointerDown(kCentre);
    // The pointer is still down here, so the hand is measured in the middle of its tap, before the
    // release.
    Run(0.15f);
    EXPECT_LT(DistanceToPress(*finger), atRest * 0.5f) << "the first press plays the hand's tap";
    Engine::Input::PointerUp(kCentre);
    Run(kSettleTime);
    // Without this the later check that the hand is active would prove nothing, as it might never
    // have left.
    ASSERT_FALSE(finger->gameObject()->activeInHierarchy()) << "the start screen went away";

    // A press in play, then the next start screen.
    Tap();
    Run(kSettleTime);
    // Raising the events by hand brings the next start screen without playing the level to its
    // end.
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    RunWhileCovered();
    Run(kSettleTime);
    // The pointer from before the reset is read again, so the reset must restore this same hand,
    // not build another.
    ASSERT_TRUE(finger->gameObject()->activeInHierarchy());
    EXPECT_EQ(finger->transform()->position(), finger->startPosition->position());
    EXPECT_NEAR(finger->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(Tilt(*finger), 0.0f, 1e-3f);
}
