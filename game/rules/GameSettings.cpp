#include "game/rules/GameSettings.h"

#include <algorithm>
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

void RequireAtLeast(const Engine::AssetReader& reader, const char* field, float value,
                    float minimum, const std::string& expected) {
    if (value < minimum) {
        reader.Fail(field, expected);
    }
}

}  // namespace

// Data the game divides by or loops on is checked here, when the assets load, so that a level
// with a bad value never starts.
void Level::FoodSpawnSettings::Read(Engine::AssetReader& reader) {
    reader.Read("delay", delay);
    reader.Read("foodIndex", foodIndex);
    RequireAtLeast(reader, "delay", delay, 0.0f, "a delay of 0 seconds or more");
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
    reader.Read("fromMultiplier", fromMultiplier);
    reader.Read("text", text);
    RequireAtLeast(reader, "fromMultiplier", static_cast<float>(fromMultiplier), 1.0f,
                   "a multiplier of 1 or more");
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
    reader.Read("conveyorLength", conveyorLength);
    reader.Read("convoyorMultiplier", convoyorMultiplier);
    reader.Read("foodMoveToStomachSpeed", foodMoveToStomachSpeed);
    reader.Read("foodPushForce", foodPushForce);
    reader.Read("foodPushDelay", foodPushDelay);
    reader.Read("foodPushWithParticle", foodPushWithParticle);
    reader.Read("pushFoodWhileVomiting", pushFoodWhileVomiting);
    reader.Read("pusherAnimationTime", pusherAnimationTime);
    reader.Read("weigherAnimationDelay", weigherAnimationDelay);
    reader.Read("weigherAnimationTime", weigherAnimationTime);
    reader.Read("weigherAnimationDependsOnFatty", weigherAnimationDependsOnFatty);
    reader.ReadOptional("junkFoodPrefabStartIndex", junkFoodPrefabStartIndex);
    reader.ReadOptional("junkFoodFinalResultImpact", junkFoodFinalResultImpact);
    reader.ReadOptional("junkToLose", junkToLose);
    reader.ReadOptional("successCaptions", successCaptions);
    reader.Read("foodSpeed", foodSpeed);
    reader.Read("levels", levels);

    if (conveyorLength <= 0.0f) {
        reader.Fail("conveyorLength", "a length above 0");
    }
    // A pushed item that never reaches the stomach would never be counted: the level could
    // never end.
    if (foodMoveToStomachSpeed <= 0.0f) {
        reader.Fail("foodMoveToStomachSpeed", "a speed above 0");
    }
    RequireAtLeast(reader, "foodPushDelay", foodPushDelay, 0.0f, "a delay of 0 seconds or more");
    RequireAtLeast(reader, "pusherAnimationTime", pusherAnimationTime, 0.0f,
                   "a time of 0 seconds or more");
    RequireAtLeast(reader, "weigherAnimationDelay", weigherAnimationDelay, 0.0f,
                   "a delay of 0 seconds or more");
    RequireAtLeast(reader, "weigherAnimationTime", weigherAnimationTime, 0.0f,
                   "a time of 0 seconds or more");
    if (junkFoodFinalResultImpact < 0.0f || junkFoodFinalResultImpact > 1.0f) {
        reader.Fail("junkFoodFinalResultImpact", "a number from 0 to 1");
    }
    RequireAtLeast(reader, "junkToLose", static_cast<float>(junkToLose), 0.0f,
                   "0 (never lose) or a number of junk items");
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
    // Food on a belt that stands still never passes: the level could never end.
    if (std::any_of(foodSpeed.begin(), foodSpeed.end(), [](float s) { return s <= 0.0f; })) {
        reader.Fail("foodSpeed", "speeds above 0");
    }
    if (levels.empty()) {
        reader.Fail("levels", "at least one level");
    }
}

void PlayerSetting::Read(Engine::AssetReader& reader) {
    AutoLoadableScriptable::Read(reader);
    reader.Read("maxHeadScale", maxHeadScale);
    reader.Read("vomitingDelay", vomitingDelay);
    reader.Read("turnDelay", turnDelay);
    if (maxHeadScale == 1.0f) {
        reader.Fail("maxHeadScale", "a factor other than 1");
    }
    // The fat lost while vomiting takes vomitingDelay - 0.7 seconds.
    RequireAtLeast(reader, "vomitingDelay", vomitingDelay, 0.7f, "0.7 seconds or more");
    RequireAtLeast(reader, "turnDelay", turnDelay, 0.0f, "a delay of 0 seconds or more");
}

void RegisterGameAssetClasses() {
    using Engine::Resources;
    using Tessel::Core::AutoLoadableScriptable;
    Resources::RegisterClass<Level>("Level");
    Resources::RegisterClass<GameSettings, AutoLoadableScriptable>("GameSettings");
    Resources::RegisterClass<PlayerSetting, AutoLoadableScriptable>("PlayerSetting");
}

}  // namespace Gulpo
