/*
 * Turns pointer events into two axis values from a start point and a current point, both in screen
 * pixels. A press puts both at the finger, a drag moves the current point and pulls the start
 * along when the gap grows too long, and a release closes the gap. Every change is then passed on
 * to the optional base and stick objects.
 */
#include "framework/ui/FollowJoystick.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/Base.h"

namespace Tessel::UI {

void FollowJoystick::Awake() {
    rectTransform = dynamic_cast<Engine::RectTransform*>(transform());
}

void FollowJoystick::OnEnable() {
    if (showVisualWhenTouch) {
        ShowVisuals(false);
    }
}

float FollowJoystick::GetHorizontal() {
    float offset = currentPositionPixels.x - startPositionPixels.x;
    // With a maximum of 100, an offset of 50 pixels reads 0.5.
    return Engine::Mathf::Clamp(offset / maxValueInPixels, -1.0f, 1.0f);
}

float FollowJoystick::GetVertical() {
    float offset = currentPositionPixels.y - startPositionPixels.y;
    return Engine::Mathf::Clamp(offset / maxValueInPixels, -1.0f, 1.0f);
}

void FollowJoystick::OnPointerDown(const Engine::PointerEventData& eventData) {
    isPointerDown = true;
    startPositionPixels = eventData.position;
    currentPositionPixels = eventData.position;
    UpdateVisuals();
    if (showVisualWhenTouch) {
        ShowVisuals(true);
    }
}

void FollowJoystick::OnDrag(const Engine::PointerEventData& eventData) {
    currentPositionPixels = eventData.position;
    Engine::Vector2 leash = startPositionPixels - currentPositionPixels;
    if (leash.magnitude() > maxValueInPixels) {
        // The start is placed exactly maxValueInPixels behind the finger, on the same line. With a
        // maximum of 100, a start at x 0 and a finger at x 150 move the start to 50, so the axis
        // reads 1 and turning back responds at once.
        startPositionPixels = currentPositionPixels + leash.normalized() * maxValueInPixels;
    }
    UpdateVisuals();
}

void FollowJoystick::OnPointerUp(const Engine::PointerEventData&) {
    isPointerDown = false;
    // Closing the gap makes both axes read 0 after the release.
    currentPositionPixels = startPositionPixels;
    UpdateVisuals();
    if (showVisualWhenTouch) {
        ShowVisuals(false);
    }
}

void FollowJoystick::UpdateVisuals() {
    Engine::Vector2 start;
    Engine::Vector2 current;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *rectTransform, startPositionPixels, nullptr, start);
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *rectTransform, currentPositionPixels, nullptr, current);
    if (joystickBase) {
        joystickBase->SetAnchoredPosition(start);
    }
    if (joystickStick) {
        joystickStick->SetAnchoredPosition(current);
    }
}

void FollowJoystick::ShowVisuals(bool show) {
    for (Core::Base* visual : {joystickBase, joystickStick}) {
        if (visual) {
            show ? visual->Activate() : visual->Deactivate();
        }
    }
}

}  // namespace Tessel::UI
