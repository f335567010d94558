#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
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

namespace FlowTest {

// The pools are class-wide and outlive a test's world: a test that filled them leaves them
// empty again, so no later reset walks instances of a world that is gone.
inline void EmptyPools() {
    Engine::Templates::Reset();
    Tessel::Core::PoolsManager::initializer().Rearm();
    Tessel::Core::PoolsManager::initializer().EnsureRan();
}

using GameTests::EventJournal;

// Game settings written to a temp folder and loaded into the registry, with a memory store.
class SettingsFolder {
public:
    // `weigherFields`: the three weigher values, as JSON members; `playerFields` the vomiting
    // and turn delays.
    explicit SettingsFolder(
        const std::string& levelSpawns,
        const std::string& weigherFields =
            R"("weigherAnimationDelay": 0.5, "weigherAnimationTime": 2,
                                    "weigherAnimationDependsOnFatty": true)",
        const std::string& playerFields = R"("vomitingDelay": 1, "turnDelay": 0.5)")
        : dir(std::filesystem::temp_directory_path() /
              ("gulpo-flow-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "levels");
        Engine::Resources::Reset();
        Tessel::Core::ScriptableManager::RegisterAssetClasses();
        Gulpo::RegisterGameAssetClasses();
        Tessel::Core::ScriptableManager::initializer().Rearm();
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Write("levels/level.json",
              R"({"class": "Level", "foodSpawnSettings": [)" + levelSpawns + "]}");
        Write("game.json", R"({"class": "GameSettings", "conveyorLength": 10,
            "convoyorMultiplier": 1, "foodMoveToStomachSpeed": 8, "foodPushForce": 5,
            "foodPushDelay": 0.5, "foodPushWithParticle": false, "pushFoodWhileVomiting": true,
            "pusherAnimationTime": 0.15, "foodSpeed": [1], "levels": ["levels/level.json"], )" +
                               weigherFields + "}");
        Write("player.json",
              R"({"class": "PlayerSetting", "maxHeadScale": 1.5, )" + playerFields + "}");
        Engine::Resources::LoadFolder(dir);
        Tessel::Core::TweenManager::InitializeTweenLibrary();
    }
    ~SettingsFolder() {
        Engine::Resources::Reset();
        std::filesystem::remove_all(dir);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

private:
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(dir / name) << json;
    }
    std::filesystem::path dir;
};

}  // namespace FlowTest
