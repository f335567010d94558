#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/TweenManager.h"
#include "game/rules/GameSettings.h"
#include "tests/game/common/EventJournal.h"
#include "tests/game/common/SettingsFolder.h"

namespace FlowTest {

// The pools are class-wide and outlive a test's world: a test that filled them leaves them
// empty again, so no later reset walks instances of a world that is gone.
inline void EmptyPools() {
    Engine::Templates::Reset();
    Tessel::Core::PoolsManager::initializer().Rearm();
    Tessel::Core::PoolsManager::initializer().EnsureRan();
}

using GameTests::EventJournal;

// The game settings of one level, with a memory store and the tweens ready.
// `weigherFields`: the three weigher values, as JSON members; `playerFields` the vomiting and
// turn delays.
class SettingsFolder : public GameTests::SettingsFolder {
public:
    explicit SettingsFolder(const std::string& levelSpawns,
                            const std::string& weigherFields = kWeigherFields,
                            const std::string& playerFields = kPlayerFields)
        : GameTests::SettingsFolder({levelSpawns}, weigherFields, playerFields) {
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Tessel::Core::TweenManager::InitializeTweenLibrary();
    }
};

}  // namespace FlowTest
