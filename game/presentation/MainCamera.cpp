/*
 * Turns the level's events into camera poses from the settings: a reset cuts to the start pose,
 * while the start, the win and the end of weighing animate to theirs.
 */
#include "game/presentation/MainCamera.h"

#include "framework/core/Events.h"
#include "game/presentation/MainCameraSettings.h"

namespace Gulpo {

using Tessel::Events;

void MainCamera::Awake() {
    StateMachineCamera::Awake();
    subscriptions.Add(Events::AfterGenerationReset, {this, &MainCamera::OnReset});
    subscriptions.Add(Events::GameStarted, {this, &MainCamera::OnGameStarted});
    subscriptions.Add(Events::GameSucceed, {this, &MainCamera::OnGameSucceed});
    subscriptions.Add(Events::FinishWeight, {this, &MainCamera::OnFinishWeight});
}

void MainCamera::OnReset() {
    // Also drops a final move still waiting out its delay, which would otherwise pull the camera
    // off the start pose after the cut.
    KillSequences(false);
    ChangeStateInstantly(settings->stateStart);
}

void MainCamera::OnGameStarted() {
    ChangeState(settings->stateGame);
}

void MainCamera::OnGameSucceed() {
    ChangeState(settings->stateSucceed);
}

// A registered sequence, so that a reset during the wait cancels the move.
void MainCamera::OnFinishWeight() {
    Sequence({Delay(settings->cameraDelayAfterWeight),
              OnFinish([this] { ChangeState(settings->stateFinishWeight); })});
}

}  // namespace Gulpo
