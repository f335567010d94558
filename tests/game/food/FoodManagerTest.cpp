#include <gtest/gtest.h>

#include "tests/game/food/FoodScene.h"

using namespace FoodTest;

// The delays add up, so the items spawn at 1, 2 and 3 s. At speed 2 the last trigger, 8 units
// along, is reached 4 s later: at 5, 6 and 7 s.
TEST(FoodManagerTest, a_level_without_strokes_counts_every_item_passed_and_wins_on_the_last_one) {
    FoodScene scene({{{1.0f, 0}, {1.0f, 1}, {1.0f, 100}}});
    scene.Reset();
    EXPECT_EQ(FoodManager::GetAllFoodCount(), 3);
    scene.StartGame();

    scene.RunUntil(6.9);
    EXPECT_EQ(FoodManager::GetPassedFoodCount(), 2);
    EXPECT_EQ(scene.recorder->allFoodPassed, 0);
    // The last item needs 5 s for the 10 units and leaves the belt at 8 s, so by now a second
    // report of the win would have shown up too.
    scene.RunUntil(9.5);

    EXPECT_EQ(scene.recorder->allFoodPassed, 1);
    // The third spawn, 4 s later; each link of the chain may start a frame late.
    EXPECT_NEAR(scene.recorder->allFoodPassedAt, 7.0, 0.1);
    EXPECT_EQ(FoodManager::GetPassedFoodCount(), 3);
    EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), 0);
    EXPECT_EQ(FoodManager::GetEatenJunkFoodCount(), 0);
    EXPECT_FLOAT_EQ(FoodManager::GetPassedFoodProgress(), 1.0f);
    // Eyes let go of each item before it is counted, and the win comes with the last count.
    EXPECT_EQ(
        scene.recorder->journal,
        (std::vector<std::string>{"start Food000", "start Food001", "start Food100", "stop Food000",
                                  "passed Food000", "stop Food001", "passed Food001",
                                  "stop Food100", "passed Food100", "all"}));
    // Past the fourth trigger the items ride on to the end of the belt and go home.
    EXPECT_TRUE(scene.Out<Food000>().empty());
    EXPECT_TRUE(scene.Out<Food001>().empty());
    EXPECT_TRUE(scene.Out<Food100>().empty());
}

// The healthy step is 100 / healthy items and the junk step is the impact x 100 / junk items. The
// first case has 8 and 4 with the default impact of 0.5: 100 / 8 = 12.5 and 0.5 x 100 / 4 = 12.5.
TEST(FoodManagerTest, the_food_steps_follow_the_levels_ids_and_the_junk_impact) {
    struct Case {
        std::vector<int> ids;
        std::map<std::string, std::string> settings;
        int healthy;
        int junk;
        float healthStep;
        float junkStep;
    };
    const Case cases[] = {
        {{0, 0, 1, 10, 11, 12, 13, 20, 100, 101, 102, 103}, {}, 8, 4, 12.5f, 12.5f},
        {{0, 1, 10, 11, 12, 13, 20, 21, 22, 30, 100, 101, 102, 103, 100}, {}, 10, 5, 10.0f, 10.0f},
        {{0, 100, 101, 102, 103}, {{"junkFoodFinalResultImpact", "1"}}, 1, 4, 100.0f, 25.0f},
        {{0, 100}, {{"junkFoodFinalResultImpact", "0"}}, 1, 1, 100.0f, 0.0f},
        // The split point is the designers' to move: ids from 20 on count as junk here.
        {{0, 1, 10, 20, 32, 100},
         {{"junkFoodPrefabStartIndex", "20"}},
         3,
         3,
         100.0f / 3.0f,
         0.5f * (100.0f / 3.0f)},
    };
    for (const Case& c : cases) {
        SceneConfig config;
        for (int id : c.ids) {
            // The delay plays no part here, as the level is reset but never started.
            config.spawns.emplace_back(1.0f, id);
        }
        config.settings = c.settings;
        FoodScene scene(config);
        scene.Reset();
        SCOPED_TRACE(testing::Message() << c.ids.size() << " items, " << c.healthy << " healthy");
        EXPECT_EQ(FoodManager::GetAllFoodCount(), static_cast<int>(c.ids.size()));
        EXPECT_EQ(FoodManager::GetHealthFoodCountOnLevel(), c.healthy);
        EXPECT_EQ(FoodManager::GetJunkFoodCountOnLevel(), c.junk);
        EXPECT_FLOAT_EQ(FoodManager::GetHealthFoodIncreaseFatStep(), c.healthStep);
        EXPECT_FLOAT_EQ(FoodManager::GetJunkFoodDecreaseFatStep(), c.junkStep);
    }
}

// Both cases count three of twelve items, 0.25, by different routes. An item flung away during
// vomiting adds to the passed count, not to the eaten ones.
TEST(FoodManagerTest, progress_is_the_share_counted_whatever_the_mix_and_a_reset_clears_it) {
    SceneConfig config;
    for (int i = 0; i < 12; ++i) {
        config.spawns.emplace_back(1.0f, i < 8 ? 0 : 100);
    }
    FoodScene scene(config);
    // These serve as event arguments and never ride the belt. The resets below send them back to
    // their pools, but the pointers stay in use.
    Food* healthy = PoolsManager::RetrieveElement<Food000>();
    Food* junk = PoolsManager::RetrieveElement<Food100>();
    struct Case {
        const char* mix;
        std::vector<Tessel::Event<Food*>*> counts;
        std::vector<Food*> items;
        int eatenHealthy;
        int eatenJunk;
        int passed;
    };
    const Case cases[] = {
        {"three passed",
         {&Events::FoodPassedLastTrigger, &Events::FoodPassedLastTrigger,
          &Events::FoodPassedLastTrigger},
         {healthy, healthy, junk},
         0,
         0,
         3},
        {"eaten healthy, eaten junk, flung",
         {&Events::PlayerEatFood, &Events::PlayerEatFood, &Events::FoodPushedWhileVomiting},
         {healthy, junk, healthy},
         1,
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mix);
        scene.Reset();
        EXPECT_FLOAT_EQ(FoodManager::GetPassedFoodProgress(), 0.0f);
        // Event and item are paired by index, so the two lists of a case must be equally long.
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            c.counts[i]->Call(c.items[i]);
        }
        EXPECT_FLOAT_EQ(FoodManager::GetPassedFoodProgress(), 0.25f);
        EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), c.eatenHealthy);
        EXPECT_EQ(FoodManager::GetEatenJunkFoodCount(), c.eatenJunk);
        EXPECT_EQ(FoodManager::GetPassedFoodCount(), c.passed);
        EXPECT_EQ(scene.recorder->allFoodPassed, 0);
    }
}

TEST(FoodManagerTest, a_reset_while_the_chain_waits_spawns_nothing_more_of_the_old_level) {
    // Each kind tells which entry it was: the fifth is the only junk one.
    FoodScene scene({{{1.0f, 0}, {1.0f, 1}, {1.0f, 0}, {1.0f, 1}, {1.0f, 100}, {1.0f, 1}}});
    scene.Reset();
    scene.StartGame();
    scene.RunUntil(4.5);  // four spawned, waiting before the fifth
    EXPECT_EQ(scene.Out<Food000>().size() + scene.Out<Food001>().size(), 4u);

    scene.Reset();
    // Far beyond 5 s, when the fifth entry was due, and beyond 8 s, when the last of the four old
    // items would have been counted as passed.
    scene.RunUntil(12.0);
    EXPECT_TRUE(scene.Out<Food000>().empty());
    EXPECT_TRUE(scene.Out<Food001>().empty());
    EXPECT_TRUE(scene.Out<Food100>().empty());
    EXPECT_EQ(FoodManager::GetPassedFoodCount(), 0);

    // The new level starts from its first entry, one delay after the start.
    scene.StartGame();
    // RunUntil takes the scene's clock, not a duration: the start at 12 s puts the first spawn at
    // 13 s. A chain that resumed where it stopped would bring out Food100 instead.
    scene.RunUntil(12.9);
    EXPECT_TRUE(scene.Out<Food000>().empty());
    scene.RunUntil(13.1);
    EXPECT_EQ(scene.Out<Food000>().size(), 1u);
    EXPECT_TRUE(scene.Out<Food001>().empty());
}

// No limit in the settings is a limit of 0: settings written before the lose rule never lose.
TEST(FoodManagerTest,
     the_junk_eaten_reaches_the_limit_once_and_a_limit_of_zero_or_none_never_does) {
    struct Case {
        // Absent when null.
        const char* limit;
        // The number of junk items eaten when the limit was reported; 0 for never.
        int reportedAt;
    };
    for (Case c : {Case{"3", 3}, Case{"1", 1}, Case{"0", 0}, Case{"6", 0}, Case{nullptr, 0}}) {
        SCOPED_TRACE(c.limit ? c.limit : "no limit");
        std::map<std::string, std::string> settings;
        if (c.limit) {
            settings["junkToLose"] = c.limit;
        }
        SceneConfig config({{1.0f, 0},
                            {1.0f, 100},
                            {1.0f, 100},
                            {1.0f, 100},
                            {1.0f, 100},
                            {1.0f, 100},
                            {1.0f, 100}},
                           settings);
        FoodScene scene(config);
        scene.Reset();
        int reports = 0;
        int reportedAt = 0;
        Tessel::Delegate<> onLimit([&] {
            ++reports;
            reportedAt = FoodManager::GetEatenJunkFoodCount();
        });
        Events::TooMuchJunkEaten += onLimit;
        Food* healthy = PoolsManager::RetrieveElement<Food000>();
        Food* junk = PoolsManager::RetrieveElement<Food100>();
        Events::PlayerEatFood.Call(healthy);
        for (int i = 0; i < 5; ++i) {
            Events::PlayerEatFood.Call(junk);
        }
        Events::TooMuchJunkEaten -= onLimit;
        EXPECT_EQ(reports, c.reportedAt > 0 ? 1 : 0);
        EXPECT_EQ(reportedAt, c.reportedAt);
    }
}

TEST(FoodManagerTest, a_lost_level_spawns_nothing_more) {
    FoodScene scene({{{1.0f, 0}, {1.0f, 1}, {1.0f, 100}}});
    scene.Reset();
    scene.StartGame();
    scene.RunUntil(1.5);
    ASSERT_EQ(scene.Out<Food000>().size(), 1u);
    Events::GameLosed.Call();
    // The other items were due at 2 and 3 s and would still be on the belt at 5 s, so empty lists
    // mean they never spawned.
    scene.RunUntil(5.0);
    EXPECT_TRUE(scene.Out<Food001>().empty());
    EXPECT_TRUE(scene.Out<Food100>().empty());
}

// A belt at half speed with the level's gaps unchanged would bring the items twice as close:
// relaxed mode waits twice as long between spawns, so they ride as far apart as designed.
TEST(FoodManagerTest, relaxed_mode_stretches_the_gaps_between_spawns_as_it_slows_the_belt) {
    struct Case {
        int relaxed;
        double secondSpawn;
    };
    for (Case c : {Case{0, 1.5}, Case{1, 3.0}}) {
        SCOPED_TRACE(testing::Message() << "relaxed " << c.relaxed);
        FoodScene scene({{{0.5f, 0}, {1.0f, 1}}, {{"relaxedSpeedFactor", "0.5"}}});
        Prefs::SetInt("relaxed", c.relaxed);
        scene.Reset();
        scene.StartGame();
        scene.RunUntil(c.secondSpawn - 0.1);
        EXPECT_EQ(scene.Out<Food000>().size(), 1u);
        EXPECT_TRUE(scene.Out<Food001>().empty());
        scene.RunUntil(c.secondSpawn + 0.1);
        EXPECT_EQ(scene.Out<Food001>().size(), 1u);
        Prefs::SetInt("relaxed", 0);
    }
}
