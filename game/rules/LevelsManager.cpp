#include "game/rules/LevelsManager.h"

#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/GameSettings.h"

namespace Gulpo {

using Tessel::Events;

int LevelsManager::GetLevel() {
    return Engine::Prefs::GetInt(LevelKey, 0) + 1;
}

int LevelsManager::GetLevelIndex() {
    return Engine::Prefs::GetInt(LevelKey, 0) % static_cast<int>(settings->levels.size());
}

void LevelsManager::SetLevel(int level) {
    Engine::Prefs::SetInt(LevelKey, level - 1);
}

void LevelsManager::Awake() {
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    Events::RequestLevelIncrease += {this, &LevelsManager::OnRequestLevelIncrease};
}

void LevelsManager::OnDestroy() {
    Events::RequestLevelIncrease -= {this, &LevelsManager::OnRequestLevelIncrease};
}

void LevelsManager::OnRequestLevelIncrease() {
    Engine::Prefs::SetInt(LevelKey, Engine::Prefs::GetInt(LevelKey, 0) + 1);
}

}  // namespace Gulpo
