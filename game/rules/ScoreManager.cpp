/*
 * Zeroes the shared score on each AfterGenerationPreReset event, from Awake until OnDestroy drops
 * the subscription.
 */
#include "game/rules/ScoreManager.h"

#include "framework/core/Events.h"

namespace Gulpo {

using Tessel::Events;

void ScoreManager::Awake() {
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &ScoreManager::OnPreReset});
}

void ScoreManager::OnDestroy() {
    subscriptions.Clear();
}

void ScoreManager::OnPreReset() {
    score = 0;
}

}  // namespace Gulpo
