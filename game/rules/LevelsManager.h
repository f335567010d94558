#pragma once

#include "engine/core/Behaviour.h"

namespace Gulpo {

class GameSettings;

// The player's progress through the levels: one persisted count of levels won.
class LevelsManager : public Engine::Behaviour {
public:
    // The number shown to the player: levels won + 1.
    static int GetLevel();
    // The entry of GameSettings::levels to play: levels won, looping over the list.
    static int GetLevelIndex();
    // Stores the progress at which level number `level` (>= 1) is the one played next.
    static void SetLevel(int level);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRequestLevelIncrease();

    static inline const GameSettings* settings = nullptr;
    static constexpr const char* LevelKey = "level";
};

}  // namespace Gulpo
