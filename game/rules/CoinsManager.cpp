#include "game/rules/CoinsManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/rules/Food.h"

namespace Gulpo {

using Tessel::Events;

namespace {

// Coins stop at the int limits instead of wrapping round to the other end.
int Saturated(long long coins) {
    return static_cast<int>(std::clamp<long long>(coins, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

// No play leaves the player owing coins: a balance below zero was edited by hand or left by a
// fault, and plays as 0 until the next change writes a balance counted from 0.
int CoinsManager::GetCoinsCount() {
    const int stored = Engine::Prefs::GetInt(CoinsKey, 0);
    if (stored >= 0) {
        return stored;
    }
    if (stored != reportedStoredBalance) {
        reportedStoredBalance = stored;
        Engine::Log::Warning("coins: the stored balance is " + std::to_string(stored) +
                             "; played as 0");
    }
    return 0;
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

void CoinsManager::ChangeBalance(int count) {
    Engine::Prefs::SetInt(CoinsKey, Saturated(static_cast<long long>(GetCoinsCount()) + count));
    Events::CoinsCountChanged.Call();
}

void CoinsManager::IncreaseCoinsUtil(int count) {
    coinsCountOnLevel = Saturated(static_cast<long long>(coinsCountOnLevel) + count);
    ChangeBalance(count);
}

void CoinsManager::Awake() {
    subscriptions.Add(Events::GameStarted, {this, &CoinsManager::OnGameStarted});
    subscriptions.Add(Events::CoinPickUp, {this, &CoinsManager::OnCoinPickUp});
    subscriptions.Add(Events::MultiplyCoinsCountOnLevel,
                      {this, &CoinsManager::OnMultiplyCoinsCountOnLevel});
    subscriptions.Add(Events::PlayerEatFood, {this, &CoinsManager::OnPlayerEatFood});
}

void CoinsManager::OnDestroy() {
    subscriptions.Clear();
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
    // Only the extra share is added, because the coins themselves are already in both tallies: 20
    // coins with a multiplier of 3 add 20 * 2 = 40, making 60 for the level.
    IncreaseCoinsUtil(Saturated(static_cast<long long>(coinsBefore) * (multiplier - 1)));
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
