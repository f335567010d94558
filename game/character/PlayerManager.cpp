/*
 * Turns level events into the character's state changes: a reset to Start, the game's start to
 * ReadyForEat, success to Weight.
 */
#include "game/character/PlayerManager.h"

#include "framework/core/Events.h"
#include "game/character/Character.h"

namespace Gulpo {

using Tessel::Events;

void PlayerManager::Awake() {
    // The handlers dereference s_player unchecked, so player must be wired before this runs.
    s_player = player;
    subscriptions.Add(Events::AfterGenerationReset, {this, &PlayerManager::OnReset});
    subscriptions.Add(Events::GameStarted, {this, &PlayerManager::OnGameStarted});
    subscriptions.Add(Events::GameSucceed, {this, &PlayerManager::OnGameSucceed});
}

void PlayerManager::OnDestroy() {
    // The handlers are bound to this object, which is going away.
    subscriptions.Clear();
}

void PlayerManager::OnReset() {
    s_player->OnReset();
}
void PlayerManager::OnGameStarted() {
    s_player->OnGameStarted();
}
void PlayerManager::OnGameSucceed() {
    s_player->OnStandOnWeight();
}

}  // namespace Gulpo
