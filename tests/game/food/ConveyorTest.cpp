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
