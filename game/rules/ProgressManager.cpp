/*
 * Builds the one-player strategy and its states before subscribing it to events, then passes each
 * frame on to it.
 */
#include "game/rules/ProgressManager.h"

#include "game/rules/ProgressManagerStrategyOnePlayer.h"

namespace Gulpo {

void ProgressManager::Awake() {
    strategy = std::make_unique<ProgressManagerStrategyOnePlayer>();
    strategy->OnInit();
    strategy->OnSubscribe();
}

void ProgressManager::OnDestroy() {
    strategy->OnUnsubscribe();
}

void ProgressManager::Update() {
    strategy->OnUpdate();
}

}  // namespace Gulpo
