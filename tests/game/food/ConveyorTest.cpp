#include <gtest/gtest.h>

#include "tests/game/food/FoodScene.h"

using namespace FoodTest;

TEST(ConveyorTest, the_belt_texture_scrolls_at_the_current_levels_food_speed) {
    struct Case {
        int levelsWon;
        float timeScale;
        float expectedPerSecond;  // speed / conveyorLength x convoyorMultiplier
    };
    // Speeds 1, 2, 30 for levels 1 to 3; conveyorLength 10, convoyorMultiplier 2.
    const Case cases[] = {
        {0, 1.0f, 0.2f}, {1, 1.0f, 0.4f},
        {2, 1.0f, 6.0f},  // six repeats in a second, never wrapped
        {9, 1.0f, 6.0f},  // beyond the list: its last speed, like the food
        {0, 0.0f, 0.0f},  // paused game time: the belt stands still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "levels won " << c.levelsWon << ", time scale " << c.timeScale);
        FoodScene scene(
            {{{1.0f, 0}}, {{"foodSpeed", "[1, 2, 30]"}, {"convoyorMultiplier", "2"}}, c.levelsWon});
        Material* material = scene.beltRenderer->material();
        material->SetTextureOffset(Material::kMainTex, {0.3f, 0.1f});
        Time::SetTimeScale(c.timeScale);
        scene.RunUntil(1.0);
        Time::SetTimeScale(1.0f);
        Vector2 offset = material->GetTextureOffset(Material::kMainTex);
        EXPECT_FLOAT_EQ(offset.x, 0.3f);
        EXPECT_NEAR(offset.y, 0.1f + c.expectedPerSecond, 1e-4f);
        EXPECT_EQ(Conveyor::GetConveyor(), scene.conveyor);
    }
}

// The level starts in the mode the switch is in: in relaxed mode the belt scrolls slower and
// the push window is widened about its middle, never over the eyes' triggers; back in normal
// mode the scene's window returns exactly.
TEST(ConveyorTest, relaxed_mode_widens_the_push_window_about_its_middle_when_the_level_starts) {
    struct Case {
        const char* windowFactor;
        int relaxed;
        double open;
        double close;
    };
    // The scene's triggers: 0.1, then the window from 0.4 to 0.6, then 0.8.
    const Case cases[] = {
        {"2", 1, 0.3, 0.7},
        {"3", 1, 0.2, 0.79},  // 0.2 to 0.8 would reach the eyes' last trigger
        {"2", 0, 0.4, 0.6},
        {"1", 1, 0.4, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "factor " << c.windowFactor << ", relaxed " << c.relaxed);
        FoodScene scene({{{1.0f, 0}},
                         {{"foodSpeed", "[2]"},
                          {"relaxedSpeedFactor", "0.5"},
                          {"relaxedWindowFactor", c.windowFactor}}});
        Prefs::SetInt("relaxed", c.relaxed);
        scene.Reset();
        EXPECT_DOUBLE_EQ(scene.spline->triggers()[1].percent, kTriggers[1]) << "until the start";
        scene.StartGame();
        const auto& triggers = scene.spline->triggers();
        ASSERT_EQ(triggers.size(), 4u);
        EXPECT_DOUBLE_EQ(triggers[0].percent, kTriggers[0]);
        EXPECT_NEAR(triggers[1].percent, c.open, 1e-9);
        EXPECT_NEAR(triggers[2].percent, c.close, 1e-9);
        EXPECT_DOUBLE_EQ(triggers[3].percent, kTriggers[3]);
        EXPECT_EQ(triggers[1].name, "open");
        EXPECT_EQ(triggers[2].name, "close");

        Material* material = scene.beltRenderer->material();
        const float before = material->GetTextureOffset(Material::kMainTex).y;
        scene.RunUntil(1.0);
        const float perSecond = c.relaxed ? 0.1f : 0.2f;  // speed / conveyorLength
        EXPECT_NEAR(material->GetTextureOffset(Material::kMainTex).y - before, perSecond, 1e-3f);
    }
}

// The switch flipped off between two levels: the next start puts the scene's window back.
TEST(ConveyorTest, a_level_started_in_normal_mode_after_a_relaxed_one_has_the_scenes_window) {
    FoodScene scene({{{1.0f, 0}}, {{"relaxedWindowFactor", "2"}}});
    Prefs::SetInt("relaxed", 1);
    scene.Reset();
    scene.StartGame();
    Prefs::SetInt("relaxed", 0);
    scene.Reset();
    scene.StartGame();
    EXPECT_DOUBLE_EQ(scene.spline->triggers()[1].percent, kTriggers[1]);
    EXPECT_DOUBLE_EQ(scene.spline->triggers()[2].percent, kTriggers[2]);
}
