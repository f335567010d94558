/*
 * Exercises coin counting, from food eaten to the stored balance, by raising game events and
 * reading the results back through CoinsManager's static getters and the "coins" entry in Prefs.
 * CoinsTest puts a manager in a world and starts a level; its Eat helper raises food events, after
 * which a test may multiply the level's coins, reset, or start again. CoinPickUpTest adds a coin
 * pool and stepped physics, so that a walker meeting a spawned coin can be checked. GameStarted
 * clears the level's count and multiplier but leaves the balance, so tests that start several
 * levels compare differences or set the store again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "game/rules/Coin.h"
#include "game/rules/CoinSpawner.h"
#include "game/rules/CoinsManager.h"
#include "tests/game/flow/CharacterRig.h"
#include "tests/game/flow/FlowFixture.h"

using namespace Gulpo;
using Tessel::Events;
using Tessel::Core::PoolsManager;

namespace {

struct CoinsTest : testing::Test {
    void SetUp() override {
        // The manager has to exist before GameStarted is raised, or it would miss the start of the
        // level.
        Engine::GameObject::Create("coins")->AddComponent<CoinsManager>();
        Events::GameStarted.Call();
    }
    // Objects go while the settings and the rig are still alive; the members themselves are
    // destroyed after TearDown, in reverse order, with the world last.
    void TearDown() override { world.Clear(); }
    // Eats a run of items given as 'h' (healthy) and 'j' (junk), noting the level's coins
    // after each one.
    std::vector<int> Eat(const std::string& items) {
        std::vector<int> levelCoins;
        for (char kind : items) {
            // Any character other than 'h' counts as junk. The count can be read right after the
            // call because the event is handled before Call returns.
            Events::PlayerEatFood.Call(rig.MakeFood(kind == 'h'));
            levelCoins.push_back(CoinsManager::GetCoinsCountOnLevel());
        }
        return levelCoins;
    }

    Engine::World world;
    // The character needs its settings, and the store starts empty.
    FlowTest::SettingsFolder settings{R"({"delay": 1, "foodIndex": 0})"};
    FlowTest::CharacterRig rig;
};

}  // namespace

TEST_F(CoinsTest, eight_items_earn_five_coins_and_the_weigher_makes_them_twenty) {
    // Starting at 7 keeps the balance distinct from the level's coins. The opening junk finds an
    // empty level and takes nothing, the second takes the count from 2 back to 1, so the level
    // ends on 5 and the balance on 7 + 5 = 12.
    Engine::Prefs::SetInt("coins", 7);
    EXPECT_EQ(Eat("jhhjhhhh"), (std::vector<int>{0, 1, 2, 1, 2, 3, 4, 5}));
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 12);

    // The 5 earned coins are already in the balance, so just the extra ones are added: 5 x 4 = 20
    // for the level, and 12 + 15 = 27 in the store.
    Events::MultiplyCoinsCountOnLevel.Call(4);
    EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), 20);
    EXPECT_EQ(CoinsManager::GetCoinsMultiplierOnLevel(), 4);
    // What the success screen shows: the coins before the weigher, and its multiplier.
    EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel() / CoinsManager::GetCoinsMultiplierOnLevel(), 5);
    // The balance grew by the level's final coins, and it is in the store.
    EXPECT_EQ(Engine::Prefs::GetInt("coins", 0), 27);
    // An amount equal to the balance is enough; one more is not.
    EXPECT_TRUE(CoinsManager::IsCoinsEnough(27));
    EXPECT_FALSE(CoinsManager::IsCoinsEnough(28));
}

TEST_F(CoinsTest, junk_costs_a_coin_only_when_the_level_has_one) {
    struct Case {
        const char* before;
        int levelCoins;
        int balanceChange;
        int announcements;
    };
    // After "hj" the level has gone to 1 and back to 0, so another junk item finds nothing to take
    // and stays silent. After "h" it goes from 1 to 0, which is a real change and is announced.
    for (Case c :
         {Case{"", 0, 0, 0}, Case{"hhh", 2, -1, 1}, Case{"h", 0, -1, 1}, Case{"hj", 0, 0, 0}}) {
        Events::GameStarted.Call();
        Eat(c.before);
        // The balance carries over between cases, so its change is compared, not its value. The
        // journal opens after the preparatory food and therefore sees the last junk item alone.
        const int balance = CoinsManager::GetCoinsCount();
        FlowTest::EventJournal journal;
        Eat("j");
        EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), c.levelCoins) << c.before;
        EXPECT_EQ(CoinsManager::GetCoinsCount() - balance, c.balanceChange) << c.before;
        EXPECT_EQ(journal.Count("CoinsCountChanged"), c.announcements) << c.before;
    }
}

TEST_F(CoinsTest, a_multiplier_of_one_changes_nothing_but_is_still_announced) {
    Eat("hhh");
    FlowTest::EventJournal journal;
    Events::MultiplyCoinsCountOnLevel.Call(1);
    EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), 3);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 3);
    EXPECT_EQ(journal.Count("CoinsCountChanged"), 1);
}

TEST_F(CoinsTest, the_level_coins_stay_readable_after_the_reset_until_the_next_start) {
    Eat("hh");
    // 2 x 3 = 6 for the level, and the same for the balance because the store began empty.
    Events::MultiplyCoinsCountOnLevel.Call(3);
    Events::AfterGenerationPreReset.Call();
    Events::AfterGenerationReset.Call();
    EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), 6);
    EXPECT_EQ(CoinsManager::GetCoinsMultiplierOnLevel(), 3);

    Events::GameStarted.Call();
    EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), 0);
    EXPECT_EQ(CoinsManager::GetCoinsMultiplierOnLevel(), 1);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 6);
}

TEST_F(CoinsTest, the_balance_survives_the_manager_and_ignores_events_once_it_is_gone) {
    Eat("hhhh");
    // Clearing the world destroys the manager's object. The getter still answers from the store,
    // and the food event raised next finds no manager, so the balance stays 4 instead of becoming
    // 5.
    world.Clear();
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 4);
    Events::PlayerEatFood.Call(rig.MakeFood(true));
    EXPECT_EQ(Engine::Prefs::GetInt("coins", 0), 4);
}

namespace {

// A coin pool from a template like the game's, a coin spawner, and whatever walks into it.
struct CoinPickUpTest : CoinsTest {
    void SetUp() override {
        CoinsTest::SetUp();
        // The template is registered before the pools are initialized, since they are filled from
        // the registered templates. Rearm makes the initializer run again even if an earlier test
        // has already run it.
        Engine::Templates::Reset();
        Engine::Templates::Register("Coin", [] {
            Engine::GameObject* o = Engine::GameObject::Create("coin");
            o->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.1f});
            o->AddComponent<Coin>();
            return o;
        });
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        PoolsManager::initializer().Rearm();
        PoolsManager::initializer().EnsureRan();
    }
    void TearDown() override {
        // The world's objects go first; then the class-wide pools are rebuilt without templates,
        // so the next test inherits no coins.
        CoinsTest::TearDown();
        FlowTest::EmptyPools();
    }
    // The spot is placed and turned before CoinSpawner is added, because the coin appears during
    // AddComponent: the pool is read with no step in between. Returns the last active coin, or
    // null when there is none.
    Coin* SpawnAt(const Engine::Vector3& position, const Engine::Quaternion& rotation) {
        Engine::GameObject* spot = Engine::GameObject::Create("spawner");
        spot->transform()->SetPosition(position);
        spot->transform()->SetRotation(rotation);
        spot->AddComponent<CoinSpawner>();
        std::vector<Coin*> out = PoolsManager::GetActiveElements<Coin>();
        return out.empty() ? nullptr : out.back();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(0.02f);
        }
    }
};

}  // namespace

TEST_F(CoinPickUpTest, the_spawner_places_one_trigger_coin_where_it_stands) {
    const Engine::Quaternion turn = Engine::Quaternion::Euler(0, 90, 0);
    Coin* coin = SpawnAt({3, 1, 2}, turn);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(PoolsManager::GetActiveElements<Coin>().size(), 1u);
    EXPECT_TRUE(coin->gameObject()->activeInHierarchy());
    EXPECT_NEAR(Engine::Vector3::Distance(coin->GetPosition(), {3, 1, 2}), 0.0f, 1e-5f);
    EXPECT_NEAR(Engine::Quaternion::Angle(coin->GetRotation(), turn), 0.0f, 1e-3f);
    // The template sets no trigger flag and adds no rigidbody itself, so both must come from the
    // coin's own code.
    EXPECT_TRUE(coin->GetBoxCollider()->isTrigger());
    ASSERT_NE(coin->GetRigidbody(), nullptr);
    EXPECT_TRUE(coin->GetRigidbody()->isKinematic());
}

TEST_F(CoinPickUpTest, only_the_character_picks_a_coin_up) {
    struct Case {
        const char* name;
        bool character;
    };
    for (Case c : {Case{"character", true}, Case{"a food item", false}}) {
        Coin* coin = SpawnAt({0, 5, 0}, Engine::Quaternion::identity());
        Engine::GameObject* walker =
            c.character ? rig.character->gameObject() : Engine::GameObject::Create("bystander");
        auto* box = walker->AddComponent<Engine::BoxCollider>();
        box->SetSize({1, 1, 1});
        const int balance = CoinsManager::GetCoinsCount();
        // Opened before the walker moves onto the coin, so the whole contact is recorded.
        FlowTest::EventJournal journal;
        walker->transform()->SetPosition({0, 5, 0});
        Run(3);

        if (c.character) {
            EXPECT_EQ(journal.Only({"CoinPickUp", "RequestContiniousRigidVibration"}),
                      (std::vector<std::string>{"CoinPickUp", "RequestContiniousRigidVibration"}));
            EXPECT_EQ(CoinsManager::GetCoinsCount(), balance + 1);
            EXPECT_FALSE(coin->gameObject()->activeSelf()) << "back in its pool";
            EXPECT_TRUE(PoolsManager::GetActiveElements<Coin>().empty());
        } else {
            // Calling front() on an empty list is harmless here: gtest evaluates the streamed
            // message when the check fails, and then there is a name to show.
            EXPECT_TRUE(journal.names.empty()) << journal.names.front();
            EXPECT_TRUE(coin->gameObject()->activeSelf());
            EXPECT_NEAR(coin->GetPositionY(), 5.0f, 1e-5f);
        }
        // The character keeps its collider after its case; left at this spot, it would pick up the
        // coin spawned for the next one.
        walker->transform()->SetPosition({0, -50, 0});
        PoolsManager::ReturnAllElements();
    }
}

TEST_F(CoinsTest, a_balance_near_the_int_limit_stops_there_instead_of_wrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // There is room for 2 more coins: the first two items fill the balance and the other three
    // leave it at the limit, while the level counts on to 5 and then 5 x 10 = 50.
    Engine::Prefs::SetInt("coins", kMax - 2);
    Eat("hhhhh");
    EXPECT_EQ(CoinsManager::GetCoinsCount(), kMax);
    Events::MultiplyCoinsCountOnLevel.Call(10);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), kMax);
    EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), 50);

    // The level's own coins saturate too: a huge level multiplied stays at the limit.
    Events::GameStarted.Call();
    Engine::Prefs::SetInt("coins", 0);
    // Raises the level's count along with the balance, bringing it within one of the limit without
    // eating billions of items.
    CoinsManager::IncreaseCoins(kMax - 1);
    Events::MultiplyCoinsCountOnLevel.Call(10);
    EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), kMax);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), kMax);
}

// Zero and above read as stored; below zero reads as 0, said once however often it is read, and
// the next coin counts from 0.
TEST_F(CoinsTest, a_stored_negative_balance_reads_as_zero_and_is_said_once) {
    struct Case {
        int stored;
        int read;
        int warnings;
    };
    for (Case c : {Case{0, 0, 0}, Case{7, 7, 0},
                   Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0},
                   Case{-50, 0, 1}, Case{std::numeric_limits<int>::min(), 0, 1}}) {
        Engine::Prefs::SetInt("coins", c.stored);
        // Each case has its own sink, so -50 and the int minimum must each bring a warning,
        // although one directly follows the other.
        Engine::Log::Sink sink;
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(CoinsManager::GetCoinsCount(), c.read) << c.stored;
        }
        // This is a fourth read of the same balance, and it must not add a warning either.
        EXPECT_EQ(CoinsManager::IsCoinsEnough(1), c.read >= 1) << c.stored;
        EXPECT_EQ(sink.Count(Engine::Log::Level::Warning), c.warnings) << c.stored;
        // Counts entries of all levels, so a message logged at another level would fail the case
        // too.
        EXPECT_EQ(sink.entries.size(), static_cast<std::size_t>(c.warnings)) << c.stored;
        if (c.warnings == 1) {
            EXPECT_TRUE(sink.Contains("stored balance is " + std::to_string(c.stored)))
                << sink.entries.front().text;
        }
    }
    // The coin is added to the 0 that is read, giving 1, and not to the stored -50, which would
    // give -49.
    Engine::Prefs::SetInt("coins", -50);
    Eat("h");
    EXPECT_EQ(Engine::Prefs::GetInt("coins"), 1);
}
