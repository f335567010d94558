/*
 * Checks that leaving the application freezes a running level and that coming back still needs a
 * tap. The fixture's world receives the focus and pause calls a host would send, and the tests
 * compare item positions, food counters and game time before and after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/core/Events.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/ui/Pause.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;
using Tessel::Events;

namespace {

struct PauseTest : GameTest {
    bool PauseShows() const { return Find<UI::Pause>()->gameObject()->activeSelf(); }
    // Where every item in play is.
    std::vector<double> Belt() const {
        // Flat list of x, y, z per item. Widening float to double is exact, so two lists are equal
        // only if no item moved, appeared or left.
        std::vector<double> at;
        for (Engine::GameObject* root : world.roots()) {
            std::vector<Food*> items;
            root->GetComponentsInChildren(items, false);
            for (Food* food : items) {
                const Engine::Vector3 p = food->transform()->position();
                at.insert(at.end(), {p.x, p.y, p.z});
            }
        }
        return at;
    }
    // Sum of the three food counters, which would change if an item were eaten or passed during
    // the pause.
    static int Counted() {
        return FoodManager::GetEatenHealhtyFoodCount() + FoodManager::GetEatenJunkFoodCount() +
               FoodManager::GetPassedFoodCount();
    }
    // The page hidden or the window left, then back, as the hosts tell it.
    void GoAway() {
        world.SendApplicationFocus(false);
        world.SendApplicationPause(true);
    }
    void ComeBack() {
        world.SendApplicationPause(false);
        world.SendApplicationFocus(true);
    }
};

}  // namespace

TEST_F(PauseTest, going_away_stops_the_level_until_a_tap_and_that_tap_fires_nothing) {
    // The first tap starts the level, and three seconds put food on the belt.
    Tap();
    Run(3.0f);
    const std::vector<double> before = Belt();
    ASSERT_FALSE(before.empty()) << "nothing on the belt to watch";
    const int counted = Counted();
    const float gameTime = Engine::Time::time();

    GoAway();
    EXPECT_TRUE(PauseShows());
    Run(5.0f);
    ComeBack();
    Run(2.0f);
    EXPECT_TRUE(PauseShows()) << "coming back alone does not resume";
    EXPECT_EQ(Belt(), before);
    EXPECT_EQ(Counted(), counted);
    EXPECT_FLOAT_EQ(Engine::Time::time(), gameTime);

    // Subscribed only now, so strokes from before the pause are not counted.
    SceneTests::Raised strokes(Events::PusherTriggered);
    Tap();
    EXPECT_FALSE(PauseShows());
    EXPECT_EQ(strokes.count, 0) << "the tap that resumes fires no stroke";
    Run(1.0f);
    EXPECT_NE(Belt(), before) << "the belt runs again";
    EXPECT_GT(Engine::Time::time(), gameTime + 0.9f);
    EXPECT_TRUE(GameManager::IsGameStarted());
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);
}

TEST_F(PauseTest, a_pause_on_the_start_screen_is_tapped_away_without_starting_the_level) {
    GoAway();
    ComeBack();
    ASSERT_TRUE(PauseShows());
    // The first tap only closes the pause; a second one is needed to start the level.
    Tap();
    EXPECT_FALSE(PauseShows());
    EXPECT_FALSE(GameManager::IsGameStarted());
    Tap();
    EXPECT_TRUE(GameManager::IsGameStarted());
}
