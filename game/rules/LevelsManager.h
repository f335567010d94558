#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "framework/core/Subscriptions.h"

namespace Gulpo {

class GameSettings;

// The player's progress through the levels: one persisted count of levels won, read as a count
// from 0 to MaxLevelsWon whatever the store holds (a stored -5 plays as 0, a stored 2^31 - 1 as
// MaxLevelsWon; the change is logged once).
//
// A won level is stored at the win, in the same write as the bite that won it, so that a run
// ended anywhere after it (a killed app on the success screen) starts past it and never pays its
// coins again. The game counts it only at RequestLevelIncrease after NEXT: until then GetLevel
// still gives the level just won, as the success screen and the progress bar show it.
class LevelsManager : public Engine::Behaviour {
public:
    // Far beyond anything played, and small enough that the level number and every count made
    // from it stay in an int.
    static constexpr int MaxLevelsWon = 1000000;

    // The number shown to the player: levels won + 1.
    static int GetLevel();
    // The entry of GameSettings::levels to play: levels won, looping over the list.
    static int GetLevelIndex();
    // Stores the progress at which level number `level` (>= 1) is the one played next, up to
    // MaxLevelsWon + 1.
    static void SetLevel(int level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static int GetLevelsWon();
    void OnRequestLevelIncrease();
    void OnGameSucceed();

    Tessel::Subscriptions subscriptions;

    static inline const GameSettings* settings = nullptr;
    static constexpr const char* LevelKey = "level";
    // Levels won as the game counts them while the store already holds the level just won;
    // nothing outside the stretch from the win to its count.
    static inline std::optional<int> levelsWonBeforeTheWin;
    // The last out-of-range count logged, so that a value read every frame is said once.
    static inline int reportedStoredLevel = 0;
};

}  // namespace Gulpo
