#pragma once

#include "engine/core/Check.h"

namespace Tessel {

// Holds the current state of a component whose states are its own nested classes with OnEnter
// and OnExit, and makes the change between them. There is no state until the first change.
//
// The old state's OnExit runs while it is still current and the new state is current when its
// OnEnter runs: what the hooks raise sees the machine in the state that is running them. A
// change asked for from an OnEnter therefore leaves the state just entered, and that change
// wins. A change asked for from an OnExit would leave the same state twice; that is checked.
template <class State>
class StateMachine {
public:
    // The current state, or null before the first change and after Exit.
    State* Current() const { return current; }

    // Does nothing when `state` is already current.
    void ChangeState(State& state) {
        if (&state == current) {
            return;
        }
        LeaveCurrent();
        current = &state;
        state.OnEnter();
    }

    // Leaves the current state, if there is one, without entering another.
    void Exit() {
        LeaveCurrent();
        current = nullptr;
    }

private:
    void LeaveCurrent() {
        if (current == nullptr) {
            return;
        }
#if GULPO_CHECKS_ON
        GULPO_CHECK(!leaving, "a state change asked for while a state is being left");
        LeavingFlag flag(leaving);
#endif
        current->OnExit();
    }

    State* current = nullptr;
#if GULPO_CHECKS_ON
    // Lowered also when OnExit throws: the engine catches what a hook throws and runs on.
    struct LeavingFlag {
        explicit LeavingFlag(bool& flag) : flag(flag) { flag = true; }
        ~LeavingFlag() { flag = false; }
        bool& flag;
    };
    bool leaving = false;
#endif
};

}  // namespace Tessel
