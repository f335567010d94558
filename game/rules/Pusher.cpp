#include "game/rules/Pusher.h"

#include "framework/core/Events.h"
#include "game/rules/IPusherAnimation.h"

namespace Gulpo {

using Tessel::Events;

// Entered while the press that starts the level is being delivered: a subscriber added during
// a raise is not called by it, so that press fires no stroke.
void Pusher::PusherStatePushable::OnEnter() {
    Events::PointerDown += {this, &PusherStatePushable::OnPointerDown};
}

void Pusher::PusherStatePushable::OnExit() {
    Events::PointerDown -= {this, &PusherStatePushable::OnPointerDown};
}

void Pusher::PusherStatePushable::OnPointerDown() {
    if (host->pusherAnimation->IsAvailable()) {
        host->pusherAnimation->Animate();
    }
}

void Pusher::Awake() {
    Events::AfterGenerationReset += {this, &Pusher::OnAfterGenerationReset};
    Events::GameStarted += {this, &Pusher::OnGameStarted};
    Events::GameLosed += {this, &Pusher::OnGameLosed};
    Events::GameSucceed += {this, &Pusher::OnGameSucceed};
}

// Leaving the pushable state takes its press handler off the bus, which outlives this object.
void Pusher::OnDestroy() {
    Events::AfterGenerationReset -= {this, &Pusher::OnAfterGenerationReset};
    Events::GameStarted -= {this, &Pusher::OnGameStarted};
    Events::GameLosed -= {this, &Pusher::OnGameLosed};
    Events::GameSucceed -= {this, &Pusher::OnGameSucceed};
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
