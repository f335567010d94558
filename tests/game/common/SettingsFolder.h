#pragma once

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/GameSettings.h"
#include "tests/engine/platform/TempDir.h"

namespace GameTests {

// Game settings written to a fresh temp folder and loaded into the registry, with the game's
// asset classes registered afresh: a level for each list of spawns (the members of its
// foodSpawnSettings), the belt and pusher the test scenes are built for, the weigher's fields and
// the player's as given.
class SettingsFolder {
public:
    static constexpr const char* kWeigherFields =
        R"("weigherAnimationDelay": 0.5, "weigherAnimationTime": 2,
           "weigherAnimationDependsOnFatty": true)";
    static constexpr const char* kPlayerFields = R"("vomitingDelay": 1, "turnDelay": 0.5)";

    explicit SettingsFolder(const std::vector<std::string>& levelSpawns,
                            const std::string& weigherFields = kWeigherFields,
                            const std::string& playerFields = kPlayerFields) {
        Engine::Resources::Reset();
        Tessel::Core::ScriptableManager::RegisterAssetClasses();
        Gulpo::RegisterGameAssetClasses();
        Tessel::Core::ScriptableManager::initializer().Rearm();
        std::string list;
        for (std::size_t i = 0; i < levelSpawns.size(); ++i) {
            const std::string name = "levels/level" + std::to_string(i) + ".json";
            dir.Write(name, R"({"class": "Level", "foodSpawnSettings": [)" + levelSpawns[i] + "]}");
            list += (i ? ", \"" : "\"") + name + "\"";
        }
        dir.Write("game.json", R"({"class": "GameSettings", "conveyorLength": 10,
            "convoyorMultiplier": 1, "foodMoveToStomachSpeed": 8, "foodPushForce": 5,
            "foodPushDelay": 0.5, "foodPushWithParticle": false, "pushFoodWhileVomiting": true,
            "pusherAnimationTime": 0.15, "foodSpeed": [1], "levels": [)" +
                                   list + "], " + weigherFields + "}");
        dir.Write("player.json",
                  R"({"class": "PlayerSetting", "maxHeadScale": 1.5, )" + playerFields + "}");
        Engine::Resources::LoadFolder(dir.path());
    }
    ~SettingsFolder() { Engine::Resources::Reset(); }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

private:
    TempDir dir;
};

}  // namespace GameTests
