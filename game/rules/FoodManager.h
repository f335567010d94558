#pragma once

#include <map>
#include <typeindex>

#include "framework/core/Base.h"

namespace Tessel::Core {
class PoolableElement;
}

namespace Gulpo {

class Food;
class GameSettings;
class Level;

// Runs the food of one level: picks the level at every reset, spawns its items on the level's
// schedule once the game starts, counts each item once (eaten healthy, eaten junk or passed)
// and raises AllFoodPassed when all of them are counted, TooMuchJunkEaten when the junk eaten
// reaches the level's limit.
//
// The tallies are class-wide: they stay readable after the level ends (the success screen reads
// them) until the next reset clears them.
class FoodManager : public Tessel::Core::Base {
public:
    FoodManager();

    static int GetEatenHealhtyFoodCount() { return eatenHealhtyFoodCount; }
    static int GetEatenJunkFoodCount() { return eatenJunkFoodCount; }
    static int GetPassedFoodCount() { return passedFoodCount; }
    static int GetAllFoodCount() { return allFoodCount; }
    static int GetHealthFoodCountOnLevel() { return healthFoodCountOnLevel; }
    static int GetJunkFoodCountOnLevel() { return junkFoodCountOnLevel; }
    static float GetHealthFoodIncreaseFatStep() { return healthFoodIncreaseFatStep; }
    static float GetJunkFoodDecreaseFatStep() { return junkFoodDecreaseFatStep; }
    // Share of the level's items counted so far: 0 at the start, 1 when all are counted.
    static float GetPassedFoodProgress();

protected:
    void Awake() override;

private:
    void OnAfterGenerationReset();
    void OnGameStarted();
    void OnGameLosed();
    void OnPlayerEatFood(Food* food);
    void OnFoodPushedWhileVomiting(Food* food);
    void OnFoodPassedLastTrigger(Food* food);

    void CalculateIncreaseDecreaseFatStepOnLevel();
    void CheckAllFoodPassed();
    void CheckTooMuchJunkEaten();
    void SpawnNextFood();
    void SpawnFood(int foodTypeIndex);
    static void PutOnConveyor(Tessel::Core::PoolableElement* element);

    int spawnSettingsIndex = 0;
    const Level* level = nullptr;
    const GameSettings* settings = nullptr;
    std::map<int, std::type_index> foodTypes;

    static inline int eatenHealhtyFoodCount = 0;
    static inline int eatenJunkFoodCount = 0;
    static inline int passedFoodCount = 0;
    static inline int allFoodCount = 0;
    static inline int healthFoodCountOnLevel = 0;
    static inline int junkFoodCountOnLevel = 0;
    static inline float healthFoodIncreaseFatStep = 0.0f;
    static inline float junkFoodDecreaseFatStep = 0.0f;
};

}  // namespace Gulpo
