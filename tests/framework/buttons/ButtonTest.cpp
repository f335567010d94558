/*
 * Drives real buttons through simulated touches and fixed frames and checks clicks, press feedback
 * and entrance animations. The fixture owns a world with one canvas, builds a button on it, and
 * feeds pointer input that takes effect when the world is stepped. Since a frame is 0.0625 s,
 * tests count frames to land just before or just after the end of a tween. A press or release uses
 * up one frame before its animation starts to move, while an entrance started between frames moves
 * from the first one. Buttons made in a loop share one spot, so the old one is destroyed before
 * the next is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "framework/core/ReducedMotion.h"
#include "framework/core/TweenManager.h"
#include "framework/ui/ButtonColor.h"
#include "framework/ui/ButtonImage.h"
#include "framework/ui/ButtonScale.h"

using namespace Engine;
using Tessel::UI::BaseButton;
using Tessel::UI::ButtonColor;
using Tessel::UI::ButtonImage;
using Tessel::UI::ButtonScale;

namespace {

constexpr float kFrame = 1.0f / 16.0f;  // exact in binary, so timings land on frames
// The button covers x 440 to 640 and y 910 to 1010, so this point is its centre and (100, 100)
// misses it.
constexpr Vector2 kOnButton{540, 960};
constexpr Vector2 kOffButton{100, 100};
// About 0.784, the grey a white visual is tinted to while held.
const float kPressedGrey = 200.0f / 255.0f;

// A 200 x 100 button at the centre of a 1080 x 1920 canvas, on the UI layer as the screens
// place them. Its hit area is its own image; its visual is a child image unless asked otherwise.
struct ButtonTest : testing::Test {
    // Members with initialisers are set before this body runs, so the world and the canvas already
    // exist when the resolution and the tween library are set up.
    ButtonTest() {
        Screen::SetResolution(1080, 1920);
        Tessel::Core::TweenManager::InitializeTweenLibrary();
    }

    static RectTransform* RectOf(GameObject* object) {
        // The cast is unchecked and holds only for objects created with a RectTransform, as MakeUi
        // does.
        return static_cast<RectTransform*>(object->transform());
    }

    GameObject* MakeUi(const char* name, Transform* parent) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name);
        object->SetLayer(LayerMask::NameToLayer("UI"));
        // No position is given, so the rect stays centred on its parent; that is what puts the
        // button under kOnButton.
        RectOf(object)->SetParent(parent, false);
        RectOf(object)->SetSizeDelta({200, 100});
        return object;
    }

    // `configure` runs before the button's creation hook, as the scene's wiring does.
    template <typename T, typename Configure>
    T* MakeButton(Configure configure, bool ownImageIsTarget = false) {
        // Keeps the creation hooks waiting until the function returns. The target and whatever
        // configure sets must be in place by then, because the hook reads them.
        World::BuildScope scope;
        GameObject* object = MakeUi("Button", canvas->rectTransform());
        Image* hitArea = object->AddComponent<Image>();
        T* button = object->AddComponent<T>();
        // With a separate visual the button has two images of equal size on the same spot, so a
        // touch there could meet either one.
        button->target = ownImageIsTarget
                             ? hitArea
                             : MakeUi("Visual", object->transform())->AddComponent<Image>();
        configure(*button);
        return button;
    }
    template <typename T>
    T* MakeButton() {
        return MakeButton<T>([](T&) {});
    }

    // Whole frames only; a duration that is no multiple of 1/16 s ends inside a frame and is seen
    // as finished after it.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
        }
    }
    // Takes two frames, one that sees the press and one that sees the release. Tests that count
    // time have to include them.
    void Tap(Vector2 down, Vector2 up) {
        Input::PointerDown(down);
        Steps(1);
        Input::PointerUp(up);
        Steps(1);
    }

    // Must stay declared before the canvas: members are initialised in order, and the canvas
    // object is created in this world.
    World world;
    Canvas* canvas = GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
};

// Reads red alone, which is enough where the normal colour is white and the tint is a neutral
// grey.
float Grey(const BaseButton& button) {
    return button.target->color().r;
}

}  // namespace

TEST_F(ButtonTest, a_click_runs_the_listeners_in_order_and_a_release_elsewhere_does_not) {
    auto* button = MakeButton<ButtonColor>();
    std::string calls;
    button->onClick.AddListener([&] { calls += "a"; });
    button->onClick.AddListener([&] {
        calls += "b";
        button->onClick.AddListener([&] { calls += "c"; });  // first heard by the next click
    });

    // The second listener adds a third while the click is being delivered, and the result is still
    // "ab", so the list may grow during a click without the newcomer joining it.
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(calls, "ab");
    Tap(kOnButton, kOffButton);
    EXPECT_EQ(calls, "ab");
    // Also drops the listener added during the first click, so the next full tap leaves the string
    // as it was.
    button->onClick.RemoveAllListeners();
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(calls, "ab");
}

// A visual of its own never catches touches; a button that is its own visual still does.
TEST_F(ButtonTest, only_the_hit_area_catches_touches) {
    for (bool ownImageIsTarget : {false, true}) {
        SCOPED_TRACE(ownImageIsTarget ? "own image as target" : "child image as target");
        auto* button = MakeButton<ButtonColor>([](ButtonColor&) {}, ownImageIsTarget);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        EXPECT_TRUE(button->IsInteractable());
        // The button switches touch catching off on a separate child image, but must leave it on
        // when the target is its own hit area, or no touch would reach it.
        EXPECT_EQ(button->target->raycastTarget(), ownImageIsTarget);
        Tap(kOnButton, kOnButton);
        EXPECT_EQ(clicks, 1);
        // Both variants sit on the same spot, so the first has to be gone before the second is
        // tapped.
        GameObject::Destroy(button->gameObject());
        Steps(1);
    }
}

TEST_F(ButtonTest, colour_release_midway_tweens_back_from_the_intermediate_colour) {
    auto* button = MakeButton<ButtonColor>();
    Input::PointerDown(kOnButton);
    Steps(2);  // the tint starts in the frame after the press: 0.0625 s of 0.2
    // The tint is linear: 0.0625 / 0.2 = 0.3125 of the way from 1 to 0.784, which gives about
    // 0.933.
    float midway = 1.0f + (kPressedGrey - 1.0f) * 0.3125f;
    EXPECT_NEAR(Grey(*button), midway, 1e-4f);

    Input::PointerUp(kOnButton);
    // One frame takes in the release and two move the colour. The way back lasts a full 0.2 s from
    // wherever the colour was, so 0.125 / 0.2 = 0.625 of the gap is closed, about 0.975.
    Steps(3);  // 0.125 s of the way back
    EXPECT_NEAR(Grey(*button), midway + (1.0f - midway) * 0.625f, 1e-4f);
    // Four frames of return make 0.25 s, past the 0.2 s, so the colour is exactly the normal one
    // and no sequence is left.
    Steps(2);
    EXPECT_FLOAT_EQ(Grey(*button), 1.0f);
    EXPECT_FALSE(button->IsAnySequenceRunning());
}

TEST_F(ButtonTest, colour_press_held_settles_on_the_pressed_colour) {
    auto* button = MakeButton<ButtonColor>();
    EXPECT_FLOAT_EQ(button->pressedColor.g, kPressedGrey);
    EXPECT_FLOAT_EQ(button->pressedColor.a, 1.0f);
    Input::PointerDown(kOnButton);
    // One frame for the press and five for the tint, 0.3125 s against 0.2, so the colour has
    // settled. The pointer is still down, and holding it does not bring the normal colour back.
    Steps(6);
    EXPECT_FLOAT_EQ(Grey(*button), kPressedGrey);
    EXPECT_FLOAT_EQ(button->target->color().a, 1.0f);
}

TEST_F(ButtonTest, colour_button_hidden_while_pressed_comes_back_in_its_normal_colour) {
    // The colour is set before the creation hook, so this one, and not white, is what the button
    // has to remember as normal.
    auto* button = MakeButton<ButtonColor>(
        [](ButtonColor& b) { b.target->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f)); });
    Input::PointerDown(kOnButton);
    Steps(3);
    EXPECT_NE(button->target->color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    // No frame passes between hiding and showing, so the colour must be put back directly; a tween
    // would have had no time to do it.
    button->Deactivate();
    button->Activate();
    EXPECT_EQ(button->target->color(), Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(ButtonTest, a_button_without_listeners_still_plays_press_and_release) {
    auto* button = MakeButton<ButtonScale>();
    Transform* visual = button->target->transform();
    Input::PointerDown(kOnButton);
    Steps(2);
    // Linear from 1 to 0.8: 0.0625 / 0.1 = 0.625 of the way, and 1 - 0.2 x 0.625 = 0.875.
    EXPECT_NEAR(visual->localScale().x, 0.875f, 1e-4f);  // 0.0625 s of 0.1
    Steps(1);
    EXPECT_EQ(visual->localScale(), Vector3(0.8f, 0.8f, 0.8f));
    Input::PointerUp(kOnButton);
    // One frame for the release and two for the return, 0.125 s against 0.1, so the scale is
    // exactly one again.
    Steps(3);
    EXPECT_EQ(visual->localScale(), Vector3::one());
}

TEST_F(ButtonTest, image_button_swaps_sprites_at_once) {
    auto normal = Sprites::Circle(8);
    auto pressed = Sprites::Ring(8, 2);
    auto* button = MakeButton<ButtonImage>([&](ButtonImage& b) {
        b.normalImage = normal;
        b.pressedImage = pressed;
    });
    // Only the field was set in configure; the button itself puts the normal sprite on its target
    // when it is created.
    EXPECT_EQ(button->target->sprite(), normal);
    Input::PointerDown(kOnButton);
    // One frame is enough here, where a tint or scale needs a second to begin moving: the sprite
    // changes in the frame that handles the press, with no sequence behind it.
    Steps(1);
    EXPECT_EQ(button->target->sprite(), pressed);
    Input::PointerUp(kOnButton);
    Steps(1);
    EXPECT_EQ(button->target->sprite(), normal);
    EXPECT_FALSE(button->IsAnySequenceRunning());
}

// Made between frames, the entrance advances from the first frame: frame n ends at n / 16 s.
TEST_F(ButtonTest, scale_show_hides_and_ignores_touches_until_the_pop_has_played) {
    auto* button = MakeButton<ButtonColor>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Transform* visual = button->target->transform();

    // A delay of 2 s, then a pop of 0.3 s. The visual is hidden by the call itself, before any
    // frame runs, so it cannot flash at full size first.
    button->AnimateScaleShow(2.0f, 0.3f);
    EXPECT_EQ(visual->localScale(), Vector3::zero());
    EXPECT_FALSE(button->IsInteractable());
    Steps(10);
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 0);
    // 10 frames, 2 for the tap and 19 here make 31, and 31 / 16 = 1.9375 s, the last frame before
    // the pop starts.
    Steps(19);  // 1.9375 s
    EXPECT_EQ(visual->localScale(), Vector3::zero());

    float largest = 0.0f;
    // The pop ends at 2.3 s, between frame 36 (2.25 s) and frame 37 (2.3125 s), so touches must
    // still be ignored in all of these frames.
    for (int frame = 32; frame <= 36; ++frame) {  // 2.0 to 2.25 s: popping
        Steps(1);
        largest = std::max(largest, visual->localScale().x);
        EXPECT_FALSE(button->IsInteractable()) << frame;
    }
    EXPECT_GT(largest, 1.0f);  // the out-back overshoot
    Steps(1);                  // 2.3125 s
    EXPECT_EQ(visual->localScale(), Vector3::one());
    EXPECT_TRUE(button->IsInteractable());
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 1);
}

// The same entrance for a player who asked for less motion: the button keeps its size and fades
// in over the pop's time instead.
TEST_F(ButtonTest, with_motion_reduced_scale_show_fades_the_button_in_at_full_size) {
    auto* button = MakeButton<ButtonColor>();
    // The preference is on only around the call. The fade still plays after it is switched back,
    // which shows that the choice is made when the entrance starts and not frame by frame.
    Tessel::Core::ReducedMotion::SetSystemPreference(true);
    button->AnimateScaleShow(0.5f, 0.3f);
    Tessel::Core::ReducedMotion::SetSystemPreference(false);
    Transform* visual = button->target->transform();
    EXPECT_EQ(button->target->color().a, 0.0f);
    // Delay and fade end at 0.8 s. Frame 12 is at 0.75 s, so frame 13 is the first one past the
    // end.
    for (int frame = 1; frame <= 13; ++frame) {  // to 0.8125 s
        Steps(1);
        EXPECT_EQ(visual->localScale(), Vector3::one()) << frame;
    }
    EXPECT_EQ(button->target->color().a, 1.0f);
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(ButtonTest, fade_show_defaults_start_at_once_and_take_0_6_seconds) {
    auto* button = MakeButton<ButtonScale>(
        [](ButtonScale& b) { b.target->SetColor(Color(1.0f, 0.5f, 0.25f, 1.0f)); });
    button->AnimateFadeShow();
    // Only the alpha drops to zero; red, green and blue keep the visual's own values so that the
    // fade can end on the original colour.
    EXPECT_EQ(button->target->color(), Color(1.0f, 0.5f, 0.25f, 0.0f));
    EXPECT_FALSE(button->IsInteractable());

    Steps(4);  // 0.25 s: in-sine is slow to start
    // t is about 0.417, and 1 - cos(t x pi / 2) is about 0.207, half of what a linear fade would
    // show by now.
    float t = 0.25f / 0.6f;
    EXPECT_NEAR(button->target->color().a, 1.0f - std::cos(t * std::numbers::pi_v<float> / 2),
                1e-4f);
    Steps(5);  // 0.5625 s
    EXPECT_FALSE(button->IsInteractable());
    // The tenth frame, at 0.625 s, is the first past 0.6 s; the ninth was still short of it.
    Steps(1);
    EXPECT_EQ(button->target->color(), Color(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(ButtonTest, an_entrance_cancels_the_press_animation_and_the_entrance_before_it) {
    auto* button = MakeButton<ButtonScale>();
    Transform* visual = button->target->transform();
    Input::PointerDown(kOnButton);
    Steps(2);
    // Starts while the finger is down and the press has the scale at 0.875. The scale show sets it
    // to zero, and the fade show that follows stops the pop without restoring the scale, so zero
    // is what remains.
    button->AnimateScaleShow(1.0f);
    button->AnimateFadeShow();
    Steps(1);
    EXPECT_EQ(visual->localScale(), Vector3::zero());  // neither press nor pop moves it now
    // Eleven frames since the entrance, 0.6875 s: past the end of the fade, but well inside the
    // delay of the cancelled pop.
    Steps(10);
    EXPECT_TRUE(button->IsInteractable());  // the fade's 0.6 s, not the pop's 1.3 s
    EXPECT_EQ(visual->localScale(), Vector3::zero());
}

// A finger down on a button when its entrance starts (the end screens show their next button
// while the player may still be touching) is lifted during the entrance.
template <typename T>
void ReleaseDuringEntrance(ButtonTest& test, void (BaseButton::*entrance)(float, float)) {
    // The entrance arrives as a member pointer, and default arguments do not travel with one, so
    // both the delay and the duration are passed below.
    auto* button = test.MakeButton<T>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Input::PointerDown(kOnButton);
    test.Steps(2);
    (button->*entrance)(0.25f, 0.3f);
    test.Steps(2);
    // Seen in the third frame of the entrance, at 0.1875 s, while the 0.25 s delay is still
    // running. A release animation started now would compete with the entrance for the scale or
    // the colour.
    Input::PointerUp(kOnButton);
    test.Steps(12);  // past the 0.55 s of the entrance

    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(button->target->transform()->localScale(), Vector3::one());
    EXPECT_EQ(button->target->color(), Color::white());
    // The press began before the entrance and ended during it, which must not count as a click;
    // the tap below shows that the next one does.
    EXPECT_EQ(clicks, 0);
    test.Tap(kOnButton, kOnButton);
    EXPECT_EQ(clicks, 1);
    GameObject::Destroy(button->gameObject());
    test.Steps(1);
}

TEST_F(ButtonTest, a_release_during_the_entrance_leaves_the_button_visible_and_usable) {
    for (auto entrance : {&BaseButton::AnimateScaleShow, &BaseButton::AnimateFadeShow}) {
        SCOPED_TRACE(entrance == &BaseButton::AnimateScaleShow ? "scale show" : "fade show");
        {
            SCOPED_TRACE("ButtonScale");
            ReleaseDuringEntrance<ButtonScale>(*this, entrance);
        }
        {
            SCOPED_TRACE("ButtonColor");
            ReleaseDuringEntrance<ButtonColor>(*this, entrance);
        }
    }
}

TEST_F(ButtonTest, hidden_during_an_entrance_it_stays_not_interactable_until_told) {
    auto* button = MakeButton<ButtonColor>();
    button->AnimateFadeShow(0.5f);
    Steps(4);
    button->Deactivate();
    button->Activate();
    // 1.875 s, well past the 1.1 s the entrance would have taken. Hiding cancelled it, and with it
    // the step that makes the button interactable at its end, so the caller has to do that.
    Steps(30);
    EXPECT_FALSE(button->IsInteractable());
    button->SetIsInteractable(true);
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(ButtonTest, a_button_without_a_target_says_so_and_ignores_touches) {
    // Must exist before the scope below closes, because the complaint is logged while the button
    // is being created.
    Log::Sink log;
    ButtonColor* button;
    {
        World::BuildScope scope;
        // Built by hand because MakeButton always assigns a target. The object's name appears in
        // the message, so the two must match.
        GameObject* object = MakeUi("Play", canvas->rectTransform());
        object->AddComponent<Image>();
        button = object->AddComponent<ButtonColor>();
    }
    EXPECT_TRUE(log.Contains("button \"Play\": target is not assigned"));
    Tap(kOnButton, kOnButton);  // would reach the missing target if it were touchable
    EXPECT_FALSE(button->enabled());
}
