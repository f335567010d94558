#include "game/rules/FoodManager.h"

#include <typeinfo>

#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/Conveyor.h"
#include "game/rules/Food.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"

namespace Gulpo {

using Tessel::Events;

FoodManager::FoodManager()
    : foodTypes{{0, typeid(Food000)},   {1, typeid(Food001)},   {10, typeid(Food010)},
                {11, typeid(Food011)},  {12, typeid(Food012)},  {13, typeid(Food013)},
                {20, typeid(Food020)},  {21, typeid(Food021)},  {22, typeid(Food022)},
                {30, typeid(Food030)},  {31, typeid(Food031)},  {32, typeid(Food032)},
                {100, typeid(Food100)}, {101, typeid(Food101)}, {102, typeid(Food102)},
                {103, typeid(Food103)}} {}

// The progress bar reads this every frame, also before the first level reset has counted the
// level's items: until then it reads 0, not 0 / 0.
float FoodManager::GetPassedFoodProgress() {
    if (allFoodCount == 0) {
        return 0.0f;
    }
    return static_cast<float>(eatenHealhtyFoodCount + eatenJunkFoodCount + passedFoodCount) /
           static_cast<float>(allFoodCount);
}

void FoodManager::Awake() {
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    subscriptions.Add(Events::AfterGenerationReset, {this, &FoodManager::OnAfterGenerationReset});
    subscriptions.Add(Events::GameStarted, {this, &FoodManager::OnGameStarted});
    subscriptions.Add(Events::GameLosed, {this, &FoodManager::OnGameLosed});
    subscriptions.Add(Events::PlayerEatFood, {this, &FoodManager::OnPlayerEatFood});
    subscriptions.Add(Events::FoodPushedWhileVomiting,
                      {this, &FoodManager::OnFoodPushedWhileVomiting});
    subscriptions.Add(Events::FoodPassedLastTrigger, {this, &FoodManager::OnFoodPassedLastTrigger});
}

// Killing the sequences first cancels a spawn still pending from the level before.
void FoodManager::OnAfterGenerationReset() {
    KillSequences(false);
    spawnSettingsIndex = 0;
    level = settings->levels[static_cast<std::size_t>(LevelsManager::GetLevelIndex())];
    allFoodCount = static_cast<int>(level->foodSpawnSettings.size());
    eatenHealhtyFoodCount = 0;
    eatenJunkFoodCount = 0;
    passedFoodCount = 0;
    CalculateIncreaseDecreaseFatStepOnLevel();
}

// The steps follow the ids of the spawn list: all healthy steps of a level add up to 100, all
// junk steps to junkFoodFinalResultImpact x 100. A level without items of one sort gets an
// infinite step for it, which is never applied since no such item comes.
void FoodManager::CalculateIncreaseDecreaseFatStepOnLevel() {
    healthFoodCountOnLevel = 0;
    junkFoodCountOnLevel = 0;
    for (const Level::FoodSpawnSettings& entry : level->foodSpawnSettings) {
        if (entry.foodIndex < settings->junkFoodPrefabStartIndex) {
            ++healthFoodCountOnLevel;
        } else {
            ++junkFoodCountOnLevel;
        }
    }
    healthFoodIncreaseFatStep = 100.0f / static_cast<float>(healthFoodCountOnLevel);
    junkFoodDecreaseFatStep =
        settings->junkFoodFinalResultImpact * (100.0f / static_cast<float>(junkFoodCountOnLevel));
}

void FoodManager::OnGameStarted() {
    SpawnNextFood();
}

// A lost level spawns nothing more; what is already on the belt rides on.
void FoodManager::OnGameLosed() {
    KillSequences(false);
}

// Each delay counts from the previous spawn; only a level reset stops the chain. Nothing is
// spawned for a level that has no entry left (or none picked yet). A slowed belt stretches the
// delays by as much, or it would close up the gaps the level was designed with.
void FoodManager::SpawnNextFood() {
    if (spawnSettingsIndex >= allFoodCount) {
        return;
    }
    const Level::FoodSpawnSettings& entry =
        level->foodSpawnSettings[static_cast<std::size_t>(spawnSettingsIndex)];
    Sequence({
        Delay(entry.delay * settings->GetSpawnDelayFactor()),
        OnFinish([this] {
            SpawnFood(
                level->foodSpawnSettings[static_cast<std::size_t>(spawnSettingsIndex)].foodIndex);
            ++spawnSettingsIndex;
            if (spawnSettingsIndex < allFoodCount) {
                SpawnNextFood();
            }
        }),
    });
}

void FoodManager::SpawnFood(int foodTypeIndex) {
    Tessel::Core::PoolsManager::RetrieveElement(foodTypes.at(foodTypeIndex),
                                                &FoodManager::PutOnConveyor);
}

// Runs before the pool activates the item, so it is on the belt's start when it shows.
void FoodManager::PutOnConveyor(Tessel::Core::PoolableElement* element) {
    static_cast<Food*>(element)->PutOnConveyor(Conveyor::GetConveyor());
}

void FoodManager::OnPlayerEatFood(Food* food) {
    if (food->isHealhty) {
        ++eatenHealhtyFoodCount;
    } else {
        ++eatenJunkFoodCount;
        CheckTooMuchJunkEaten();
    }
    CheckAllFoodPassed();
}

// Raised before the count can complete the level, so a last bite of junk that reaches the
// limit loses it rather than wins it.
void FoodManager::CheckTooMuchJunkEaten() {
    if (settings->junkToLose > 0 && eatenJunkFoodCount == settings->junkToLose) {
        Events::TooMuchJunkEaten.Call();
    }
}

void FoodManager::OnFoodPushedWhileVomiting(Food* /*food*/) {
    ++passedFoodCount;
    CheckAllFoodPassed();
}

void FoodManager::OnFoodPassedLastTrigger(Food* /*food*/) {
    ++passedFoodCount;
    CheckAllFoodPassed();
}

void FoodManager::CheckAllFoodPassed() {
    if (eatenHealhtyFoodCount + eatenJunkFoodCount + passedFoodCount == allFoodCount) {
        Events::AllFoodPassed.Call();
    }
}

}  // namespace Gulpo
