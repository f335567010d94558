/*
 * Drives the narrator by raising game events by hand and compares the sentences it hands to its
 * callback. The fixture supplies in-memory preferences, a settings folder whose levels three junk
 * items lose, a world and a coins manager, and `said` collects the sentences in order. Tests raise
 * the events in play order: start, eating, multiplier, then the end. The last test needs no
 * fixture and calls the static text helpers directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/presentation/Narrator.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Food.h"
#include "tests/game/common/SettingsFolder.h"

using namespace Gulpo;
using Tessel::Events;

namespace {

// A level that three junk items lose, with the coins counted as in play.
struct NarratorTest : testing::Test {
    // The members are built before this body runs, so the settings folder and the world are in
    // place when the coins object is created.
    NarratorTest() {
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        Engine::GameObject::Create("coins")->AddComponent<CoinsManager>();
    }
    ~NarratorTest() override { world.Clear(); }

    void Eat(bool healthy) {
        Engine::GameObject* object = Engine::GameObject::Create("food");
        object->SetActive(false);
        Food* food = object->AddComponent<Food000>();
        food->isHealhty = healthy;
        Events::PlayerEatFood.Call(food);
    }

    GameTests::SettingsFolder settings{
        {R"({"delay": 1, "foodIndex": 0})"},
        std::string(GameTests::SettingsFolder::kWeigherFields) + R"(, "junkToLose": 3)"};
    Engine::World world;
    std::vector<std::string> said;
    // Declared after `said` because its callback writes there: it is built later and destroyed
    // first.
    Narrator narrator{[this](std::string_view sentence) { said.emplace_back(sentence); }};
};

}  // namespace

TEST_F(NarratorTest, a_lost_level_says_its_start_each_junk_with_what_is_left_then_the_loss) {
    // The stored value counts levels won, so 2 is narrated as level 3.
    Engine::Prefs::SetInt("level", 2);
    Events::GameStarted.Call();
    Eat(true);
    Eat(false);
    Eat(false);
    Eat(false);
    Events::GameLosed.Call();
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Level 3 started. Feed the healthy food, not the junk.",
                        "Junk eaten. 2 more and the level is lost.",
                        "Junk eaten. One more and the level is lost.",
                        "Junk eaten.",
                        "Too much junk! Level 3 lost.",
                    }));
}

TEST_F(NarratorTest, a_won_level_says_the_multiplier_the_level_coins_and_the_balance) {
    Engine::Prefs::SetInt("coins", 10);
    Events::GameStarted.Call();
    Eat(true);
    Eat(true);
    Eat(true);
    // Three healthy items make 3 coins, times 4 is 12, and on top of the stored 10 the balance
    // reads 22.
    Events::MultiplyCoinsCountOnLevel.Call(4);
    Events::FinishWeight.Call();
    EXPECT_EQ(said.back(), "Level 1 won! Multiplier x4: 12 coins. Balance: 22 coins.");
}

TEST_F(NarratorTest, the_junk_count_starts_again_with_each_level) {
    Events::GameStarted.Call();
    Eat(false);
    // Were the count carried over this second start, the next junk item would be the second and
    // the sentence would say "One more".
    Events::GameStarted.Call();
    Eat(false);
    EXPECT_EQ(said.back(), "Junk eaten. 2 more and the level is lost.");
}

TEST(NarratorText, junk_said_for_a_level_that_no_junk_loses_and_fields_filled_everywhere) {
    EXPECT_EQ(Narrator::JunkEaten(-1, 0), "Junk eaten.");
    EXPECT_EQ(Narrator::JunkEaten(5, 6), "Junk eaten. 5 more and the level is lost.");
    // Both uses of the named field are filled, while a field with another name stays as written.
    EXPECT_EQ(Narrator::Fill("{a} and {a}, {b}", "a", 7), "7 and 7, {b}");
}
