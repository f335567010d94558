#pragma once

#include "engine/core/Routine.h"
#include "framework/core/Base.h"

namespace Tessel::UI {

class CanvasManager;

// A screen on the canvas: hidden (object inactive) or shown, with timed show and hide hooks.
// The finish hooks come on unscaled time, at least one frame after the start hooks.
class CanvasElement : public Core::Base {
public:
    // Set per screen, 0 to 10 seconds.
    float showTime = 0.0f;
    float hideTime = 0.0f;

    // Attach and detach the screen's event handlers; the manager calls them once each. A screen
    // subscribes through `subscriptions`, which Unsubscribe lets go.
    virtual void Subscribe() {}
    virtual void Unsubscribe() { subscriptions.Clear(); }

protected:
    void Awake() override;
    virtual void OnStartShowing() {}
    virtual void OnFinishShowing() {}
    virtual void OnStartHiding() {}
    virtual void OnFinishHiding() {}

    void Show();
    void InstantShow();
    // Both hides do nothing, not even a hook, while the element's object is inactive.
    void Hide();
    void InstantHide();
    Engine::Vector3 GetRectWorldSpacePositionFromWorldSpacePoint(Engine::Vector3 position);

private:
    void StopPending();

    Engine::RoutineHandle showCoroutine;
    Engine::RoutineHandle hideCoroutine;
    CanvasManager* canvasManager = nullptr;
};

}  // namespace Tessel::UI
