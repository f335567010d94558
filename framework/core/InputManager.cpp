/*
 * Runs a two-state machine over the polled isPointerDown, raising at most one event per Update, so
 * a press and release that both fall between two updates raise nothing.
 */
#include "framework/core/InputManager.h"

#include "framework/core/Events.h"

namespace Tessel::Core {

InputManager::InputManager() : statePointerUp(this), statePointerStay(this) {}

void InputManager::Awake() {
    stateMachine.ChangeState(statePointerUp);
}

void InputManager::Update() {
    stateMachine.Current()->OnUpdate();
}

void InputManager::InputManagerStatePointerUp::OnUpdate() {
    if (isPointerDown) {
        Events::PointerDown.Call();
        // PointerStay begins with the next Update, since this one was already dispatched to the up
        // state.
        host->stateMachine.ChangeState(host->statePointerStay);
    }
}

void InputManager::InputManagerStatePointerStay::OnUpdate() {
    if (isPointerDown) {
        Events::PointerStay.Call();
    } else {
        Events::PointerUp.Call();
        host->stateMachine.ChangeState(host->statePointerUp);
    }
}

}  // namespace Tessel::Core
