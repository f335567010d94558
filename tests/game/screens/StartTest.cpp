/*
 * Checks the start screen by raising game events and stepping a fixed-length frame clock, then
 * reading the caption, the active state and the animated values of three hints. The fixture builds
 * the screen under the shared canvas, adds the manager last and runs one frame before a test body
 * starts. AfterGenerationPreReset shows the screen and GameStarted hides it after a timed delay,
 * so each loop pass must end one show before it checks the next.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "game/ui/Start.h"
#include "game/ui/StartFinger.h"
#include "game/ui/SwipeLeftRightFinger.h"
#include "game/ui/TapToStart.h"
#include "tests/game/screens/ScreensFixture.h"

using namespace Engine;
using namespace ScreensTest;
using Gulpo::StartFinger;
using Gulpo::TapToStart;
using Gulpo::UI::Start;
using Gulpo::UI::SwipeLeftRightFinger;
using Tessel::Events;

namespace {

// The start screen with its caption and the three looping hints inside it.
struct StartTest : ScreensFixture {
    StartTest() {
        {
            World::BuildScope scope;
            GameObject* screen = Ui("Start", canvas, {1080, 1920});
            start = screen->AddComponent<Start>();
            start->showTime = 0.25f;
            start->hideTime = 0.25f;
            start->levelText = UiWith<Text>("LevelText", screen);
            blink = Ui("TapToStart", screen)->AddComponent<TapToStart>();
            blink->gameObject()->AddComponent<Image>();
            // Linear fades make the expected alpha plain arithmetic: 0.25 s into a 0.5 s fade is
            // 0.5.
            blink->fadeOutSettings = {0.5f, Ease::Linear};
            blink->fadeInSettings = {0.5f, Ease::Linear};
            pulse = UiWith<StartFinger>("StartFinger", screen);
            swing = UiWith<SwipeLeftRightFinger>("SwipeFinger", screen);
            swing->leftX = -300.0f;
            swing->rightX = 300.0f;
            AddManager();
        }
        Steps(1);
    }

    bool Shown() const { return start->gameObject()->activeSelf(); }
    float Alpha() const { return blink->GetComponent<Image>()->color().a; }
    float PulseScale() const { return pulse->transform()->localScale().x; }
    float SwingX() const { return RectOf(swing->gameObject())->anchoredPosition().x; }

    Start* start = nullptr;
    TapToStart* blink = nullptr;
    StartFinger* pulse = nullptr;
    SwipeLeftRightFinger* swing = nullptr;
};

}  // namespace

TEST_F(StartTest, each_reset_shows_the_number_of_the_level_to_play_and_the_first_tap_hides_it) {
    struct Case {
        int levelsWon;
        const char* caption;
    };
    // The pref holds levels already won, so the caption is one higher: 4 gives "LEVEL 5". The
    // second case reuses the same screen and relies on the first having hidden it.
    for (Case c : {Case{0, "LEVEL 1"}, Case{4, "LEVEL 5"}}) {
        SCOPED_TRACE(c.caption);
        Prefs::SetInt("level", c.levelsWon);
        EXPECT_FALSE(Shown());
        Events::AfterGenerationPreReset.Call();
        EXPECT_TRUE(Shown());
        EXPECT_EQ(start->levelText->text(), c.caption);

        Events::GameStarted.Call();
        Run(0.25f);
        EXPECT_TRUE(Shown());  // the timed hide has not finished yet
        Steps(1);
        EXPECT_FALSE(Shown());
    }
}

TEST_F(StartTest, hints_loop_while_the_screen_shows_and_start_afresh_at_the_next_show) {
    Events::AfterGenerationPreReset.Call();
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show == 0 ? "first show" : "second show");
        // No frame has run since the show, so these starting values must be set during the event
        // call itself.
        EXPECT_FLOAT_EQ(Alpha(), 1.0f);
        EXPECT_FLOAT_EQ(PulseScale(), 1.0f);
        EXPECT_FLOAT_EQ(SwingX(), -300.0f);

        Run(0.25f);
        EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
        EXPECT_NEAR(PulseScale(), 1.0f - 0.3f * EaseValue(Ease::InSine, 0.25f / 0.3f), 1e-4f);
        EXPECT_NEAR(SwingX(), -300.0f + 600.0f * EaseValue(Ease::InOutSine, 0.25f / 1.2f), 1e-3f);

        // One blink is out and back in a second; the loop then starts over.
        Run(1.0f);
        EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
        // At 1.25 s the swing has passed its 1.2 s crossing and only just turned back from 300.
        EXPECT_GT(SwingX(), 250.0f);

        Events::GameStarted.Call();
        // Five frames: four for the 0.25 s hide and one more for it to finish.
        Run(0.3125f);
        ASSERT_FALSE(Shown());
        // The casts give the three pointers one common type, which the braced list needs.
        for (Tessel::Core::Base* hint :
             {static_cast<Tessel::Core::Base*>(blink), static_cast<Tessel::Core::Base*>(pulse),
              static_cast<Tessel::Core::Base*>(swing)}) {
            EXPECT_FALSE(hint->IsAnySequenceRunning()) << hint->gameObject()->name();
        }
        Events::AfterGenerationPreReset.Call();
    }
}
