#pragma once

#include "engine/core/Behaviour.h"
#include "framework/core/Subscriptions.h"

namespace Gulpo {

class Coin;
class Food;

// The persisted coin balance and the coins of the current level. Every change is written to
// the store at once and announced with CoinsCountChanged. Both stop at the int limits rather
// than wrap round.
class CoinsManager : public Engine::Behaviour {
public:
    // The persisted balance; a stored negative reads as 0 (logged once).
    static int GetCoinsCount();
    static bool IsCoinsEnough(int count);
    // The level's coins, already multiplied once the weigher has spoken.
    static int GetCoinsCountOnLevel() { return coinsCountOnLevel; }
    // 1 until the weigher announces a multiplier.
    static int GetCoinsMultiplierOnLevel() { return coinsMultiplierOnLevel; }
    static void IncreaseCoins(int count);
    static void DecreaseCoins(int count);
    // Adds `count` (spends, when negative) to the balance alone, not to the level's coins: a
    // purchase, a gift. Written and announced like every other change.
    static void ChangeBalance(int count);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void IncreaseCoinsUtil(int count);

    void OnGameStarted();
    void OnCoinPickUp(Coin* coin);
    void OnMultiplyCoinsCountOnLevel(int multiplier);
    void OnPlayerEatFood(Food* food);

    Tessel::Subscriptions subscriptions;

    // Cleared when a level starts, not at the reset, so the result screens can still read them.
    static inline int coinsCountOnLevel = 0;
    static inline int coinsMultiplierOnLevel = 1;
    static constexpr const char* CoinsKey = "coins";
    // The last negative balance logged, so that a value read every frame is said once.
    static inline int reportedStoredBalance = 0;
};

}  // namespace Gulpo
