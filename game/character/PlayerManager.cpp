/*
 * Holds the scene's character in a static pointer and relays three level events to it: the reset,
 * the start and the win, which arrives as OnStandOnWeight. Each subscription made in Awake is
 * removed in OnDestroy.
 */
#include "game/character/PlayerManager.h"

#include "framework/core/Events.h"
#include "game/character/Character.h"

namespace Gulpo {

using Tessel::Events;

void PlayerManager::Awake() {
    // Set before subscribing, because the handlers call through s_player without a null check.
    s_player = player;
    Events::AfterGenerationReset += {this, &PlayerManager::OnReset};
    Events::GameStarted += {this, &PlayerManager::OnGameStarted};
    Events::GameSucceed += {this, &PlayerManager::OnGameSucceed};
}

void PlayerManager::OnDestroy() {
    Events::AfterGenerationReset -= {this, &PlayerManager::OnReset};
    Events::GameStarted -= {this, &PlayerManager::OnGameStarted};
    Events::GameSucceed -= {this, &PlayerManager::OnGameSucceed};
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
