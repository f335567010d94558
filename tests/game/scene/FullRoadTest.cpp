/*
 * Plays the booted game through taps and raised events and checks which screens are up at each
 * stage, from the start screen through a win or a loss to the next start. Before a test body
 * begins, the fixture has booted a fresh run and stepped it until the splash cleared. Visible()
 * then takes a snapshot of the screens, which is compared whole with one of the expected
 * constants. Game time moves only through the fixture's frame steps, so a check sees the state of
 * the last frame stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/UI.h"
#include "framework/ui/ButtonColor.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/VibrationManager.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/LevelsManager.h"
#include "game/ui/Coins.h"
#include "game/ui/Game.h"
#include "game/ui/Lose.h"
#include "game/ui/Pause.h"
#include "game/ui/Progress.h"
#include "game/ui/Settings.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;
using SceneTests::Raised;
using Tessel::Events;

namespace {

// Long enough for any screen of the canvas to finish coming up or going away.
constexpr float kSettleTime = 1.0f;
// The success screen brings its next button in last, after the tallies.
constexpr float kResultTime = 2.5f;

// Which screens are up, in the order the canvas stacks them.
struct Screens {
    // Visible() fills these by position, and all are bool, so reordering them here without
    // reordering it there would still compile and mix up the screens.
    bool start, settings, coins, progress, success, lose, splash;
    bool operator==(const Screens&) const = default;
};

// The test framework picks this up to print a failed comparison, so a mismatch names each screen
// and its state.
std::ostream& operator<<(std::ostream& out, const Screens& s) {
    return out << "start " << s.start << ", settings " << s.settings << ", coins " << s.coins
               << ", progress " << s.progress << ", success " << s.success << ", lose " << s.lose
               << ", splash " << s.splash;
}

struct FullRoadTest : GameTest {
    template <typename T>
    bool Up() const {
        // Find also returns hidden objects, so a screen that is down gives false here. activeSelf
        // reads the object's own flag and not its parents'.
        return Find<T>()->gameObject()->activeSelf();
    }
    Screens Visible() const {
        return {Up<UI::Start>(),   Up<UI::Settings>(), Up<UI::Coins>(), Up<UI::Progress>(),
                Up<UI::Success>(), Up<UI::Lose>(),     Up<UI::Splash>()};
    }
    std::string LevelCaption() const { return Find<UI::Start>()->levelText->text(); }
};

// The splash counts too, so the cover must be gone before a snapshot can match.
constexpr Screens kStartScreen{.start = true,
                               .settings = true,
                               .coins = true,
                               .progress = false,
                               .success = false,
                               .lose = false,
                               .splash = false};
constexpr Screens kPlaying{.start = false,
                           .settings = false,
                           .coins = true,
                           .progress = true,
                           .success = false,
                           .lose = false,
                           .splash = false};
// The progress bar stays up over a lost level until the next one is set up.
constexpr Screens kLost{.start = false,
                        .settings = false,
                        .coins = true,
                        .progress = true,
                        .success = false,
                        .lose = true,
                        .splash = false};
// Unlike a loss, a win takes the progress bar down.
constexpr Screens kWon{.start = false,
                       .settings = false,
                       .coins = true,
                       .progress = false,
                       .success = true,
                       .lose = false,
                       .splash = false};

}  // namespace

TEST_F(FullRoadTest, two_levels_from_the_splash_through_a_win_to_the_next_start_screen) {
    // The fixture recorded this right after loading. By now the cover has cleared, so asking
    // Up<UI::Splash>() would come too late.
    EXPECT_TRUE(coveredOnLoad) << "the first level must be set up behind the cover";
    Run(kSettleTime);
    EXPECT_EQ(Visible(), kStartScreen);
    EXPECT_EQ(LevelCaption(), "LEVEL 1");

    Tap();
    Run(kSettleTime);
    EXPECT_EQ(Visible(), kPlaying);

    PlayCleanlyUntilWeighed();
    // The button tapped below must have come in first, which kSettleTime would not allow for.
    Run(kResultTime);
    ASSERT_EQ(Visible(), kWon);

    TapOn(*Find<UI::Success>()->nextButton->target);
    EXPECT_TRUE(Up<UI::Splash>()) << "the next level is set up behind the cover";
    // Stepping frame by frame, for at most 120 frames or two seconds, stops as soon as the start
    // screen is up. A fixed wait could run past the moment when the cover still hides the change.
    for (int frame = 0; !Up<UI::Start>() && frame < 120; ++frame) {
        Step();
    }
    ASSERT_TRUE(Up<UI::Start>());
    Step();
    EXPECT_TRUE(Up<UI::Splash>());
    EXPECT_FALSE(Up<UI::Success>()) << "the old result must not show through the fading cover";
    RunWhileCovered();
    Run(kSettleTime);
    EXPECT_EQ(Visible(), kStartScreen);
    EXPECT_EQ(LevelCaption(), "LEVEL 2");
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);
}

// The shipped settings lose a level on its third junk item; trying again replays it.
TEST_F(FullRoadTest, the_third_junk_item_loses_the_level_and_trying_again_replays_it) {
    Tap();
    Gulpo::ScriptedPlayer player(kFrame, Gulpo::PlayerPolicy::JunkOnly);
    Raised lost(Events::GameLosed);
    Raised weighed(Events::FinishWeight);
    // Ends on the loss or after kLevelTimeLimit, and the assertion below tells the two apart.
    PlayUntil(player, kLevelTimeLimit, [&lost] { return lost.count > 0; });
    ASSERT_EQ(lost.count, 1) << "the level was never lost";
    EXPECT_EQ(FoodManager::GetEatenJunkFoodCount(), 3);
    Run(kResultTime);
    EXPECT_EQ(Visible(), kLost);
    EXPECT_EQ(weighed.count, 0) << "a lost level is not weighed";
    // The player goes on counting, so the number is copied before the tap to compare against.
    const int strokes = player.strokes;
    Tap();
    EXPECT_EQ(player.strokes, strokes) << "the pusher is idle after the loss";

    TapOn(*Find<UI::Lose>()->nextButton->target);
    EXPECT_TRUE(Up<UI::Splash>());
    RunWhileCovered();
    Run(kSettleTime);
    EXPECT_EQ(Visible(), kStartScreen);
    EXPECT_EQ(LevelCaption(), "LEVEL 1");
    EXPECT_EQ(LevelsManager::GetLevelIndex(), 0);
    EXPECT_EQ(FoodManager::GetEatenJunkFoodCount(), 0);
    EXPECT_TRUE(FoodManager::GetPassedFoodProgress() == 0.0f) << "the level starts afresh";

    Tap();
    PlayCleanlyUntilWeighed();
    // This counter has been listening since the first attempt, so a count still at 1 means the
    // replay was not lost.
    EXPECT_EQ(lost.count, 1);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);
}

// The open shop's backdrop takes the taps that miss its buttons, so that they start no level.
TEST_F(FullRoadTest, only_buttons_the_splash_cover_the_pause_screen_and_the_shop_take_the_pointer) {
    std::vector<Engine::Graphic*> graphics;
    // Starts from the parent of the start screen and includes inactive objects, so screens that
    // are down now are checked as well.
    Find<UI::Start>()->transform()->parent()->gameObject()->GetComponentsInChildren(graphics, true);
    ASSERT_FALSE(graphics.empty());
    for (Engine::Graphic* graphic : graphics) {
        const Engine::GameObject* object = graphic->gameObject();
        if (object->transform()->parent()->gameObject()->GetComponent<UI::Splash>()) {
            continue;  // the cover takes taps only while a level goes
        }
        const bool allowed =
            object->GetComponent<Tessel::UI::ButtonColor>() != nullptr ||
            (object->transform()->parent()->gameObject()->GetComponent<UI::Pause>() != nullptr &&
             object->name() == "Background") ||
            object == Find<UI::ShopScreen>()->panel || object->name() == "InputSurface";
        // Equality checks both ways: a decoration that takes the pointer fails, and so does a
        // button that ignores it.
        EXPECT_EQ(graphic->raycastTarget(), allowed) << object->name();
    }
}

// The cover holds taps back while the old level goes and lets the first one of the new level
// through as it fades away.
TEST_F(FullRoadTest, a_tap_while_the_cover_fades_away_starts_the_new_level) {
    // Raising the events directly brings the cover up without a level having to be won first.
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    Step();
    ASSERT_TRUE(Up<UI::Splash>());
    Tap();
    EXPECT_FALSE(GameManager::IsGameStarted()) << "a tap while the cover comes up is held back";
    int resets = 0;
    Tessel::Delegate<> onReset([&resets] { ++resets; });
    Events::AfterGenerationReset += onReset;
    // Stops on the frame that raises the reset, while the cover is still fading. Waiting for the
    // cover to clear would miss the case under test.
    for (int frame = 0; resets == 0 && frame < 120; ++frame) {
        Step();
    }
    // Comes before the assertions because a failing ASSERT leaves the test at once, while the
    // event lives on and the handler refers to the local counter.
    Events::AfterGenerationReset -= onReset;
    ASSERT_EQ(resets, 1);
    ASSERT_TRUE(Up<UI::Splash>()) << "still fading";
    Tap();
    EXPECT_TRUE(GameManager::IsGameStarted());
}

// 44 CSS pixels on the common tall phone, drawn at one screen pixel per CSS pixel here.
TEST_F(FullRoadTest, every_button_of_the_start_screen_is_a_finger_wide_on_a_tall_phone) {
    Engine::Screen::SetResolution(390, 844);
    Run(kSettleTime);
    // Unfolds the switches.
    TapOn(*Find<UI::Settings>()->settingsButton->GetComponent<Engine::Image>());
    Run(kSettleTime);
    std::vector<Tessel::UI::ButtonColor*> buttons;
    Find<UI::Settings>()->gameObject()->GetComponentsInChildren(buttons, true);
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GE(buttons.size(), 3u);
    for (Tessel::UI::ButtonColor* button : buttons) {
        Engine::Vector3 corners[4];
        // Corners 0 and 2 are diagonal opposites, so their differences give width and height: x
        // from 20 to 68 is 48 wide and passes, 20 to 60 is 40 and fails.
        static_cast<const Engine::RectTransform*>(button->transform())->GetWorldCorners(corners);
        EXPECT_GE(std::abs(corners[2].x - corners[0].x), 44.0f) << button->gameObject()->name();
        EXPECT_GE(std::abs(corners[2].y - corners[0].y), 44.0f) << button->gameObject()->name();
        EXPECT_TRUE(button->GetComponent<Engine::Graphic>()->raycastTarget())
            << button->gameObject()->name() << " takes taps over all of it";
    }
    // The default tap point, 540 by 960, is the centre only at this resolution and lies outside a
    // screen 390 wide.
    Engine::Screen::SetResolution(1080, 1920);
}

TEST_F(FullRoadTest, the_settings_fold_out_switches_haptics_off_without_starting_the_level) {
    Run(kSettleTime);
    // Each run starts with a new store in memory, so no earlier test's choice carries over. The
    // tap below proves something only if haptics start out on.
    ASSERT_TRUE(VibrationManager::IsVibrationEnabled());
    auto* settings = Find<UI::Settings>();
    TapOn(*settings->settingsButton->GetComponent<Engine::Image>());
    // TapOn aims at where the graphic is at that moment, so the switches must have finished
    // unfolding before one is tapped.
    Run(kSettleTime);
    TapOn(*settings->hapticImage);
    Run(kSettleTime);

    EXPECT_FALSE(VibrationManager::IsVibrationEnabled());
    // A started level would show here as the start screen down and the progress bar up.
    EXPECT_EQ(Visible(), kStartScreen) << "taps on the fold-out never reach the play area";
}
