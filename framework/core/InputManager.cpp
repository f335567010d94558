/*
 * Runs a two-state machine over the shared pointer flag. The current state compares the flag with
 * what it stands for, calls the matching event and then switches state.
 */
#include "framework/core/InputManager.h"

#include "framework/core/Events.h"

namespace Tessel::Core {

InputManager::InputManager() : statePointerUp(this), statePointerStay(this) {}

void InputManager::Awake() {
    ChangeState(&statePointerUp);
}

void InputManager::Update() {
    currentState->OnUpdate();
}

void InputManager::ChangeState(InputManagerState* state) {
    // Re-entering the current state runs no hooks.
    if (state == currentState) {
        return;
    }
    if (currentState) {
        currentState->OnExit();
    }
    currentState = state;
    currentState->OnEnter();
}

void InputManager::InputManagerStatePointerUp::OnUpdate() {
    if (isPointerDown) {
        Events::PointerDown.Call();
        // The new state first updates on the next Update, so PointerDown and PointerStay never
        // share one.
        host->ChangeState(&host->statePointerStay);
    }
}

void InputManager::InputManagerStatePointerStay::OnUpdate() {
    if (isPointerDown) {
        Events::PointerStay.Call();
    } else {
        Events::PointerUp.Call();
        host->ChangeState(&host->statePointerUp);
    }
}

}  // namespace Tessel::Core
