#include "game/rules/GameSettings.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/core/Resources.h"
#include "game/rules/LevelsManager.h"

namespace Gulpo {

namespace {

std::string IdList() {
    std::string list;
    for (int id : kFoodTypeIds) {
        list += (list.empty() ? "" : ", ") + std::to_string(id);
    }
    return list;
}

}  // namespace

// Every number has its range here, beside the field it reads; assets/schema/ holds the same
// ranges for editors. Data the game divides by or loops on is refused when the assets load, so
// that a level with a bad value never starts.
void Level::FoodSpawnSettings::Read(Engine::AssetReader& reader) {
    // An hour at most: a gap past that is a level nobody waits out.
    reader.Read("delay", delay, {0.0f, 3600.0f});
    reader.Read("foodIndex", foodIndex);
    if (std::find(std::begin(kFoodTypeIds), std::end(kFoodTypeIds), foodIndex) ==
        std::end(kFoodTypeIds)) {
        reader.Fail("foodIndex", "one of " + IdList());
    }
}

void Level::Read(Engine::AssetReader& reader) {
    Asset::Read(reader);
    reader.Read("foodSpawnSettings", foodSpawnSettings);
    if (foodSpawnSettings.empty()) {
        reader.Fail("foodSpawnSettings", "at least one food item");
    }
}

void SuccessCaption::Read(Engine::AssetReader& reader) {
    // The weigher's multipliers run from 1 to 10.
    reader.Read("fromMultiplier", fromMultiplier, {1, 10});
    reader.Read("text", text);
    if (text.empty()) {
        reader.Fail("text", "a caption");
    }
}

std::vector<SuccessCaption> DefaultSuccessCaptions() {
    return {{1, "STILL HUNGRY!"}, {4, "GOOD MEAL!"}, {8, "WELL FED!"}};
}

float GameSettings::GetFoodSpeed() const {
    int index = std::min(LevelsManager::GetLevel() - 1, static_cast<int>(foodSpeed.size()) - 1);
    return foodSpeed[static_cast<std::size_t>(index)];
}

const std::string& GameSettings::GetSuccessCaption(int multiplier) const {
    auto band = std::find_if(successCaptions.rbegin(), successCaptions.rend(),
                             [multiplier](const SuccessCaption& caption) {
                                 return caption.fromMultiplier <= multiplier;
                             });
    return band == successCaptions.rend() ? successCaptions.front().text : band->text;
}

void GameSettings::Read(Engine::AssetReader& reader) {
    AutoLoadableScriptable::Read(reader);
    reader.Read("conveyorLength", conveyorLength, {0.1f, 100.0f});
    reader.Read("convoyorMultiplier", convoyorMultiplier, {0.0f, 10.0f});
    // A pushed item that never reaches the stomach would never be counted.
    reader.Read("foodMoveToStomachSpeed", foodMoveToStomachSpeed, {0.1f, 100.0f});
    reader.Read("foodPushForce", foodPushForce, {0.0f, 1000.0f});
    reader.Read("foodPushDelay", foodPushDelay, {0.0f, 10.0f});
    reader.Read("foodPushWithParticle", foodPushWithParticle);
    reader.Read("pushFoodWhileVomiting", pushFoodWhileVomiting);
    reader.Read("pusherAnimationTime", pusherAnimationTime, {0.0f, 2.0f});
    reader.Read("weigherAnimationDelay", weigherAnimationDelay, {0.0f, 10.0f});
    reader.Read("weigherAnimationTime", weigherAnimationTime, {0.0f, 10.0f});
    reader.Read("weigherAnimationDependsOnFatty", weigherAnimationDependsOnFatty);
    // Id 0 stays healthy, so a level always has a healthy kind to count; past the last id
    // every kind counts as healthy.
    reader.ReadOptional("junkFoodPrefabStartIndex", junkFoodPrefabStartIndex,
                        {1, kFoodTypeIds[std::size(kFoodTypeIds) - 1] + 1});
    reader.ReadOptional("junkFoodFinalResultImpact", junkFoodFinalResultImpact, {0.0f, 1.0f});
    // 0 never loses a level.
    reader.ReadOptional("junkToLose", junkToLose, {0, 100});
    reader.ReadOptional("successCaptions", successCaptions);
    // Food on a belt that stands still never passes: the level could never end.
    reader.Read("foodSpeed", foodSpeed, {0.1f, 50.0f});
    reader.Read("levels", levels);

    // Every multiplier from 1 up finds its band.
    if (successCaptions.empty() || successCaptions.front().fromMultiplier != 1) {
        reader.Fail("successCaptions", "a list whose first band starts at multiplier 1");
    }
    if (std::adjacent_find(successCaptions.begin(), successCaptions.end(),
                           [](const SuccessCaption& a, const SuccessCaption& b) {
                               return a.fromMultiplier >= b.fromMultiplier;
                           }) != successCaptions.end()) {
        reader.Fail("successCaptions", "bands in rising order of fromMultiplier");
    }
    if (foodSpeed.empty()) {
        reader.Fail("foodSpeed", "at least one speed");
    }
    if (levels.empty()) {
        reader.Fail("levels", "at least one level");
    }
}

void PlayerSetting::Read(Engine::AssetReader& reader) {
    AutoLoadableScriptable::Read(reader);
    // The head grows from 1 to maxHeadScale; the character reads its head value back through
    // maxHeadScale - 1, so 1 itself is out.
    reader.Read("maxHeadScale", maxHeadScale, {1.05f, 3.0f});
    // The fat lost while vomiting takes vomitingDelay - 0.7 seconds.
    reader.Read("vomitingDelay", vomitingDelay, {0.7f, 10.0f});
    reader.Read("turnDelay", turnDelay, {0.0f, 10.0f});
}

void RegisterGameAssetClasses() {
    using Engine::Resources;
    using Tessel::Core::AutoLoadableScriptable;
    Resources::RegisterClass<Level>("Level");
    Resources::RegisterClass<GameSettings, AutoLoadableScriptable>("GameSettings");
    Resources::RegisterClass<PlayerSetting, AutoLoadableScriptable>("PlayerSetting");
}

}  // namespace Gulpo
