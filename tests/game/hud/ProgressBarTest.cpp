/*
 * Checks the progress bar together with the managers that feed it. A PlayerEatFood event is
 * counted by the food manager, the progress manager turns the count into a share of the level on
 * its next frame, and the bar moves its fill towards that share by a factor of `lerp` times the
 * frame time. Each test calls Build once, after storing any level number it needs, and then starts
 * the level by event. With four items in the level, each one eaten is worth 0.25.
 */
#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/rules/FoodManager.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/ProgressManager.h"
#include "game/ui/Progress.h"
#include "game/ui/ProgressBar.h"
#include "tests/game/flow/CharacterRig.h"
#include "tests/game/hud/HudFixture.h"

using namespace Engine;
using Gulpo::UI::ProgressBar;
using Tessel::Events;

namespace {

// Below 0, while the drop-in starts at 80, so the bar has to come down to reach it.
constexpr float kRestY = -120.0f;

// A level of four items counted by the real food manager, the progress that samples it (created
// first, so it samples before the bar reads it in a frame), and the progress screen with its bar.
struct ProgressBarTest : testing::Test, HudTest::HudFixture {
    // The delays of 1000 s keep items from spawning during a test, so progress comes only from
    // Eat.
    ProgressBarTest()
        : HudTest::HudFixture(
              R"({"delay": 1000, "foodIndex": 0}, {"delay": 1000, "foodIndex": 0},
                 {"delay": 1000, "foodIndex": 0}, {"delay": 1000, "foodIndex": 0})") {
        GameObject::Create("levels")->AddComponent<Gulpo::LevelsManager>();
        GameObject::Create("food")->AddComponent<Gulpo::FoodManager>();
        GameObject::Create("progress")->AddComponent<Gulpo::ProgressManager>();
        // Sent once the managers exist but before Build, so the screen and its bar do not hear
        // this reset.
        Events::AfterGenerationReset.Call();
    }

    // `lerp` and the drop-in as the designer sets them.
    void Build(float lerp, bool animateShow, float showDelay = 0.0f) {
        {
            World::BuildScope scope;
            GameObject* screen = Child("progress");
            GameObject* barObject = Child("bar", screen);
            // Placed before the bar component is added, since this is the height the drop-in has
            // to end at.
            barObject->GetComponent<RectTransform>()->SetAnchoredPosition({0, kRestY});
            GameObject* fill = Child("fill", barObject);
            GameObject* current = Child("current", barObject);
            GameObject* next = Child("next", barObject);
            screen->AddComponent<Gulpo::UI::Progress>();
            bar = barObject->AddComponent<ProgressBar>();
            bar->progressBar = fill->AddComponent<Image>();
            bar->progressBar->SetType(Image::Type::Filled);
            bar->currentLevelText = current->AddComponent<Text>();
            bar->nextLevelText = next->AddComponent<Text>();
            bar->lerp = lerp;
            bar->animateShow = animateShow;
            bar->showDelay = showDelay;
            Finish();
        }
        world.Step(HudTest::kFrame);
    }
    // Raises the count at once, but the fill moves only with the next world step.
    void Eat(int items) {
        for (int i = 0; i < items; ++i) {
            Events::PlayerEatFood.Call(rig.MakeFood(true));
        }
    }
    float Fill() const { return bar->progressBar->fillAmount(); }
    float BarY() const { return bar->GetComponent<RectTransform>()->anchoredPosition().y; }
    // Takes the parents into account: the bar counts as hidden when only the screen above it is
    // switched off.
    bool BarShown() const { return bar->gameObject()->activeInHierarchy(); }

    FlowTest::CharacterRig rig;
    ProgressBar* bar = nullptr;
};

}  // namespace

TEST_F(ProgressBarTest, the_bar_shows_this_and_the_next_level_and_starts_empty) {
    // The stored level counts from 0, so 4 is shown as level 5 with 6 as the next.
    Prefs::SetInt("level", 4);
    Build(5.0f, false);
    Events::GameStarted.Call();
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(bar->currentLevelText->text(), "5");
    EXPECT_EQ(bar->nextLevelText->text(), "6");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FLOAT_EQ(BarY(), kRestY) << "no drop-in asked for";
}

TEST_F(ProgressBarTest, the_fill_follows_the_level_while_it_is_played) {
    Build(5.0f, false);
    Events::GameStarted.Call();
    Eat(1);
    float previous = Fill();
    // With a `lerp` of 5 and frames of 0.05 s, a quarter of the remaining gap closes per frame.
    // After 20 frames about 0.0008 of the 0.25 is left, well inside the tolerance.
    for (int frame = 0; frame < 20; ++frame) {
        world.Step(HudTest::kFrame);
        EXPECT_GE(Fill(), previous);
        EXPECT_LE(Fill(), 0.25f) << "never past the progress";
        previous = Fill();
    }
    EXPECT_NEAR(Fill(), 0.25f, 0.01f);

    Eat(3);
    RunFor(2.0f);
    EXPECT_NEAR(Fill(), 1.0f, 1e-3f);
    Events::GameSucceed.Call();
    RunFor(0.1f);
    EXPECT_FALSE(BarShown()) << "the progress screen goes with the win";
}

TEST_F(ProgressBarTest, a_jump_in_progress_is_approached_gradually_or_snapped_at_factor_one) {
    struct Case {
        float lerp;
        float firstFill;  // after one frame of kFrame, from 0 towards 1
    };
    // The factor here is a placeholder, as each case sets its own on the living bar before it
    // starts the level.
    Build(0.0f, false);
    // The factor per frame is `lerp` times 0.05: 2 gives 0.1, 20 gives exactly 1, and 100 gives 5,
    // which has to be limited to 1 or the fill would overshoot.
    for (Case c : {Case{2.0f, 0.1f}, Case{20.0f, 1.0f}, Case{100.0f, 1.0f}}) {
        Events::AfterGenerationReset.Call();
        // Lets the progress manager sample the cleared count, so that the bar does not start from
        // the full progress of the previous case.
        world.Step(HudTest::kFrame);
        bar->lerp = c.lerp;
        Events::GameStarted.Call();
        ASSERT_FLOAT_EQ(Fill(), 0.0f);
        Eat(4);
        world.Step(HudTest::kFrame);
        EXPECT_FLOAT_EQ(Fill(), c.firstFill) << "lerp " << c.lerp;
        world.Step(HudTest::kFrame);
        // For a factor of 0.1 the second frame adds a tenth of the remaining 0.9, giving 0.19.
        EXPECT_NEAR(Fill(), std::min(1.0f, c.firstFill + (1 - c.firstFill) * c.firstFill), 1e-5f)
            << "the rest shrinks by the same factor";
    }
}

TEST_F(ProgressBarTest, the_bar_drops_in_from_80_after_its_delay) {
    Build(5.0f, true, 0.5f);
    Events::GameStarted.Call();
    EXPECT_FLOAT_EQ(BarY(), 80.0f);
    RunFor(0.45f);
    EXPECT_FLOAT_EQ(BarY(), 80.0f) << "still waiting";
    // Now 0.7 s after the start, so 0.2 s past the delay and on the way down. The next wait ends
    // at 1 s, when the bar has to be at rest.
    RunFor(0.25f);
    EXPECT_LT(BarY(), 80.0f);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(BarY(), kRestY);

    // The next showing drops in to the same resting height, not 80 below the last one.
    Events::GameSucceed.Call();
    RunFor(0.1f);
    Events::GameStarted.Call();
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(BarY(), kRestY);
}

TEST_F(ProgressBarTest, after_a_lost_level_the_bar_stays_up_until_the_next_reset) {
    Build(5.0f, false);
    Events::GameStarted.Call();
    Events::GameLosed.Call();
    RunFor(0.5f);
    EXPECT_TRUE(BarShown());
    Events::AfterGenerationReset.Call();
    RunFor(0.1f);
    EXPECT_FALSE(BarShown());
}
