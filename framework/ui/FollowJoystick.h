#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"
#include "framework/ui/SmartInput.h"

namespace Engine {
class RectTransform;
}

namespace Tessel::Core {
class Base;
}

namespace Tessel::UI {

// A joystick whose base trails the finger on a leash: each axis reads the finger's offset from
// the base, in units of maxValueInPixels, clamped to -1..1. It sits on a full-screen image that
// catches the pointer.
class FollowJoystick : public SmartInput,
                       public Engine::IPointerDownHandler,
                       public Engine::IDragHandler,
                       public Engine::IPointerUpHandler {
public:
    // Screen pixels at which an axis reaches 1, and the leash of the base; must be positive.
    float maxValueInPixels = 100.0f;
    // Shows the base and the stick only while a finger is down.
    bool showVisualWhenTouch = false;
    // Either may be absent. Their anchored positions are set in the surface's local space.
    Core::Base* joystickBase = nullptr;
    Core::Base* joystickStick = nullptr;

    bool IsPointerDown() override { return isPointerDown; }
    float GetHorizontal() override;
    float GetVertical() override;

    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void UpdateVisuals();
    void ShowVisuals(bool show);

    bool isPointerDown = false;
    Engine::Vector2 startPositionPixels;
    Engine::Vector2 currentPositionPixels;
    Engine::RectTransform* rectTransform = nullptr;
};

}  // namespace Tessel::UI
