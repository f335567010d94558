#pragma once

#include "framework/core/Base.h"
#include "framework/core/StateMachine.h"

namespace Gulpo {

class IPusherAnimation;

// Decides when a press fires a stroke: only while a level runs, and only when the animation
// says it is available.
class Pusher : public Tessel::Core::Base {
public:
    class PusherState {
    public:
        explicit PusherState(Pusher* host) : host(host) {}
        virtual ~PusherState() = default;

        virtual void OnEnter() {}
        virtual void OnExit() {}

    protected:
        Pusher* const host;
    };

    class PusherStateIdle : public PusherState {
    public:
        using PusherState::PusherState;
    };

    // Listens to presses while it is the current state.
    class PusherStatePushable : public PusherState {
    public:
        using PusherState::PusherState;
        void OnEnter() override;
        void OnExit() override;

    private:
        void OnPointerDown();

        // Filled on entry, in the middle of a frame: its room is made up front.
        Tessel::Subscriptions subscriptions{1};
    };

    // References
    IPusherAnimation* pusherAnimation = nullptr;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnAfterGenerationReset();
    void OnGameStarted();
    void OnGameLosed();
    void OnGameSucceed();

    Tessel::StateMachine<PusherState> stateMachine;
    PusherStateIdle stateIdle{this};
    PusherStatePushable statePushable{this};
};

}  // namespace Gulpo
