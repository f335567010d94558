#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/TweenManager.h"
#include "game/presentation/AnalyticsManagerKestrel.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/LooksSettings.h"
#include "game/rules/ProgressManager.h"
#include "tests/game/common/SettingsFolder.h"

using namespace Gulpo;
using Engine::AnalyticsEvent;
using Engine::AnalyticsParameter;
using Engine::AnalyticsParameters;
using Tessel::Events;

namespace {

// Chosen so that a partial count gives no whole percentage, which lets a test tell truncating from
// rounding.
constexpr int kItemsPerLevel = 29;

// The real level flow (game, levels, food and progress managers) on a one-level list of
// 29 items that never spawn, so a test counts items by hand.
struct AnalyticsTest : testing::Test {
    AnalyticsTest() : settings({Spawns()}) {
        // A new, empty store for each test, so that it starts like a fresh device unless it writes
        // values itself.
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        // The analytics side owns the recorder; the pointer kept here is valid only until the
        // destructor removes the backend.
        recorder = &Engine::Analytics::UseBackend(std::make_unique<Engine::AnalyticsRecorder>());
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        EmptyPools();
        {
            Engine::World::BuildScope scope;
            Engine::GameObject::Create("game")->AddComponent<GameManager>();
            Engine::GameObject::Create("levels")->AddComponent<LevelsManager>();
            Engine::GameObject::Create("food")->AddComponent<FoodManager>();
            Engine::GameObject::Create("progress")->AddComponent<ProgressManager>();
            Engine::GameObject::Create("analytics")->AddComponent<AnalyticsManagerKestrel>();
        }
        // Sent after the scope has closed, so the managers are all there to prepare the level that
        // the first tap starts.
        Events::RequestForceReset.Call();
    }
    ~AnalyticsTest() override {
        // The level flags are class-wide: a level left won would count itself into the next
        // test's store when the game manager goes, so the test ends on a clean reset.
        Events::RequestForceReset.Call();
        // The world goes before the backend, so the managers are still able to reach it while they
        // are torn down.
        world.Clear();
        EmptyPools();
        Engine::Analytics::UseNoBackend();
    }

    static void EmptyPools() {
        // With the templates cleared first, building the pools again leaves them empty.
        Engine::Templates::Reset();
        Tessel::Core::PoolsManager::initializer().Rearm();
        Tessel::Core::PoolsManager::initializer().EnsureRan();
    }
    static std::string Spawns() {
        std::string spawns;
        for (int i = 0; i < kItemsPerLevel; ++i) {
            // The separator goes before each entry but the first, which keeps the list valid JSON.
            spawns += std::string(i ? ", " : "") + R"({"delay": 1000, "foodIndex": 0})";
        }
        return spawns;
    }

    void Play(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. 12.7 s gives 127 frames even if the float
        // product lands just below 127.
        for (int frames = static_cast<int>(seconds * 10.0f + 0.5f); frames > 0; --frames) {
            world.Step(0.1f);
        }
    }
    void Tap() { Events::PointerDown.Call(); }
    // Ends the level as won whatever has been counted, so the finish report shows 100 percent even
    // without a single item.
    void Win() { Events::AllFoodPassed.Call(); }
    // What the success screen's next button and the splash do between two levels.
    void NextLevel() {
        Events::ResetAvailable.Call();
        Events::RequestReset.Call();
        Events::RequestForceReset.Call();
    }
    // Items eaten or passed, as the food manager counts them for the progress.
    void CountItems(int items) {
        for (int i = 0; i < items; ++i) {
            // The item is null because only the number of calls matters; a listener that reads the
            // item cannot be used in this fixture.
            Events::FoodPassedLastTrigger.Call(nullptr);
        }
    }

    // Needs at least one report to have been sent, as back() on an empty list is undefined.
    const AnalyticsEvent& Last() const { return recorder->sent.back(); }

    GameTests::SettingsFolder settings;
    Engine::World world;
    Engine::AnalyticsRecorder* recorder = nullptr;
};

// The eight entries both reports start with, for a level number as the player sees it, in the
// mode it is played in.
AnalyticsParameters Base(int number, int loop, int count, const char* mode = "normal") {
    return {{"level_number", number}, {"level_name", "level_" + std::to_string(number)},
            {"level_count", count},   {"level_diff", "normal"},
            {"level_loop", loop},     {"level_random", 0},
            {"level_type", "normal"}, {"mode", mode}};
}

// Takes the entries by value, so the caller's list stays as it was. Time is in whole seconds and
// progress in whole percent.
AnalyticsParameters Finish(AnalyticsParameters base, const char* result, int time, int progress) {
    base.push_back({"result", result});
    base.push_back({"time", time});
    base.push_back({"progress", progress});
    base.push_back({"continue", 0});
    return base;
}

}  // namespace

TEST_F(AnalyticsTest, a_fresh_device_reports_the_first_start_and_sends_it_at_once) {
    Tap();
    ASSERT_EQ(recorder->sent.size(), 1u);
    EXPECT_EQ(Last(), (AnalyticsEvent{"level_start", Base(1, 1, 1)}));
    EXPECT_EQ(recorder->sends, 1);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Engine::Prefs::GetInt("kestrelLevelStartCount", -1), 1);
}

// The switch of the start screen, flipped between two levels: each level reports the mode it
// was played in, at its start and at its finish.
TEST_F(AnalyticsTest, each_level_reports_the_mode_it_is_played_in) {
    Engine::Prefs::SetInt("relaxed", 1);
    Tap();
    EXPECT_EQ(Last(), (AnalyticsEvent{"level_start", Base(1, 1, 1, "relaxed")}));
    Win();
    EXPECT_EQ(Last().parameters, Finish(Base(1, 1, 1, "relaxed"), "win", 0, 100));
    NextLevel();
    Engine::Prefs::SetInt("relaxed", 0);
    Tap();
    EXPECT_EQ(Last(), (AnalyticsEvent{"level_start", Base(2, 1, 2)}));
}

TEST_F(AnalyticsTest, level_numbers_repeat_every_twenty_levels_and_the_loop_counts_them) {
    const struct {
        int level;
        // Number is (level - 1) % 20 + 1 and loop is (level - 1) / 20 + 1. Level 40 gives 39 % 20
        // + 1 = 20 in loop 2, and level 41 gives 1 in loop 3.
        int number;
        int loop;
    } cases[] = {{1, 1, 1}, {7, 7, 1}, {20, 20, 1}, {21, 1, 2}, {40, 20, 2}, {41, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Engine::Prefs::SetInt("level", c.level - 1);
        // Read before the tap, because the tap raises the stored count, which keeps growing from
        // case to case.
        const int starts = Engine::Prefs::GetInt("kestrelLevelStartCount", 0) + 1;
        Tap();
        EXPECT_EQ(Last(), (AnalyticsEvent{"level_start", Base(c.number, c.loop, starts)}));
        Win();
        EXPECT_EQ(Last().name, "level_finish");
        // The time is 0 since no frame runs between the tap and the win.
        EXPECT_EQ(Last().parameters, Finish(Base(c.number, c.loop, starts), "win", 0, 100));
        NextLevel();
    }
}

TEST_F(AnalyticsTest, play_time_counts_only_running_levels_and_runs_on_over_the_run) {
    Play(3.0f);  // the start screen
    Tap();
    Play(12.7f);
    Win();
    EXPECT_EQ(Last(), (AnalyticsEvent{"level_finish", Finish(Base(1, 1, 1), "win", 12, 100)}));
    Play(4.0f);  // the weigher, the success screen
    NextLevel();
    Play(2.0f);
    Tap();
    Play(8.5f);
    Win();
    // 12.7 + 8.5 = 21.2 s, reported as 21. Carrying on from the truncated 12 would give 20, so the
    // fraction has to be kept between levels. The 3, 4 and 2 s outside the levels are left out.
    EXPECT_EQ(Last(), (AnalyticsEvent{"level_finish", Finish(Base(2, 1, 2), "win", 21, 100)}));
    // Two starts and two finishes, each sent on its own.
    EXPECT_EQ(recorder->sends, 4);
}

TEST_F(AnalyticsTest, play_time_runs_on_the_game_clock) {
    Engine::Time::SetTimeScale(0.5f);
    Tap();
    Play(10.0f);
    Win();
    // The time scale is global, so it is put back before the check to keep later tests at normal
    // speed.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(Last().parameters, Finish(Base(1, 1, 1), "win", 5, 100));
}

TEST_F(AnalyticsTest, a_lost_level_reports_its_progress_truncated) {
    Tap();
    CountItems(11);  // 11 of 29 items: 37.9 %
    // One frame, so that the progress manager samples the eleven items before the loss is
    // reported.
    Play(0.1f);
    Events::GameLosed.Call();
    EXPECT_EQ(Last(), (AnalyticsEvent{"level_finish", Finish(Base(1, 1, 1), "lose", 0, 37)}));
}

TEST_F(AnalyticsTest, the_start_count_survives_in_the_store_and_grows_with_each_start) {
    Engine::Prefs::SetInt("kestrelLevelStartCount", 41);
    Tap();
    EXPECT_EQ(Last(), (AnalyticsEvent{"level_start", Base(1, 1, 42)}));
    Win();
    // The finish reports the count of the start it ends, without counting again.
    EXPECT_EQ(Last().parameters, Finish(Base(1, 1, 42), "win", 0, 100));
    EXPECT_EQ(Engine::Prefs::GetInt("kestrelLevelStartCount", -1), 42);
}

TEST_F(AnalyticsTest, a_start_count_at_the_int_limit_stays_there) {
    constexpr int limit = std::numeric_limits<int>::max();
    Engine::Prefs::SetInt("kestrelLevelStartCount", limit);
    // Adding one to the largest int would overflow, which is undefined for signed numbers, so the
    // count has to stop at the limit both in the report and in the store.
    Tap();
    EXPECT_EQ(Last(), (AnalyticsEvent{"level_start", Base(1, 1, limit)}));
    EXPECT_EQ(Engine::Prefs::GetInt("kestrelLevelStartCount", -1), limit);
}

// Between levels, on the start screen of level 3: each report carries the level the player is at.
TEST_F(AnalyticsTest, a_purchase_an_equip_and_a_gift_are_reported_and_sent_at_once) {
    Engine::Prefs::SetInt("level", 2);
    Engine::Prefs::SetInt("coins", 140);
    ShopItem tiger{ShopShelf::Looks, 5, "Tiger", 60};
    ShopItem beach{ShopShelf::Themes, 1, "Beach", 100};
    AnalyticsParameters bought = Base(3, 1, 0);
    for (AnalyticsParameter p : std::initializer_list<AnalyticsParameter>{{"item_kind", "look"},
                                                                          {"item_id", 5},
                                                                          {"item_name", "Tiger"},
                                                                          {"price", 60},
                                                                          {"balance", 140}}) {
        bought.push_back(p);
    }
    Events::ItemBought.Call(&tiger);
    EXPECT_EQ(Last(), (AnalyticsEvent{"shop_purchase", bought}));

    AnalyticsParameters equipped = Base(3, 1, 0);
    for (AnalyticsParameter p : std::initializer_list<AnalyticsParameter>{
             {"item_kind", "theme"}, {"item_id", 1}, {"item_name", "Beach"}}) {
        equipped.push_back(p);
    }
    Events::ItemEquipped.Call(&beach);
    EXPECT_EQ(Last(), (AnalyticsEvent{"shop_equip", equipped}));

    AnalyticsParameters gift = Base(3, 1, 0);
    for (AnalyticsParameter p : std::initializer_list<AnalyticsParameter>{
             {"streak_day", 4}, {"coins", 25}, {"balance", 140}}) {
        gift.push_back(p);
    }
    Events::DailyGiftGiven.Call(4, 25);
    EXPECT_EQ(Last(), (AnalyticsEvent{"daily_gift", gift}));
    EXPECT_EQ(recorder->sent.size(), 3u);
    EXPECT_EQ(recorder->sends, 3);
}
