/*
 * Moves the level's progress value by switching between two states on game events. A reset zeroes
 * the value and selects the idle state, whose update does nothing; the start of a game selects the
 * state that copies the food manager's figure on each update.
 */
#include "game/rules/ProgressManagerStrategyOnePlayer.h"

#include "framework/core/Events.h"
#include "game/rules/FoodManager.h"

namespace Gulpo {

using Tessel::Events;

void ProgressManagerStrategyOnePlayer::ProgressManagerStateUpdate::OnUpdate() {
    host->progress = FoodManager::GetPassedFoodProgress();
}

// Must run before the subscribed events arrive, since their handlers dereference these states.
// Both are built once and reused for each level.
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
    if (ProgressManagerState* state = stateMachine.Current()) {
        state->OnUpdate();
    }
}

void ProgressManagerStrategyOnePlayer::OnReset() {
    progress = 0.0f;
    stateMachine.ChangeState(*stateIdle);
}

void ProgressManagerStrategyOnePlayer::OnGameStarted() {
    stateMachine.ChangeState(*stateUpdate);
}

}  // namespace Gulpo
