#include "game/rules/CoinsManager.h"

#include <algorithm>

#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/rules/Food.h"

namespace Gulpo {

using Tessel::Events;

int CoinsManager::GetCoinsCount() {
    return Engine::Prefs::GetInt(CoinsKey, 0);
}

bool CoinsManager::IsCoinsEnough(int count) {
    return GetCoinsCount() >= count;
}

void CoinsManager::IncreaseCoins(int count) {
    IncreaseCoinsUtil(count);
}

void CoinsManager::DecreaseCoins(int count) {
    IncreaseCoinsUtil(-count);
}

void CoinsManager::IncreaseCoinsUtil(int count) {
    coinsCountOnLevel += count;
    Engine::Prefs::SetInt(CoinsKey, GetCoinsCount() + count);
    Events::CoinsCountChanged.Call();
}

void CoinsManager::Awake() {
    Events::GameStarted += {this, &CoinsManager::OnGameStarted};
    Events::CoinPickUp += {this, &CoinsManager::OnCoinPickUp};
    Events::MultiplyCoinsCountOnLevel += {this, &CoinsManager::OnMultiplyCoinsCountOnLevel};
    Events::PlayerEatFood += {this, &CoinsManager::OnPlayerEatFood};
}

void CoinsManager::OnDestroy() {
    Events::GameStarted -= {this, &CoinsManager::OnGameStarted};
    Events::CoinPickUp -= {this, &CoinsManager::OnCoinPickUp};
    Events::MultiplyCoinsCountOnLevel -= {this, &CoinsManager::OnMultiplyCoinsCountOnLevel};
    Events::PlayerEatFood -= {this, &CoinsManager::OnPlayerEatFood};
}

void CoinsManager::OnGameStarted() {
    coinsCountOnLevel = 0;
    coinsMultiplierOnLevel = 1;
}

void CoinsManager::OnCoinPickUp(Coin* /*coin*/) {
    IncreaseCoinsUtil(1);
}

void CoinsManager::OnMultiplyCoinsCountOnLevel(int multiplier) {
    const int coinsBefore = coinsCountOnLevel;
    coinsMultiplierOnLevel = std::max(multiplier, 1);
    IncreaseCoinsUtil(coinsBefore * (multiplier - 1));
}

void CoinsManager::OnPlayerEatFood(Food* food) {
    if (food->isHealhty) {
        IncreaseCoinsUtil(1);
    } else if (coinsCountOnLevel >= 1) {
        // The level's coins never drop below zero, so junk at zero costs nothing.
        IncreaseCoinsUtil(-1);
    }
}

}  // namespace Gulpo
