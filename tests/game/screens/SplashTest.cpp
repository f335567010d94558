#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/tween/Ease.h"
#include "framework/core/PoolsManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/LevelsManager.h"
#include "game/ui/Lose.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"
#include "tests/game/screens/ScreensFixture.h"

using namespace Engine;
using namespace ScreensTest;
using Gulpo::UI::Lose;
using Gulpo::UI::Splash;
using Gulpo::UI::Start;
using Tessel::Events;

namespace {

constexpr float kFadeInTime = 0.5f;
constexpr float kFadeOutTime = 0.75f;
constexpr float kHideTime = 0.25f;

// The game manager with the start, lose and splash screens, the splash on top of the others as
// a cover must be. No pooled class is registered, so a reset takes nothing back.
struct SplashTest : ScreensFixture {
    SplashTest() {
        Templates::Reset();
        Tessel::Core::PoolsManager::initializer().Rearm();
        Tessel::Core::PoolsManager::initializer().EnsureRan();
        {
            World::BuildScope scope;
            GameObject* managers = GameObject::Create("managers");
            managers->AddComponent<Gulpo::GameManager>();
            managers->AddComponent<Gulpo::LevelsManager>();
            GameObject* startScreen = Ui("Start", canvas, {1080, 1920});
            start = startScreen->AddComponent<Start>();
            start->levelText = UiWith<Text>("LevelText", startScreen);
            lose = BuildLose();
            GameObject* cover = Ui("Splash", canvas, {1080, 1920});
            splash = cover->AddComponent<Splash>();
            splash->hideTime = kHideTime;
            splash->fadeInTime = kFadeInTime;
            splash->fadeOutTime = kFadeOutTime;
            splash->background = Backdrop(cover);
            AddManager();
        }
        Steps(1);
    }
    ~SplashTest() override { world.Clear(); }

    bool Covering() const { return splash->gameObject()->activeSelf(); }
    float Cover() const { return splash->background->GetFade(); }
    // Frames until the splash has hidden itself again, in seconds.
    float SecondsUntilHidden() {
        for (int frame = 1; frame <= 64; ++frame) {
            Steps(1);
            if (!Covering()) {
                return static_cast<float>(frame) * kFrame;
            }
        }
        return -1.0f;
    }

    SettingsFolder settings{{"hh"}};
    Start* start = nullptr;
    Lose* lose = nullptr;
    Splash* splash = nullptr;
};

}  // namespace

TEST_F(SplashTest, after_the_scene_loads_the_level_is_built_behind_an_opaque_cover_that_fades) {
    EXPECT_FALSE(Covering());
    EventJournal journal;
    Events::SceneLoaded.Call();
    EXPECT_TRUE(Covering());
    EXPECT_FLOAT_EQ(Cover(), 1.0f);
    EXPECT_EQ(journal.Only({"RequestForceReset", "AfterGenerationPreReset"}),
              (std::vector<std::string>{"RequestForceReset", "AfterGenerationPreReset"}));
    EXPECT_TRUE(start->gameObject()->activeSelf());

    Steps(1);
    EXPECT_GT(Cover(), 0.95f);
    EXPECT_NEAR(SecondsUntilHidden(), kFadeOutTime + kHideTime, 2 * kFrame);
    EXPECT_FLOAT_EQ(Cover(), 0.0f);
    EXPECT_EQ(journal.Count("RequestForceReset"), 1);
}

TEST_F(SplashTest, a_requested_splash_rebuilds_the_level_only_once_the_cover_is_complete) {
    EventJournal journal;
    Events::RequestSplash.Call();
    EXPECT_TRUE(Covering());
    EXPECT_FLOAT_EQ(Cover(), 0.0f);
    Run(kFadeInTime - kFrame);
    EXPECT_EQ(journal.Count("RequestForceReset"), 0);
    EXPECT_NEAR(Cover(), EaseValue(Ease::InSine, (kFadeInTime - kFrame) / kFadeInTime), 1e-4f);

    float coverAtReset = -1.0f;
    Tessel::Event<>::Subscriber probe([&] { coverAtReset = Cover(); });
    Events::RequestForceReset += probe;
    Steps(2);
    Events::RequestForceReset -= probe;
    EXPECT_EQ(journal.Count("RequestForceReset"), 1);
    EXPECT_FLOAT_EQ(coverAtReset, 1.0f);
    EXPECT_NEAR(SecondsUntilHidden(), kFadeOutTime + kHideTime, 2 * kFrame);
    EXPECT_EQ(journal.Count("RequestForceReset"), 1);
}

// The road after a lost level: the next button arms and asks for the reset, the splash covers
// the screen, the same level is set up again behind it and the start screen waits for a tap.
TEST_F(SplashTest, the_lose_next_button_leads_behind_the_cover_to_the_same_level_again) {
    Events::SceneLoaded.Call();
    Run(1.5f);
    Events::PointerDown.Call();  // the first tap starts the level
    Run(0.5f);
    ASSERT_FALSE(start->gameObject()->activeSelf());

    EventJournal journal;
    Events::GameLosed.Call();
    Run(1.0f);
    Tap(kScreenCentre);
    EXPECT_EQ(journal.Only({"ResetAvailable", "RequestReset", "RequestSplash"}),
              (std::vector<std::string>{"ResetAvailable", "RequestReset", "RequestSplash"}));
    EXPECT_TRUE(Covering());
    EXPECT_TRUE(lose->gameObject()->activeSelf());
    // The cover catches a second tap, so the button cannot ask for another reset.
    Tap(kScreenCentre);
    EXPECT_EQ(journal.Count("RequestReset"), 1);

    Run(kFadeInTime - 2 * kFrame);
    EXPECT_EQ(journal.Count("RequestForceReset"), 1);
    EXPECT_EQ(journal.Count("RequestLevelIncrease"), 0);
    Run(0.25f);
    EXPECT_FALSE(lose->gameObject()->activeSelf());
    EXPECT_TRUE(start->gameObject()->activeSelf());
    EXPECT_EQ(start->levelText->text(), "LEVEL 1");
    EXPECT_GT(SecondsUntilHidden(), 0.0f);
}
