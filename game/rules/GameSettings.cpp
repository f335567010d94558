/*
 * Reads the game's tuning assets, refuses data the game cannot run on, and answers questions that
 * depend on the level, the relaxed mode or the multiplier. Each Read fills the fields by their
 * schema names and reports a broken rule through reader.Fail. The getters lean on those checks:
 * they index foodSpeed and take the front of successCaptions without testing for an empty list.
 */
#include "game/rules/GameSettings.h"

#include <algorithm>
#include <string>

#include "assets/schema/PlayerSetting.schema.h"
#include "engine/core/Resources.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/LooksSettings.h"
#include "game/rules/RelaxedMode.h"

namespace Gulpo {

// The names, ranges and food ids are the schemas' (assets/schema/GameSettings.schema.json,
// Level.schema.json and PlayerSetting.schema.json); what a schema cannot say, or says only for
// editors, is checked here. Data the game divides by or loops on is refused when the assets
// load, so that a level with a bad value never starts.
void Level::FoodSpawnSettings::Read(Engine::AssetReader& reader) {
    namespace field = Schema::FoodSpawnSettings;
    reader.Read(field::delay, delay);
    reader.Read(field::foodIndex, foodIndex);
}

void Level::Read(Engine::AssetReader& reader) {
    Asset::Read(reader);
    reader.Read(Schema::Level::foodSpawnSettings, foodSpawnSettings);
    // FoodManager tests for a finished level only when it counts an item, so a level without items
    // could never be won.
    if (foodSpawnSettings.empty()) {
        reader.Fail(Schema::Level::foodSpawnSettings.name, "at least one food item");
    }
}

void SuccessCaption::Read(Engine::AssetReader& reader) {
    namespace field = Schema::SuccessCaption;
    reader.Read(field::fromMultiplier, fromMultiplier);
    reader.Read(field::text, text);
    if (text.empty()) {
        reader.Fail(field::text.name, "a caption");
    }
}

// Keeps both rules that GameSettings::Read checks, a first band at 1 and rising starts.
// Multipliers 1 to 3 get the first caption, 4 to 7 the second, 8 and up the third.
std::vector<SuccessCaption> DefaultSuccessCaptions() {
    return {{1, "STILL HUNGRY!"}, {4, "GOOD MEAL!"}, {8, "WELL FED!"}};
}

float GameSettings::GetFoodSpeed() const {
    // Levels beyond the list keep its last speed: with 5 speeds, level 3 reads index 2 and level 9
    // reads index 4. An empty list would give index -1.
    int index = std::min(LevelsManager::GetLevel() - 1, static_cast<int>(foodSpeed.size()) - 1);
    const float speed = foodSpeed[static_cast<std::size_t>(index)];
    return RelaxedMode::IsRelaxed() ? speed * relaxedSpeedFactor : speed;
}

// Outside relaxed mode the factor is 1, so a caller can multiply by it without asking for the
// mode.
float GameSettings::GetPushWindowFactor() const {
    return RelaxedMode::IsRelaxed() ? relaxedWindowFactor : 1.0f;
}

float GameSettings::GetSpawnDelayFactor() const {
    // The inverse of the speed factor keeps speed times delay, the gap between items, unchanged:
    // at factor 0.5 a delay of 2 becomes 4. The factor must not be 0.
    return RelaxedMode::IsRelaxed() ? 1.0f / relaxedSpeedFactor : 1.0f;
}

const std::string& GameSettings::GetSuccessCaption(int multiplier) const {
    // Searching from the back finds the highest band that starts at or below the multiplier, which
    // needs the rising order. With starts 1, 4 and 8, multiplier 5 skips 8 and stops at 4. A
    // multiplier below 1 matches no band and gets the first caption.
    auto band = std::find_if(successCaptions.rbegin(), successCaptions.rend(),
                             [multiplier](const SuccessCaption& caption) {
                                 return caption.fromMultiplier <= multiplier;
                             });
    return band == successCaptions.rend() ? successCaptions.front().text : band->text;
}

void GameSettings::Read(Engine::AssetReader& reader) {
    namespace field = Schema::GameSettings;
    AutoLoadableScriptable::Read(reader);
    reader.Read(field::conveyorLength, conveyorLength);
    reader.Read(field::convoyorMultiplier, convoyorMultiplier);
    reader.Read(field::foodMoveToStomachSpeed, foodMoveToStomachSpeed);
    reader.Read(field::foodPushForce, foodPushForce);
    reader.Read(field::foodPushDelay, foodPushDelay);
    reader.Read(field::foodPushWithParticle, foodPushWithParticle);
    reader.Read(field::pushFoodWhileVomiting, pushFoodWhileVomiting);
    reader.Read(field::pusherAnimationTime, pusherAnimationTime);
    reader.Read(field::weigherAnimationDelay, weigherAnimationDelay);
    reader.Read(field::weigherAnimationTime, weigherAnimationTime);
    reader.Read(field::weigherAnimationDependsOnFatty, weigherAnimationDependsOnFatty);
    // FoodManager splits the spawn list at this id to work out the fat steps, but sorts an eaten
    // item by its own isHealhty flag, so the two have to agree.
    reader.Read(field::junkFoodPrefabStartIndex, junkFoodPrefabStartIndex);
    reader.Read(field::junkFoodFinalResultImpact, junkFoodFinalResultImpact);
    // FoodManager applies the limit only when it is above 0.
    reader.Read(field::junkToLose, junkToLose);
    reader.Read(field::relaxedSpeedFactor, relaxedSpeedFactor);
    reader.Read(field::relaxedWindowFactor, relaxedWindowFactor);
    reader.Read(field::successCaptions, successCaptions);
    reader.Read(field::foodSpeed, foodSpeed);
    reader.Read(field::levels, levels);

    // Every multiplier from 1 up finds its band.
    if (successCaptions.empty() || successCaptions.front().fromMultiplier != 1) {
        reader.Fail(field::successCaptions.name, "a list whose first band starts at multiplier 1");
    }
    // Finds the first neighbours out of order; reaching the end means there are none. Equal starts
    // are refused too: in 1, 4, 4 the search from the back would never reach the first 4.
    if (std::adjacent_find(successCaptions.begin(), successCaptions.end(),
                           [](const SuccessCaption& a, const SuccessCaption& b) {
                               return a.fromMultiplier >= b.fromMultiplier;
                           }) != successCaptions.end()) {
        reader.Fail(field::successCaptions.name, "bands in rising order of fromMultiplier");
    }
    if (foodSpeed.empty()) {
        reader.Fail(field::foodSpeed.name, "at least one speed");
    }
    if (levels.empty()) {
        reader.Fail(field::levels.name, "at least one level");
    }
}

void PlayerSetting::Read(Engine::AssetReader& reader) {
    namespace field = Schema::PlayerSetting;
    AutoLoadableScriptable::Read(reader);
    reader.Read(field::maxHeadScale, maxHeadScale);
    reader.Read(field::vomitingDelay, vomitingDelay);
    reader.Read(field::turnDelay, turnDelay);
}

void RegisterGameAssetClasses() {
    using Engine::Resources;
    using Tessel::Core::AutoLoadableScriptable;
    Resources::RegisterClass<Level>("Level");
    Resources::RegisterClass<GameSettings, AutoLoadableScriptable>("GameSettings");
    Resources::RegisterClass<PlayerSetting, AutoLoadableScriptable>("PlayerSetting");
    Resources::RegisterClass<LooksSettings, AutoLoadableScriptable>("LooksSettings");
}

}  // namespace Gulpo
