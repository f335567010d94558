/*
 * Drives a GameManager through events and reads the outcome from its class-wide flags and the
 * journal. The path runs from a tap that starts the level, through a win or a loss, to a forced
 * reset that counts a won level and then announces the reset stages. The flags outlive a test's
 * world, so the fixture forces a reset before it opens the journal. The last test does without the
 * fixture, to follow a win through LevelsManager into the store.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/LevelsManager.h"
#include "tests/game/flow/FlowFixture.h"

using namespace Gulpo;
using Tessel::Events;
using Tessel::Core::PoolsManager;

namespace {

// An empty element for the pools, so that a reset has something to take back.
struct Crumb : Tessel::Core::PoolableElement {};

// Listed in raise order. The level increase must stay first, since a test cuts it off with begin()
// + 1.
const std::vector<std::string> kResetEvents = {"RequestLevelIncrease", "BeforeGenerationReset",
                                               "Generation",           "AfterGenerationPreReset",
                                               "AfterGenerationReset", "AfterGenerationPostReset"};

struct GameFlowTest : testing::Test {
    void SetUp() override {
        Engine::Templates::Reset();
        Engine::Templates::Register("Crumb", [] {
            Engine::GameObject* o = Engine::GameObject::Create("crumb");
            o->AddComponent<Crumb>();
            return o;
        });
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        PoolsManager::initializer().Rearm();
        PoolsManager::initializer().EnsureRan();
        manager = Engine::GameObject::Create("game")->AddComponent<GameManager>();
        // The flags are class-wide: start every test from a freshly reset level.
        Events::RequestForceReset.Call();
        journal = std::make_unique<FlowTest::EventJournal>();
    }
    // The journal goes before the world, because destroying a manager with a win not yet reset
    // raises one more event.
    void TearDown() override {
        journal.reset();
        world.Clear();
        FlowTest::EmptyPools();
    }
    // Leaves the win pending: the next forced reset, or the manager's destruction, raises
    // RequestLevelIncrease.
    void WinLevel() {
        Events::PointerDown.Call();
        Events::AllFoodPassed.Call();
    }

    Engine::World world;
    GameManager* manager = nullptr;
    std::unique_ptr<FlowTest::EventJournal> journal;
};

}  // namespace

TEST_F(GameFlowTest, the_first_tap_starts_the_level_once) {
    EXPECT_FALSE(GameManager::IsGameStarted());
    Events::PointerDown.Call();
    Events::PointerDown.Call();
    EXPECT_TRUE(GameManager::IsGameStarted());
    EXPECT_EQ(journal->Count("GameStarted"), 1);
}

TEST_F(GameFlowTest, all_food_passed_twice_wins_once) {
    Events::PointerDown.Call();
    Events::AllFoodPassed.Call();
    Events::AllFoodPassed.Call();
    EXPECT_TRUE(GameManager::IsGameSucceed());
    EXPECT_FALSE(GameManager::IsGameLosed());
    EXPECT_EQ(journal->Count("GameSucceed"), 1);
}

TEST_F(GameFlowTest, too_much_junk_loses_the_level_once_and_only_before_the_win) {
    Events::PointerDown.Call();
    Events::TooMuchJunkEaten.Call();
    Events::TooMuchJunkEaten.Call();
    // The loss stands, so the last food passing no longer wins.
    Events::AllFoodPassed.Call();
    EXPECT_TRUE(GameManager::IsGameLosed());
    EXPECT_FALSE(GameManager::IsGameSucceed());
    EXPECT_EQ(journal->Count("GameLosed"), 1);
    EXPECT_EQ(journal->Count("GameSucceed"), 0);

    journal->names.clear();
    Events::RequestForceReset.Call();
    EXPECT_EQ(journal->Count("RequestLevelIncrease"), 0) << "a lost level is played again";
    WinLevel();
    // The other order: the win stands, and junk no longer loses the level.
    Events::TooMuchJunkEaten.Call();
    EXPECT_FALSE(GameManager::IsGameLosed());
    EXPECT_EQ(journal->Count("GameLosed"), 0);
}

TEST_F(GameFlowTest, a_reset_request_needs_an_arming_and_uses_it_up) {
    Events::RequestReset.Call();
    EXPECT_EQ(journal->Count("RequestSplash"), 0);

    Events::ResetAvailable.Call();
    EXPECT_TRUE(GameManager::IsResetAvailable());
    // Two requests on one arming give one splash, and arming again below gives the second. A
    // request only asks for the splash; the reset itself waits for RequestForceReset.
    Events::RequestReset.Call();
    Events::RequestReset.Call();
    EXPECT_EQ(journal->Count("RequestSplash"), 1);
    EXPECT_FALSE(GameManager::IsResetAvailable());

    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    EXPECT_EQ(journal->Count("RequestSplash"), 2);
}

TEST_F(GameFlowTest, a_forced_reset_counts_only_a_won_level_and_counts_it_first) {
    struct Case {
        const char* name;
        bool start;
        bool win;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> withoutIncrease(kResetEvents.begin() + 1, kResetEvents.end());
    const Case cases[] = {
        {"won", true, true, kResetEvents},
        {"started, not won", true, false, withoutIncrease},
        {"never started", false, false, withoutIncrease},
    };
    for (const Case& c : cases) {
        if (c.start) {
            Events::PointerDown.Call();
        }
        if (c.win) {
            Events::AllFoodPassed.Call();
        }
        // Drops what the previous case's second reset recorded, which would otherwise show up in
        // the comparison.
        journal->names.clear();
        Events::RequestForceReset.Call();
        EXPECT_EQ(journal->Only(kResetEvents), c.expected) << c.name;
        // A second forced reset right after finds the win already cleared.
        journal->names.clear();
        Events::RequestForceReset.Call();
        EXPECT_EQ(journal->Count("RequestLevelIncrease"), 0) << c.name;
    }
}

TEST_F(GameFlowTest, the_reset_clears_every_flag_and_takes_every_element_back_before_it_announces) {
    for (int i = 0; i < 3; ++i) {
        PoolsManager::RetrieveElement<Crumb>();
    }
    WinLevel();
    Events::ResetAvailable.Call();
    ASSERT_TRUE(GameManager::IsGameStarted() && GameManager::IsGameSucceed() &&
                GameManager::IsResetAvailable());

    struct Seen {
        // Both start at values that fail the checks below, so the test can't pass if the handler
        // never runs. Three crumbs are out before the reset, and 0 is wanted.
        bool anyFlag = true;
        std::size_t out = 99;
    } seen;
    Tessel::Delegate<> check([&seen] {
        seen.anyFlag = GameManager::IsGameStarted() || GameManager::IsGameSucceed() ||
                       GameManager::IsGameLosed() || GameManager::IsResetAvailable();
        seen.out = PoolsManager::GetActiveElements<Crumb>().size();
    });
    // Listening to the first stage announced after a reset shows that flags and pools are dealt
    // with before it. The handler holds a reference to `seen`, so it is taken off before the test
    // ends.
    Events::BeforeGenerationReset += check;
    Events::RequestForceReset.Call();
    Events::BeforeGenerationReset -= check;

    EXPECT_FALSE(seen.anyFlag);
    EXPECT_EQ(seen.out, 0u);
}

TEST_F(GameFlowTest, the_road_of_a_level_from_the_first_tap_to_the_next_level) {
    Events::PointerDown.Call();
    Events::PointerDown.Call();  // a stroke of the pusher, not a second start
    Events::AllFoodPassed.Call();
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    Events::RequestForceReset.Call();  // the splash covers the screen
    Events::PointerDown.Call();

    const std::vector<std::string> flow = {"GameStarted", "GameSucceed", "RequestSplash",
                                           "RequestLevelIncrease", "AfterGenerationReset"};
    // GameStarted appears twice although three taps were made: the second fell in a running level,
    // the third came after the reset.
    EXPECT_EQ(
        journal->Only(flow),
        (std::vector<std::string>{"GameStarted", "GameSucceed", "RequestSplash",
                                  "RequestLevelIncrease", "AfterGenerationReset", "GameStarted"}));
    EXPECT_TRUE(GameManager::IsGameStarted());
    EXPECT_FALSE(GameManager::IsGameSucceed());
}

TEST_F(GameFlowTest, destroying_the_manager_counts_a_win_that_was_never_reset) {
    struct Case {
        const char* name;
        bool win;
        bool resetAfterWin;
        int increases;
    };
    for (Case c : {Case{"won, next never pressed", true, false, 1},
                   Case{"won, then reset", true, true, 0}, Case{"not won", false, false, 0}}) {
        if (c.win) {
            WinLevel();
        }
        if (c.resetAfterWin) {
            Events::RequestForceReset.Call();
        }
        journal->names.clear();
        Engine::GameObject::Destroy(manager->gameObject());
        // A frame passes before the count is read, so a destruction put off until the world steps
        // is covered as well.
        world.Step(0.02f);
        EXPECT_EQ(journal->Count("RequestLevelIncrease"), c.increases) << c.name;

        // Unsubscribed with the object: a tap starts nothing any more.
        Events::RequestForceReset.Call();
        // A manager that still listened would have cleared the started flag on the reset just
        // above, so a leftover flag can't be what keeps this tap silent.
        journal->names.clear();
        Events::PointerDown.Call();
        EXPECT_EQ(journal->Count("GameStarted"), 0) << c.name;

        // The next case needs a live manager, and the reset after it clears the flags a win has
        // left class-wide.
        manager = Engine::GameObject::Create("game")->AddComponent<GameManager>();
        Events::RequestForceReset.Call();
    }
}

TEST(GameFlowShutdown, closing_the_game_after_an_unreset_win_stores_the_next_level) {
    // Closing the world destroys the roots in creation order, so the levels manager must come
    // after the game manager to still be listening when the game manager goes.
    Engine::World world;
    FlowTest::SettingsFolder settings(R"({"delay": 1, "foodIndex": 0})");
    Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Engine::GameObject::Create("LevelsManager")->AddComponent<LevelsManager>();
    Events::RequestForceReset.Call();  // may count a win an earlier test left in the flags
    // Read after the reset, so a level counted for an earlier test isn't mistaken for this win.
    const int won = Engine::Prefs::GetInt("level", 0);
    Events::PointerDown.Call();
    Events::AllFoodPassed.Call();
    // Destroying the game manager raises RequestLevelIncrease, and the levels manager, still alive
    // at that point, stores a level one higher.
    world.Clear();
    EXPECT_EQ(Engine::Prefs::GetInt("level", 0), won + 1);
}
