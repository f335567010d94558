#pragma once

#include "framework/core/Base.h"
#include "framework/core/StateMachine.h"

namespace Tessel::Core {

// Turns the pointer-down value that the input surface writes every frame into the bus events
// PointerDown (the first frame it sees a press), PointerStay (every further frame of the press)
// and PointerUp (the first frame after the release). The surface and the manager run their
// Update in creation order, so the events may trail the pointer by one frame.
class InputManager : public Base {
public:
    class InputManagerState {
    public:
        explicit InputManagerState(InputManager* host) : host(host) {}
        virtual ~InputManagerState() = default;

        virtual void OnEnter() {}
        virtual void OnExit() {}
        virtual void OnUpdate() {}

    protected:
        InputManager* const host;
    };

    class InputManagerStatePointerUp : public InputManagerState {
    public:
        using InputManagerState::InputManagerState;
        void OnUpdate() override;
    };

    class InputManagerStatePointerStay : public InputManagerState {
    public:
        using InputManagerState::InputManagerState;
        void OnUpdate() override;
    };

    InputManager();

    static bool IsPointerDown() { return isPointerDown; }
    static float GetHorizontal() { return horizontal; }
    static float GetVertical() { return vertical; }
    static bool SetIsPointerDown(bool value) { return isPointerDown = value; }
    static float SetHorizontal(float value) { return horizontal = value; }
    static float SetVertical(float value) { return vertical = value; }

    // The latest values of the input surface. They keep their last values while no surface
    // runs, so a surface that stops with the pointer down leaves PointerStay going.
    static inline bool isPointerDown = false;
    static inline float horizontal = 0.0f;
    static inline float vertical = 0.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    StateMachine<InputManagerState> stateMachine;
    InputManagerStatePointerUp statePointerUp;
    InputManagerStatePointerStay statePointerStay;
};

}  // namespace Tessel::Core
