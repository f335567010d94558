#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "assets/schema/GameSettings.schema.h"
#include "assets/schema/Level.schema.h"
#include "engine/core/Asset.h"
#include "framework/core/ScriptableManager.h"

namespace Gulpo {

// The food of one level, in spawn order. Reached only through GameSettings::levels.
class Level : public Engine::Asset {
public:
    struct FoodSpawnSettings {
        FoodSpawnSettings() = default;
        FoodSpawnSettings(float delay_, int foodIndex_) : delay(delay_), foodIndex(foodIndex_) {}

        // Seconds after the previous item's spawn (the level's start for the first item).
        float delay = 0.0f;
        // One of the sixteen food type ids.
        int foodIndex = 0;

        void Read(Engine::AssetReader& reader);
    };

    std::vector<FoodSpawnSettings> foodSpawnSettings;

    void Read(Engine::AssetReader& reader) override;
};

// A caption of the success screen: shown for multipliers from `fromMultiplier` up to the next
// band's.
struct SuccessCaption {
    int fromMultiplier = 1;
    std::string text;

    void Read(Engine::AssetReader& reader);
};

// Low results are told as such: an X1 never reads as a feast.
std::vector<SuccessCaption> DefaultSuccessCaptions();

// The designers' tuning of the belt, the food, the pusher, the weigher and the level list.
// Every field's name and range is written in assets/schema/GameSettings.schema.json, which Read
// takes them from; a field added here is added there.
class GameSettings : public Tessel::Core::AutoLoadableScriptable {
public:
    // Conveyor
    float conveyorLength = 0.0f;
    float convoyorMultiplier = 0.0f;
    // Food Move To Stomach
    float foodMoveToStomachSpeed = 0.0f;
    // Food Push While Vomiting
    float foodPushForce = 0.0f;
    float foodPushDelay = 0.0f;
    bool foodPushWithParticle = false;
    bool pushFoodWhileVomiting = false;
    // Pusher
    float pusherAnimationTime = 0.0f;
    // Weigher Coefficient
    float weigherAnimationDelay = 0.0f;
    float weigherAnimationTime = 0.0f;
    bool weigherAnimationDependsOnFatty = false;
    // Project Settings
    int junkFoodPrefabStartIndex = 100;
    float junkFoodFinalResultImpact = 0.5f;
    // Stakes: the junk items eaten in one level that lose it; 0 never loses a level, and is what
    // settings written before the lose rule existed mean.
    int junkToLose = 0;
    // Relaxed: in relaxed mode the belt runs at this share of every level's foodSpeed (its spawn
    // gaps stretched to match), and the push window is this many times as wide as the scene
    // places it, about the same middle.
    float relaxedSpeedFactor = 0.4f;
    float relaxedWindowFactor = 1.0f;
    // Results: the success screen's caption by multiplier band.
    std::vector<SuccessCaption> successCaptions = DefaultSuccessCaptions();
    // Conveyor Speed: entry k - 1 for level number k
    std::vector<float> foodSpeed;
    // Levels, in play order
    std::vector<const Level*> levels;

    // The belt speed of the current level number (the last entry once the list runs out), slowed
    // by relaxedSpeedFactor in relaxed mode.
    float GetFoodSpeed() const;
    // How many times the scene's push window is widened: relaxedWindowFactor in relaxed mode,
    // else 1.
    float GetPushWindowFactor() const;
    // How many times longer the gaps between spawns are: 1 / relaxedSpeedFactor in relaxed mode,
    // so a slower belt keeps its items as far apart as the level places them, else 1.
    float GetSpawnDelayFactor() const;
    // The caption of the band `multiplier` falls in: the last band starting at or below it.
    const std::string& GetSuccessCaption(int multiplier) const;

    void Read(Engine::AssetReader& reader) override;
};

// The character's tuning.
class PlayerSetting : public Tessel::Core::AutoLoadableScriptable {
public:
    // Head Scale Settings
    float maxHeadScale = 1.5f;
    // Vomiting
    float vomitingDelay = 1.0f;
    // Turn
    float turnDelay = 0.5f;

    void Read(Engine::AssetReader& reader) override;
};

// The ids of the sixteen food kinds; twelve healthy below 100, four junk from 100 on. Written
// once, as the choices of a level's foodIndex in assets/schema/Level.schema.json.
inline constexpr const auto& kFoodTypeIds = Schema::FoodSpawnSettings::foodIndexChoices;
static_assert(std::size(kFoodTypeIds) == 16, "one id for each food template, Food000 to Food103");
// Past the last id every kind counts as healthy; the schema's range ends there.
static_assert(Schema::GameSettings::junkFoodPrefabStartIndex.range.max ==
                  kFoodTypeIds[std::size(kFoodTypeIds) - 1] + 1,
              "junkFoodPrefabStartIndex ends one past the last food id");

// Makes the game's asset classes known to the store, before the assets load.
void RegisterGameAssetClasses();

}  // namespace Gulpo
