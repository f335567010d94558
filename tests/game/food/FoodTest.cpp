#include <gtest/gtest.h>

#include "tests/game/food/FoodScene.h"

using namespace FoodTest;

namespace {

// Where the follower has the item, in world units along the belt.
float AlongBelt(Food* food) {
    return food->transform()->position().z;
}

}  // namespace

TEST(FoodTest, two_items_in_their_push_windows_are_both_eaten_on_one_stroke) {
    // Windows: the first from 2 to 3 s, the second from 2.6 to 3.6 s.
    FoodScene scene({{{0.0f, 0}, {0.6f, 1}}});
    scene.Reset();
    scene.StartGame();
    scene.RunUntil(2.8);
    scene.Stroke();
    scene.RunUntil(4.0);

    EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), 2);
    EXPECT_EQ(FoodManager::GetPassedFoodCount(), 0);
    EXPECT_EQ(scene.recorder->allFoodPassed, 1);
    ASSERT_EQ(scene.recorder->eatenAt.size(), 2u);
    for (const auto& [food, at] : scene.recorder->eatenAt) {
        EXPECT_LT(Vector3::Distance(at, kStomach), 1e-3f) << food->gameObject()->name();
    }
    EXPECT_TRUE(scene.Out<Food000>().empty());
    EXPECT_TRUE(scene.Out<Food001>().empty());
}

TEST(FoodTest, only_a_stroke_inside_the_window_pushes_the_item) {
    // Spawned on the first frame, the item is in its window from just after 2 s to just after
    // 3 s; each stroke below is a few frames off an edge.
    struct Case {
        std::vector<double> strokes;
        int eaten;
        int passed;
    };
    const Case cases[] = {
        {{1.96}, 0, 1},       // just before it enters: rides on
        {{1.96, 2.5}, 1, 0},  // a second stroke inside catches it
        {{2.1}, 1, 0},        // just inside
        {{3.1}, 0, 1},        // just after it left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first stroke at " << c.strokes[0]);
        FoodScene scene({{{0.0f, 0}}});
        scene.Reset();
        scene.StartGame();
        for (double at : c.strokes) {
            scene.RunUntil(at);
            scene.Stroke();
        }
        scene.RunUntil(6.0);
        EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), c.eaten);
        EXPECT_EQ(FoodManager::GetPassedFoodCount(), c.passed);
        EXPECT_EQ(scene.recorder->allFoodPassed, 1);
    }
}

// Relaxed mode's window, twice as wide about the same middle, at the same belt speed: the item is
// in it from 1.5 s to 3.5 s, so strokes just outside the normal window still push it.
TEST(FoodTest, relaxed_mode_pushes_an_item_a_stroke_just_outside_the_normal_window_would_miss) {
    struct Case {
        int relaxed;
        double stroke;
        int eaten;
    };
    const Case cases[] = {{0, 1.7, 0}, {1, 1.7, 1}, {0, 3.3, 0}, {1, 3.3, 1}, {1, 3.6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "relaxed " << c.relaxed << ", stroke at " << c.stroke);
        FoodScene scene({{{0.0f, 0}}, {{"relaxedSpeedFactor", "1"}, {"relaxedWindowFactor", "2"}}});
        Prefs::SetInt("relaxed", c.relaxed);
        scene.Reset();
        scene.StartGame();
        scene.RunUntil(c.stroke);
        scene.Stroke();
        scene.RunUntil(6.0);
        EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), c.eaten);
        EXPECT_EQ(FoodManager::GetPassedFoodCount(), 1 - c.eaten);
    }
}

TEST(FoodTest, a_stroke_while_the_character_vomits_flings_or_lets_the_item_ride_on) {
    struct Case {
        const char* pushFoodWhileVomiting;
        const char* foodPushWithParticle;
        int flung;
        std::size_t particles;
    };
    const Case cases[] = {
        {"true", "true", 1, 1},
        {"true", "false", 1, 0},
        {"false", "true", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pushFoodWhileVomiting " << c.pushFoodWhileVomiting
                                        << ", foodPushWithParticle " << c.foodPushWithParticle);
        // Junk first: its window is 2 to 3 s, the healthy item's 2.6 to 3.6 s.
        FoodScene scene({{{0.0f, 100}, {0.6f, 0}},
                         {{"pushFoodWhileVomiting", c.pushFoodWhileVomiting},
                          {"foodPushWithParticle", c.foodPushWithParticle}}});
        scene.Reset();
        scene.StartGame();
        scene.RunUntil(2.3);
        scene.Stroke();  // the junk item only
        scene.RunUntil(3.0);
        ASSERT_EQ(FoodManager::GetEatenJunkFoodCount(), 1);
        ASSERT_TRUE(scene.character->IsVomiting());
        Food* item = scene.Out<Food000>().at(0);
        scene.Stroke();
        scene.RunUntil(3.2);

        EXPECT_EQ(scene.recorder->flung, c.flung);
        if (c.flung == 1) {
            // Counted at once; the physics carries it now.
            EXPECT_EQ(FoodManager::GetPassedFoodCount(), 1);
            EXPECT_EQ(scene.recorder->allFoodPassed, 1);
            EXPECT_FALSE(item->GetComponent<Rigidbody>()->isKinematic());
            scene.RunUntil(4.0);
            // It bounced between the character and the wall, touching the character again
            // and again, and shrank away after the push delay.
            EXPECT_GE(scene.characterContacts->contacts, 2);
            EXPECT_TRUE(scene.Out<Food000>().empty());
            EXPECT_FLOAT_EQ(item->transform()->localScale().x, 1.0f);
        } else {
            EXPECT_EQ(FoodManager::GetPassedFoodCount(), 0);
            scene.RunUntil(4.7);  // past its fourth trigger at 4.6 s
            EXPECT_EQ(FoodManager::GetPassedFoodCount(), 1);
            EXPECT_EQ(scene.recorder->allFoodPassed, 1);
            EXPECT_NEAR(item->transform()->position().x, 0.0f, 1e-4f);
        }
        EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), 0);
        EXPECT_EQ(scene.Out<BamParticle>().size(), c.particles);
    }
}

TEST(FoodTest, a_reset_during_a_flight_leaves_the_item_uneaten_and_fresh_for_its_next_ride) {
    struct Case {
        const char* flight;
        std::vector<std::pair<float, int>> spawns;
        double strokeAt;
        double resetAt;
    };
    // To the stomach: 2 units at 10 per second, so 0.2 s. Flung: the push delay is 0.5 s.
    const Case cases[] = {
        {"to the stomach", {{0.0f, 0}}, 2.5, 2.6},
        {"flung", {{0.0f, 100}, {0.6f, 0}}, 3.0, 3.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flight);
        FoodScene scene(SceneConfig(c.spawns));
        scene.Reset();
        scene.StartGame();
        if (c.spawns.size() == 2) {
            scene.RunUntil(2.3);
            scene.Stroke();
        }
        scene.RunUntil(c.strokeAt);
        Food* item = scene.Out<Food000>().at(0);
        scene.Stroke();
        scene.RunUntil(c.resetAt);
        const std::size_t eatenBefore = scene.recorder->eatenAt.size();
        scene.Reset();
        const std::size_t journalAtReset = scene.recorder->journal.size();
        scene.RunUntil(c.resetAt + 2.0);

        EXPECT_EQ(scene.recorder->eatenAt.size(), eatenBefore);
        EXPECT_EQ(scene.recorder->journal.size(), journalAtReset);  // nothing more said
        EXPECT_FALSE(item->gameObject()->activeSelf());
        EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), 0);
        EXPECT_EQ(FoodManager::GetPassedFoodCount(), 0);

        // The next level: the same item (the pool's only one) starts like the first time.
        double healthyDelay = 0.0;
        for (const auto& [delay, id] : c.spawns) {
            healthyDelay += delay;
            if (id == 0) {
                break;
            }
        }
        scene.StartGame();
        scene.RunUntil(scene.now() + healthyDelay + 3 * kFrame);
        Food* again = scene.Out<Food000>().at(0);
        EXPECT_EQ(again, item);
        EXPECT_TRUE(item->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_FLOAT_EQ(item->transform()->localScale().x, 1.0f);
        EXPECT_LT(AlongBelt(item), 0.1f);
        EXPECT_NEAR(item->transform()->position().x, 0.0f, 1e-4f);
        const std::size_t journalAtSpawn = scene.recorder->journal.size();
        scene.RunUntil(scene.now() + 0.6);
        // Its count starts at 0: the first trigger it crosses is the eyes' again.
        ASSERT_GT(scene.recorder->journal.size(), journalAtSpawn);
        EXPECT_EQ(scene.recorder->journal[journalAtSpawn], "start Food000");
    }
}

TEST(FoodTest, the_stomach_point_is_taken_when_the_flight_starts) {
    FoodScene scene({{{0.0f, 0}}});
    scene.Reset();
    scene.StartGame();
    scene.RunUntil(2.5);
    scene.Stroke();
    scene.RunUntil(2.54);
    scene.stomachPoint->SetPosition(kStomach + Vector3(0.0f, 3.0f, 0.0f));
    scene.RunUntil(3.0);
    ASSERT_EQ(scene.recorder->eatenAt.size(), 1u);
    EXPECT_LT(Vector3::Distance(scene.recorder->eatenAt[0].second, kStomach), 1e-3f);
}

TEST(FoodTest, an_item_destroyed_on_the_belt_stops_hearing_the_pusher) {
    FoodScene scene({{{0.0f, 0}}});
    const int before = Events::PusherTriggered.subscriberCount();
    scene.Reset();
    scene.StartGame();
    scene.RunUntil(1.0);
    EXPECT_EQ(Events::PusherTriggered.subscriberCount(), before + 1);
    PoolsManager::DestroyElements<Food000>();
    scene.RunUntil(1.1);
    EXPECT_EQ(Events::PusherTriggered.subscriberCount(), before);
}
