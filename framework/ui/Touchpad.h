#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"
#include "framework/ui/SmartInput.h"

namespace Tessel::UI {

// A surface that reports drag deltas in screen pixels. Each delta is reported once, on the
// first read after its drag event; a resting finger reads 0, and so does a second drag event
// whose delta equals the one before it.
class Touchpad : public SmartInput,
                 public Engine::IPointerDownHandler,
                 public Engine::IDragHandler,
                 public Engine::IPointerUpHandler {
public:
    // Scene settings that nothing reads yet.
    float horizontalSensitivity = 1.0f;
    float verticalSensitivity = 1.0f;

    bool IsPointerDown() override { return isPointerDown; }
    float GetHorizontal() override;
    float GetVertical() override;

    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;

private:
    bool isPointerDown = false;
    Engine::Vector2 previousDelta;
    Engine::Vector2 currentDelta;
};

}  // namespace Tessel::UI
