/*
 * Counts off the items of a twelve-item level through the real FoodManager and checks the share
 * that ProgressManager makes of them. Items are reported by events, but the share is taken only as
 * a frame passes, so a test steps the world before it looks. AfterGenerationReset puts both the
 * count and the progress back to zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/core/Events.h"
#include "game/rules/FoodManager.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/ProgressManager.h"
#include "tests/game/flow/CharacterRig.h"
#include "tests/game/flow/FlowFixture.h"

using namespace Gulpo;
using Tessel::Events;

namespace {

// Puts a comma before each entry but the first, so the result fits inside a JSON array; zero items
// give an empty string.
std::string Level(int items) {
    std::string spawns;
    for (int i = 0; i < items; ++i) {
        // Nothing is spawned while the test counts items by hand.
        spawns += std::string(i ? ", " : "") + R"({"delay": 1000, "foodIndex": 0})";
    }
    return spawns;
}

// A level of twelve items counted by the real food manager, and the progress that samples it.
struct ProgressTest : testing::Test {
    // The settings are loaded in the member list, before the body adds the managers that depend on
    // them.
    ProgressTest() : settings(Level(12)) {
        Engine::GameObject::Create("levels")->AddComponent<LevelsManager>();
        Engine::GameObject::Create("food")->AddComponent<FoodManager>();
        Engine::GameObject::Create("progress")->AddComponent<ProgressManager>();
    }
    ~ProgressTest() override { world.Clear(); }

    // Items leave the belt in every way the food manager counts.
    void Count(int items) {
        for (int i = 0; i < items; ++i) {
            // `counted` runs on across calls, so the three ways keep taking turns: after Count(2)
            // the next item is one pushed while vomiting.
            switch (counted++ % 3) {
                case 0:
                    Events::PlayerEatFood.Call(rig.MakeFood(true));
                    break;
                case 1:
                    Events::FoodPassedLastTrigger.Call(rig.MakeFood(true));
                    break;
                default:
                    Events::FoodPushedWhileVomiting.Call(rig.MakeFood(false));
                    break;
            }
        }
    }
    void Frame() { world.Step(0.02f); }

    Engine::World world;
    FlowTest::SettingsFolder settings;
    FlowTest::CharacterRig rig;
    int counted = 0;
};

}  // namespace

TEST_F(ProgressTest, frames_before_the_first_reset_hold_the_progress_at_zero) {
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(ProgressManager::GetProgress(), 0.0f);
}

TEST_F(ProgressTest, the_progress_follows_the_counted_share_a_frame_at_a_time) {
    Events::AfterGenerationReset.Call();
    Count(2);  // counted before the level starts: the idle progress does not look
    Frame();
    EXPECT_FLOAT_EQ(ProgressManager::GetProgress(), 0.0f);

    // Drops the two items counted above. The next three of twelve then give 0.25, where keeping
    // the two would give 5 / 12; nine more make it 12 / 12.
    Events::AfterGenerationReset.Call();
    Events::GameStarted.Call();
    Frame();
    Count(3);
    EXPECT_FLOAT_EQ(ProgressManager::GetProgress(), 0.0f) << "sampled once a frame";
    Frame();
    EXPECT_FLOAT_EQ(ProgressManager::GetProgress(), 0.25f);

    Count(9);
    Frame();
    EXPECT_FLOAT_EQ(ProgressManager::GetProgress(), 1.0f);
    Events::GameSucceed.Call();
    for (int i = 0; i < 50; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(ProgressManager::GetProgress(), 1.0f) << "held on the result screens";

    Events::AfterGenerationReset.Call();
    EXPECT_FLOAT_EQ(ProgressManager::GetProgress(), 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(ProgressManager::GetProgress(), 0.0f);
}

TEST_F(ProgressTest, a_destroyed_manager_leaves_the_last_value_and_stops_listening) {
    Events::AfterGenerationReset.Call();
    Events::GameStarted.Call();
    Count(6);
    Frame();
    world.Clear();
    // Six of twelve gave 0.5, and a manager still subscribed would put it back to zero here.
    Events::AfterGenerationReset.Call();
    EXPECT_FLOAT_EQ(ProgressManager::GetProgress(), 0.5f);
}
