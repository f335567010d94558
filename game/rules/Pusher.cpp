#include "game/rules/Pusher.h"

#include "framework/core/Events.h"
#include "game/rules/IPusherAnimation.h"

namespace Gulpo {

using Tessel::Events;

// Entered while the press that starts the level is being delivered: a subscriber added during
// a raise is not called by it, so that press fires no stroke.
void Pusher::PusherStatePushable::OnEnter() {
    subscriptions.Add(Events::PointerDown, {this, &PusherStatePushable::OnPointerDown});
}

void Pusher::PusherStatePushable::OnExit() {
    subscriptions.Clear();
}

void Pusher::PusherStatePushable::OnPointerDown() {
    if (host->pusherAnimation->IsAvailable()) {
        host->pusherAnimation->Animate();
    }
}

void Pusher::Awake() {
    subscriptions.Add(Events::AfterGenerationReset, {this, &Pusher::OnAfterGenerationReset});
    subscriptions.Add(Events::GameStarted, {this, &Pusher::OnGameStarted});
    subscriptions.Add(Events::GameLosed, {this, &Pusher::OnGameLosed});
    subscriptions.Add(Events::GameSucceed, {this, &Pusher::OnGameSucceed});
}

// Leaving the pushable state takes its press handler off the bus, which outlives this object.
void Pusher::OnDestroy() {
    Base::OnDestroy();
    stateMachine.ChangeState(stateIdle);
}

void Pusher::OnAfterGenerationReset() {
    pusherAnimation->OnReset();
    stateMachine.ChangeState(stateIdle);
}

void Pusher::OnGameStarted() {
    stateMachine.ChangeState(statePushable);
}
void Pusher::OnGameLosed() {
    stateMachine.ChangeState(stateIdle);
}
void Pusher::OnGameSucceed() {
    stateMachine.ChangeState(stateIdle);
}

}  // namespace Gulpo
