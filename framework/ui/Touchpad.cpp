#include "framework/ui/Touchpad.h"

namespace Tessel::UI {

namespace {

// The delta when it changed since the last read of this axis, else 0.
float ReadOnce(float& previous, float current) {
    float value = previous == current ? 0.0f : current;
    previous = current;
    return value;
}

}  // namespace

float Touchpad::GetHorizontal() {
    return ReadOnce(previousDelta.x, currentDelta.x);
}

float Touchpad::GetVertical() {
    return ReadOnce(previousDelta.y, currentDelta.y);
}

void Touchpad::OnPointerDown(const Engine::PointerEventData&) {
    isPointerDown = true;
    currentDelta = Engine::Vector2::zero();
}

void Touchpad::OnDrag(const Engine::PointerEventData& eventData) {
    currentDelta = eventData.delta;
}

void Touchpad::OnPointerUp(const Engine::PointerEventData&) {
    isPointerDown = false;
    currentDelta = Engine::Vector2::zero();
}

}  // namespace Tessel::UI
