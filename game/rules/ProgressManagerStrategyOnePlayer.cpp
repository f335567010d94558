#include "game/rules/ProgressManagerStrategyOnePlayer.h"

#include "framework/core/Events.h"
#include "game/rules/FoodManager.h"

namespace Gulpo {

using Tessel::Events;

void ProgressManagerStrategyOnePlayer::ProgressManagerStateUpdate::OnUpdate() {
    host->progress = FoodManager::GetPassedFoodProgress();
}

void ProgressManagerStrategyOnePlayer::OnInit() {
    stateIdle = std::make_unique<ProgressManagerStateIdle>(this);
    stateUpdate = std::make_unique<ProgressManagerStateUpdate>(this);
}

void ProgressManagerStrategyOnePlayer::OnSubscribe() {
    subscriptions.Add(Events::AfterGenerationReset,
                      {this, &ProgressManagerStrategyOnePlayer::OnReset});
    subscriptions.Add(Events::GameStarted,
                      {this, &ProgressManagerStrategyOnePlayer::OnGameStarted});
}

void ProgressManagerStrategyOnePlayer::OnUpdate() {
    // A frame can run before the first reset (a scene without a splash to ask for one).
    if (currentState) {
        currentState->OnUpdate();
    }
}

void ProgressManagerStrategyOnePlayer::OnReset() {
    progress = 0.0f;
    ChangeState(stateIdle.get());
}

void ProgressManagerStrategyOnePlayer::OnGameStarted() {
    ChangeState(stateUpdate.get());
}

void ProgressManagerStrategyOnePlayer::ChangeState(ProgressManagerState* state) {
    if (state == currentState) {
        return;
    }
    if (currentState) {
        currentState->OnExit();
    }
    currentState = state;
    currentState->OnEnter();
}

}  // namespace Gulpo
