#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/AnalyticsManagerKestrel.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Conveyor.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;
using Tessel::Events;

namespace {

int HealthyCount(const Level& level, int junkStart) {
    return static_cast<int>(std::count_if(
        level.foodSpawnSettings.begin(), level.foodSpawnSettings.end(),
        [junkStart](const Level::FoodSpawnSettings& s) { return s.foodIndex < junkStart; }));
}

}  // namespace

TEST(AssetsTest, the_shipped_assets_load_with_a_gentle_first_level) {
    SceneTests::RegisterAllAssetClasses();
    Gulpo::RegisterAllAssetClasses();
    Tessel::Core::ScriptableManager::initializer().Rearm();
    Engine::Resources::LoadFolder(SceneTests::SourceDir() / "assets");

    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    const auto* player = Tessel::Core::ScriptableManager::GetSettingsAsset<PlayerSetting>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_GE(settings->levels.size(), 5u);
    // Analytics tells the player's loop through the list by this count.
    EXPECT_EQ(settings->levels.size(),
              static_cast<std::size_t>(AnalyticsManagerKestrel::LevelCount));
    EXPECT_GE(settings->foodSpeed.size(), settings->levels.size())
        << "every level of the first loop gets a belt speed of its own";
    EXPECT_EQ(Engine::Resources::LoadAll<Level>("levels").size(), settings->levels.size());
    EXPECT_TRUE(std::is_sorted(settings->foodSpeed.begin(), settings->foodSpeed.end()))
        << "the belt never slows down from one level to the next";
    const Level& first = *settings->levels.front();
    EXPECT_GE(first.foodSpawnSettings.size(), 6u);
    EXPECT_LE(first.foodSpawnSettings.size(), 10u);
    EXPECT_EQ(settings->foodSpeed.front(),
              *std::min_element(settings->foodSpeed.begin(), settings->foodSpeed.end()));
    // The character must be able to finish vomiting and its turn before the weigher speaks.
    EXPECT_GT(player->vomitingDelay, 0.7f);
    EXPECT_GT(player->maxHeadScale, 1.0f);
    // The shipped game has stakes, though settings without the field never lose.
    EXPECT_EQ(settings->junkToLose, 3);
}

// A level is won as its last item is counted, so each one ends on a healthy item: junk riding
// past after the last bite would only keep the player waiting for the result.
TEST(AssetsTest, every_shipped_level_ends_on_a_healthy_item) {
    SceneTests::RegisterAllAssetClasses();
    Gulpo::RegisterAllAssetClasses();
    Tessel::Core::ScriptableManager::initializer().Rearm();
    Engine::Resources::LoadFolder(SceneTests::SourceDir() / "assets");
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    ASSERT_NE(settings, nullptr);
    for (const auto& level : settings->levels) {
        ASSERT_FALSE(level->foodSpawnSettings.empty()) << level->path();
        EXPECT_LT(level->foodSpawnSettings.back().foodIndex, settings->junkFoodPrefabStartIndex)
            << level->path();
    }
}

// Checked against the belt of the scene: each level's healthy steps add up to exactly 100, and
// no two items ever overlap on the belt. Items may share the push window (a burst that one
// stroke takes whole, junk just ahead of healthy food); that a careful player can still eat
// every healthy item and no junk is the next test's to show.
TEST_F(GameTest, every_level_keeps_its_items_apart_and_its_coefficient_exact) {
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    // A little over a food item's width (its collider is 0.36 across).
    constexpr float kFoodWidth = 0.4f;

    for (std::size_t index = 0; index < settings->levels.size(); ++index) {
        const Level& level = *settings->levels[index];
        const int healthy = HealthyCount(level, settings->junkFoodPrefabStartIndex);
        ASSERT_GT(healthy, 0) << level.path();
        EXPECT_EQ(100 % healthy, 0) << level.path() << " has " << healthy << " healthy items";
        Engine::Prefs::SetInt("level", static_cast<int>(index));
        const float speed = settings->GetFoodSpeed();
        for (std::size_t i = 1; i < level.foodSpawnSettings.size(); ++i) {
            EXPECT_GE(level.foodSpawnSettings[i].delay * speed, kFoodWidth)
                << level.path() << " item " << i;
        }
    }
}

// The first level starts at once: its first item is in the push window within 2 s of the tap
// that starts it, so the first thing a new player learns is when to tap.
TEST_F(GameTest, the_first_item_of_the_first_level_reaches_the_push_window_within_2_s) {
    const double open = Conveyor::GetConveyor()->spline->triggers()[1].percent;
    ASSERT_EQ(LevelsManager::GetLevel(), 1);
    Tap();  // starts the level
    const float started = Engine::Time::time();
    std::vector<Food*> foods;
    float reached = -1.0f;
    for (int frame = 0; reached < 0.0f && frame < 5 * 60; ++frame) {
        Step();
        foods.clear();
        for (Engine::GameObject* root : world.roots()) {
            root->GetComponentsInChildren(foods);
        }
        for (const Food* food : foods) {
            const auto* follower = food->GetComponent<Engine::SplineFollower>();
            if (follower->follow && follower->percent() >= open) {
                reached = Engine::Time::time() - started;
            }
        }
    }
    ASSERT_GE(reached, 0.0f) << "no item reached the push window in 5 s";
    EXPECT_LE(reached, 2.0f);
}

// The whole first loop, in list order at each level number's speed, played by a player who
// pushes every healthy item and never junk: each level has to end on the top multiplier. One
// player plays them all, as in a real run, where the pools hand the same items to every level.
TEST_F(GameTest, a_careful_player_wins_every_level_on_the_top_multiplier) {
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    constexpr float kLevelTimeLimit = 120.0f;
    Gulpo::ScriptedPlayer player(kFrame);
    for (std::size_t index = 0; index < settings->levels.size(); ++index) {
        const std::string path = settings->levels[index]->path();
        ASSERT_EQ(LevelsManager::GetLevelIndex(), static_cast<int>(index));
        SceneTests::Raised weighed(Events::FinishWeight);
        Tap();  // starts the level
        PlayUntil(player, kLevelTimeLimit, [&weighed] { return weighed.count > 0; });

        ASSERT_EQ(weighed.count, 1) << path << " never finished";
        EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), FoodManager::GetHealthFoodCountOnLevel())
            << path;
        EXPECT_EQ(FoodManager::GetEatenJunkFoodCount(), 0) << path;
        EXPECT_EQ(CoinsManager::GetCoinsMultiplierOnLevel(), 10) << path;
        // What the success screen's next button asks; the splash resets the level at full
        // cover and clears.
        Events::ResetAvailable.Call();
        Events::RequestReset.Call();
        RunWhileCovered();
    }
    EXPECT_EQ(LevelsManager::GetLevel(), static_cast<int>(settings->levels.size()) + 1);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error) + log.Count(Engine::Log::Level::Exception), 0);
}
