#pragma once

#include <memory>

#include "framework/core/StateMachine.h"
#include "game/rules/ProgressManagerStrategy.h"

namespace Gulpo {

// Samples the food manager's share of counted items once a frame while a level runs, and holds
// the value still otherwise (0 from a reset to the first tap, the last value after the win).
class ProgressManagerStrategyOnePlayer : public ProgressManagerStrategy {
public:
    class ProgressManagerState {
    public:
        explicit ProgressManagerState(ProgressManagerStrategyOnePlayer* host) : host(host) {}
        virtual ~ProgressManagerState() = default;

        virtual void OnEnter() {}
        virtual void OnExit() {}
        virtual void OnUpdate() {}

    protected:
        ProgressManagerStrategyOnePlayer* host;
    };

    class ProgressManagerStateIdle : public ProgressManagerState {
    public:
        using ProgressManagerState::ProgressManagerState;
    };

    class ProgressManagerStateUpdate : public ProgressManagerState {
    public:
        using ProgressManagerState::ProgressManagerState;
        void OnUpdate() override;
    };

    void OnInit() override;
    void OnSubscribe() override;
    // Holds still until the first level reset has chosen a state.
    void OnUpdate() override;
    float GetProgress() override { return progress; }

private:
    void OnReset();
    void OnGameStarted();

    float progress = 0.0f;
    Tessel::StateMachine<ProgressManagerState> stateMachine;
    std::unique_ptr<ProgressManagerStateIdle> stateIdle;
    std::unique_ptr<ProgressManagerStateUpdate> stateUpdate;
};

}  // namespace Gulpo
