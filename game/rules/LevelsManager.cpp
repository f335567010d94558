#include "game/rules/LevelsManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/GameSettings.h"

namespace Gulpo {

using Tessel::Events;

int LevelsManager::GetLevelsWon() {
    if (levelsWonBeforeTheWin) {
        return *levelsWonBeforeTheWin;
    }
    const int stored = Engine::Prefs::GetInt(LevelKey, 0);
    const int won = std::clamp(stored, 0, MaxLevelsWon);
    if (won != stored && stored != reportedStoredLevel) {
        reportedStoredLevel = stored;
        Engine::Log::Error("levels: the stored count of levels won is " + std::to_string(stored) +
                           "; played as " + std::to_string(won) + " (0 to " +
                           std::to_string(MaxLevelsWon) + ")");
    }
    return won;
}

int LevelsManager::GetLevel() {
    return GetLevelsWon() + 1;
}

int LevelsManager::GetLevelIndex() {
    // Wraps past the end of the list: with 5 levels, 7 won gives index 2. The modulo needs a
    // non-empty list, which GameSettings::Read demands.
    return GetLevelsWon() % static_cast<int>(settings->levels.size());
}

void LevelsManager::SetLevel(int level) {
    levelsWonBeforeTheWin.reset();
    Engine::Prefs::SetInt(LevelKey, std::clamp(level - 1, 0, MaxLevelsWon));
}

void LevelsManager::Awake() {
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    levelsWonBeforeTheWin.reset();
    subscriptions.Add(Events::RequestLevelIncrease, {this, &LevelsManager::OnRequestLevelIncrease});
    subscriptions.Add(Events::GameSucceed, {this, &LevelsManager::OnGameSucceed});
}

void LevelsManager::OnDestroy() {
    subscriptions.Clear();
}

// The level won was stored at the win; a request without a win before it stores one more.
void LevelsManager::OnRequestLevelIncrease() {
    if (levelsWonBeforeTheWin) {
        levelsWonBeforeTheWin.reset();
        return;
    }
    Engine::Prefs::SetInt(LevelKey, std::min(GetLevelsWon() + 1, MaxLevelsWon));
}

// A store that refused a write gets another chance at each level end, before the win is
// written. The win joins the write of the bite that ended the level, when one did (the
// character eats under a store transaction).
void LevelsManager::OnGameSucceed() {
    Engine::Prefs::Retry();
    const int won = GetLevelsWon();
    if (won < MaxLevelsWon) {
        levelsWonBeforeTheWin = won;
        Engine::Prefs::SetInt(LevelKey, won + 1);
    }
}

}  // namespace Gulpo
