#include "framework/core/InputManager.h"

#include "framework/ui/ButtonColor.h"
#include "framework/ui/Touchpad.h"
#include "tests/framework/input/InputFixture.h"

using namespace Engine;
using InputTests::InputTest;
using Tessel::Core::InputManager;
using Journal = std::vector<std::string>;

namespace {

constexpr Vector2 kCentre{540, 960};

struct PressCase {
    const char* name;
    bool surfaceFirst;
    Journal frames;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class FiveFramePress : public InputTest, public testing::WithParamInterface<PressCase> {};

}  // namespace

// The pointer goes down before frame 1 and comes up before frame 6. When the manager updates
// before the surface, it sees every change one frame late.
TEST_P(FiveFramePress, raises_down_once_stay_while_held_and_up_once_after_release) {
    const PressCase& c = GetParam();
    if (c.surfaceFirst) {
        MakeSurface<Tessel::UI::Touchpad>();
        MakeManager();
    } else {
        MakeManager();
        MakeSurface<Tessel::UI::Touchpad>();
    }
    Input::PointerDown(kCentre);
    for (int frame = 1; frame <= 7; ++frame) {
        if (frame == 6) {
            Input::PointerUp(kCentre);
        }
        Step();
    }
    EXPECT_EQ(journal.frames, c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    InputManager, FiveFramePress,
    testing::Values(
        PressCase{"surface_first", true, {"down", "stay", "stay", "stay", "stay", "up", ""}},
        PressCase{"manager_first", false, {"", "down", "stay", "stay", "stay", "stay", "up"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A quick tap whose press and release reach the host between two frames still counts: the
// release waits one frame, so polling sees the pointer down once.
TEST_F(InputTest, a_press_released_within_one_frame_is_held_for_that_frame) {
    MakeSurface<Tessel::UI::Touchpad>();
    MakeManager();
    Input::PointerDown(kCentre);
    Input::PointerUp(kCentre);
    Step();
    Step();
    Step();
    EXPECT_EQ(journal.frames, (Journal{"down", "up", ""}));
}

TEST_F(InputTest, without_a_surface_a_held_value_keeps_raising_stay) {
    MakeManager();
    InputManager::SetIsPointerDown(true);
    Step();
    Step();
    Step();
    EXPECT_EQ(journal.frames, (Journal{"down", "stay", "stay"}));
}

TEST_F(InputTest, setters_store_and_return_the_value) {
    EXPECT_TRUE(InputManager::SetIsPointerDown(true));
    EXPECT_FLOAT_EQ(InputManager::SetHorizontal(-0.25f), -0.25f);
    EXPECT_FLOAT_EQ(InputManager::SetVertical(0.5f), 0.5f);
    EXPECT_TRUE(InputManager::IsPointerDown());
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), -0.25f);
    EXPECT_FLOAT_EQ(InputManager::GetVertical(), 0.5f);
}

// The button is drawn above the full-screen surface, so a tap on it never reaches the surface.
TEST_F(InputTest, a_tap_on_a_button_above_the_surface_raises_no_pointer_down) {
    MakeSurface<Tessel::UI::Touchpad>();
    MakeManager();
    Tessel::UI::ButtonColor* button;
    {
        World::BuildScope scope;
        GameObject* object = GameObject::CreateWith<RectTransform>("Button");
        RectOf(object)->SetParent(canvas->rectTransform(), false);
        RectOf(object)->SetSizeDelta({200, 100});
        button = object->AddComponent<Tessel::UI::ButtonColor>();
        button->target = object->AddComponent<Image>();
    }
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Input::PointerDown(kCentre);
    Step();
    Input::PointerUp(kCentre);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal.frames, (Journal{"", ""}));

    Input::PointerDown({100, 100});  // beside the button: the surface takes it
    Step();
    EXPECT_EQ(journal.frames.back(), "down");
}
