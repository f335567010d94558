/*
 * Draws one pooled coin on creation and gives it this object's position and rotation inside the
 * retrieval callback.
 */
#include "game/rules/CoinSpawner.h"

#include "engine/core/Transform.h"
#include "framework/core/PoolsManager.h"
#include "game/rules/Coin.h"

namespace Gulpo {

void CoinSpawner::Awake() {
    Engine::Transform* spot = transform();
    Tessel::Core::PoolsManager::RetrieveElement<Coin>([spot](Coin* coin) {
        coin->SetPosition(spot->position());
        coin->SetRotation(spot->rotation());
    });
}

}  // namespace Gulpo
