/*
 * Runs a screen through its show and hide hooks, either timed or within one call. Each path first
 * cancels the pending finish of an earlier one, so a show and a hide never both complete. The
 * object is active while hooks run: it is activated before the first show hook and deactivated
 * after the last hide hook.
 */
#include "framework/ui/CanvasElement.h"

#include "engine/core/GameObject.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/ui/CanvasManager.h"

namespace Tessel::UI {

void CanvasElement::Awake() {
    canvasManager = GetComponentInParent<CanvasManager>();
}

void CanvasElement::StopPending() {
    StopRoutine(showCoroutine);
    showCoroutine = {};
    StopRoutine(hideCoroutine);
    hideCoroutine = {};
}

void CanvasElement::Show() {
    StopPending();
    Activate();
    OnStartShowing();
    showCoroutine = DelayAction(
        showTime, [this] { OnFinishShowing(); }, true);
}

void CanvasElement::InstantShow() {
    StopPending();
    Activate();
    OnStartShowing();
    OnFinishShowing();
}

void CanvasElement::Hide() {
    if (!gameObject()->activeSelf()) {
        return;
    }
    // A screen still hiding is active and gets past the check above, so a second call runs the
    // start hook again and restarts the full hideTime.
    StopPending();
    OnStartHiding();
    hideCoroutine = DelayAction(
        hideTime,
        [this] {
            OnFinishHiding();
            Deactivate();
        },
        true);
}

void CanvasElement::InstantHide() {
    if (!gameObject()->activeSelf()) {
        return;
    }
    StopPending();
    OnStartHiding();
    OnFinishHiding();
    Deactivate();
}

Engine::Vector3 CanvasElement::GetRectWorldSpacePositionFromWorldSpacePoint(
    Engine::Vector3 position) {
    return canvasManager->GetRectWorldSpacePositionFromWorldSpacePoint(
        Core::StateMachineCamera::Camera(), position);
}

}  // namespace Tessel::UI
