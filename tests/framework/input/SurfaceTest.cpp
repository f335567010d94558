#include "framework/core/Base.h"
#include "framework/ui/FollowJoystick.h"
#include "framework/ui/Touchpad.h"
#include "tests/framework/input/InputFixture.h"

using namespace Engine;
using InputTests::InputTest;
using Tessel::Core::InputManager;

namespace {

struct Visual : Tessel::Core::Base {};

// A joystick on a full-screen surface with a base and a stick drawn as its children, anchored
// at the surface's centre, where the screen pixel (540, 960) is the local point (0, 0).
struct JoystickTest : InputTest {
    JoystickTest() {
        joystick->maxValueInPixels = 100.0f;
        joystick->joystickBase = MakeVisual("Base");
        joystick->joystickStick = MakeVisual("Stick");
    }

    Visual* MakeVisual(const char* name) {
        GameObject* object = GameObject::CreateWith<RectTransform>(name);
        RectOf(object)->SetParent(joystick->transform(), false);
        object->AddComponent<Image>()->SetRaycastTarget(false);
        return object->AddComponent<Visual>();
    }

    void Drag(Vector2 to) {
        Input::PointerMove(to);
        Step();
    }

    static Vector2 Local(Vector2 screen) { return screen - Vector2(540, 960); }

    Tessel::UI::FollowJoystick* joystick = MakeSurface<Tessel::UI::FollowJoystick>();
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST_F(JoystickTest, the_base_trails_the_finger_at_max_value_in_pixels) {
    Input::PointerDown({500, 500});
    Step();
    EXPECT_TRUE(InputManager::IsPointerDown());
    ExpectNear(joystick->joystickBase->GetAnchoredPosition(), Local({500, 500}));

    Drag({560, 500});
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 0.6f);
    EXPECT_FLOAT_EQ(InputManager::GetVertical(), 0.0f);
    ExpectNear(joystick->joystickStick->GetAnchoredPosition(), Local({560, 500}));

    Drag({800, 500});
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 1.0f);
    ExpectNear(joystick->joystickBase->GetAnchoredPosition(), Local({700, 500}));

    Input::PointerUp({800, 500});
    Step();
    EXPECT_FALSE(InputManager::IsPointerDown());
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 0.0f);
    EXPECT_FLOAT_EQ(InputManager::GetVertical(), 0.0f);
    ExpectNear(joystick->joystickStick->GetAnchoredPosition(), Local({700, 500}));
}

// 300 right and 400 up is 500 away: the base is pulled along the line to 100 from the finger,
// so the axes keep the drag's direction instead of both clamping to 1.
TEST_F(JoystickTest, a_diagonal_drag_keeps_its_direction) {
    Input::PointerDown({500, 500});
    Step();
    Drag({800, 900});
    EXPECT_NEAR(InputManager::GetHorizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(InputManager::GetVertical(), 0.8f, 1e-5f);
    ExpectNear(joystick->joystickBase->GetAnchoredPosition(), Local({740, 820}));
}

TEST_F(JoystickTest, visuals_shown_only_while_touched_when_asked) {
    joystick->showVisualWhenTouch = true;
    joystick->SetEnabled(false);
    joystick->SetEnabled(true);
    GameObject* base = joystick->joystickBase->gameObject();
    GameObject* stick = joystick->joystickStick->gameObject();
    EXPECT_FALSE(base->activeSelf());
    EXPECT_FALSE(stick->activeSelf());

    Input::PointerDown({500, 500});
    Step();
    EXPECT_TRUE(base->activeSelf());
    EXPECT_TRUE(stick->activeSelf());

    Input::PointerUp({500, 500});
    Step();
    EXPECT_FALSE(base->activeSelf());
    EXPECT_FALSE(stick->activeSelf());
}

TEST_F(JoystickTest, works_without_visuals) {
    joystick->joystickBase = nullptr;
    joystick->joystickStick = nullptr;
    joystick->showVisualWhenTouch = true;
    Input::PointerDown({500, 500});
    Step();
    Drag({450, 500});
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), -0.5f);
}

// Each drag delta is read once; a resting finger reads 0, and so does a second drag with the
// very same delta.
TEST_F(InputTest, touchpad_reports_each_drag_delta_once) {
    MakeSurface<Tessel::UI::Touchpad>();
    Input::PointerDown({500, 500});
    Step();
    EXPECT_TRUE(InputManager::IsPointerDown());

    struct Frame {
        Vector2 moveTo;
        bool move;
        float horizontal;
        float vertical;
    };
    const Frame frames[] = {
        {{512, 500}, true, 12, 0},  // the first read after the drag
        {{}, false, 0, 0},          // no new drag
        {{524, 500}, true, 0, 0},   // the same delta again
        {{524, 530}, true, 0, 30}, {{500, 530}, true, -24, 0},
    };
    for (const Frame& f : frames) {
        if (f.move) {
            Input::PointerMove(f.moveTo);
        }
        Step();
        EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), f.horizontal) << f.moveTo.x;
        EXPECT_FLOAT_EQ(InputManager::GetVertical(), f.vertical) << f.moveTo.y;
    }

    Input::PointerUp({500, 530});
    Step();
    EXPECT_FALSE(InputManager::IsPointerDown());
    EXPECT_FLOAT_EQ(InputManager::GetHorizontal(), 0.0f);
}
