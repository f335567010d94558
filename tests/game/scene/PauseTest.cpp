#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/platform/Audio.h"
#include "engine/ui/Image.h"
#include "framework/core/Events.h"
#include "framework/core/PauseState.h"
#include "framework/ui/ButtonColor.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/ui/Pause.h"
#include "game/ui/Start.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameRun;
using SceneTests::GameTest;
using SceneTests::Raised;
using Tessel::Events;
using Tessel::Core::PauseState;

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

namespace {

// Where on the road through two levels a pause comes.
enum class At { StartScreen, Play, Weighing, Success, Cover };

// What befalls the game while it is paused, as the hosts and a portal tell it.
enum class Act { FocusLost, FocusBack, Hidden, Shown, PortalPause, PortalResume, Tap };

struct Beat {
    // After the beat before, or after the pause's moment for the first.
    float seconds;
    Act act;
};

struct PauseCase {
    const char* name;
    At at;
    std::vector<Beat> beats;
    // How long "Tap to continue" shows: from the first beat to the tap that ends the pause.
    float pausedSeconds;
};

void PrintTo(const PauseCase& c, std::ostream* out) {
    *out << c.name;
}

// The level_finish times of the two levels, in the order reported.
using FinishTimes = std::vector<int>;

// The road through two levels as a player takes it, a frame at a time: the start tap, the level
// played carefully, NEXT once the success screen has brought it in, the cover, and again, until
// the second level is reported finished. With a case, its beats come from the moment it names;
// while the game is paused the player does nothing but what the beats say.
class Road : public GameRun {
public:
    explicit Road(const PauseCase* pause = nullptr) : pause(pause), player(kFrame) {
        analytics = &Engine::Analytics::UseBackend(std::make_unique<Engine::AnalyticsRecorder>());
    }
    ~Road() override { Engine::Analytics::UseNoBackend(); }

    // False with `stuck` saying where when the road did not reach the second level's end.
    bool Travel() {
        for (int frame = 0; Finishes().size() < 2; ++frame) {
            if (frame > kFrameLimit) {
                stuck = std::string("stuck on the way to the end of level ") +
                        std::to_string(Finishes().size() + 1) + ", phase " +
                        std::to_string(static_cast<int>(phase));
                return false;
            }
            Frame();
        }
        return true;
    }

    FinishTimes Finishes() const {
        FinishTimes times;
        for (const Engine::AnalyticsEvent& event : analytics->sent) {
            for (const Engine::AnalyticsParameter& p : event.parameters) {
                if (event.name == "level_finish" && p.key == "time") {
                    times.push_back(std::get<int>(p.value));
                }
            }
        }
        return times;
    }

    // Frames the game was played in, that is not paused.
    int playedFrames() const { return frames - pausedFrames; }

    // Frames the pause screen showed, and whether game time moved in any of them.
    int pausedFrames = 0;
    bool timeMovedWhilePaused = false;
    std::string stuck;

private:
    enum class Phase { WaitingForStart, Playing, WaitingForNext, Covered };

    bool Paused() const { return Find<UI::Pause>()->gameObject()->activeSelf(); }
    bool Up(const Engine::Component* screen) const { return screen->gameObject()->activeSelf(); }

    void Frame() {
        if (pause && !started && Reached(pause->at)) {
            started = true;
            beatFrame = frames;
        }
        if (started) {
            PlayBeats();
        }
        if (Paused()) {
            const float before = Engine::Time::time();
            Advance();
            ++pausedFrames;
            timeMovedWhilePaused |= Engine::Time::time() != before;
            return;
        }
        Drive();
    }

    // The beats due by this frame, each timed from the one before.
    void PlayBeats() {
        while (next < pause->beats.size() &&
               frames >= beatFrame + Frames(pause->beats[next].seconds)) {
            beatFrame += Frames(pause->beats[next].seconds);
            Perform(pause->beats[next++].act);
        }
    }

    void Perform(Act act) {
        switch (act) {
            case Act::FocusLost:
                world.SendApplicationFocus(false);
                break;
            case Act::FocusBack:
                world.SendApplicationFocus(true);
                break;
            case Act::Hidden:
                world.SendApplicationFocus(false);
                world.SendApplicationPause(true);
                break;
            case Act::Shown:
                world.SendApplicationPause(false);
                world.SendApplicationFocus(true);
                break;
            case Act::PortalPause:
                PauseState::PortalPause();
                break;
            case Act::PortalResume:
                PauseState::PortalResume();
                break;
            case Act::Tap:
                Press(kCentre);
                break;
        }
    }

    bool Reached(At at) const {
        switch (at) {
            case At::StartScreen:
                return phase == Phase::WaitingForStart;
            case At::Play:
                return phase == Phase::Playing && phaseFrames >= Frames(5.0f);
            case At::Weighing:
                return succeeded.count == 1 && weighed.count == 0;
            case At::Success:
                return phase == Phase::WaitingForNext;
            case At::Cover:
                return phase == Phase::Covered;
        }
        return false;
    }

    // What the player does in a frame the game is not paused.
    void Drive() {
        ++phaseFrames;
        switch (phase) {
            case Phase::WaitingForStart:
                if (Up(start) && !Covered()) {
                    Press(kCentre);
                    Enter(Phase::Playing);
                }
                break;
            case Phase::Playing:
                if (Up(success)) {
                    Enter(Phase::WaitingForNext);
                } else if (player.WantsToTap()) {
                    Press(kCentre);
                }
                break;
            case Phase::WaitingForNext:
                if (Covered()) {
                    Enter(Phase::Covered);
                } else if (phaseFrames >= Frames(kResultTime)) {
                    Press(Centre(*success->nextButton->target));
                }
                break;
            case Phase::Covered:
                if (!Covered()) {
                    Enter(Phase::WaitingForStart);
                }
                break;
        }
        Advance();
    }

    // Held for this frame, lifted before the next.
    void Press(Engine::Vector2 at) {
        if (!held) {
            Engine::Input::PointerDown(at);
            held = at;
        }
    }
    void Advance() {
        Step();
        ++frames;
        if (held) {
            Engine::Input::PointerUp(*held);
            held.reset();
        }
    }
    void Enter(Phase to) {
        phase = to;
        phaseFrames = 0;
    }
    static Engine::Vector2 Centre(const Engine::Graphic& graphic) {
        Engine::Vector3 corners[4];
        static_cast<const Engine::RectTransform*>(graphic.transform())->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    static int Frames(float seconds) { return static_cast<int>(seconds / kFrame + 0.5f); }

    // The success screen brings its next button in last, after the tallies.
    static constexpr float kResultTime = 3.0f;
    // Two levels and their screens take some eighty seconds of play.
    static constexpr int kFrameLimit = static_cast<int>(300.0f / kFrame);

    const PauseCase* pause;
    UI::Start* start = Find<UI::Start>();
    UI::Success* success = Find<UI::Success>();
    ScriptedPlayer player;
    Raised succeeded{Events::GameSucceed};
    Raised weighed{Events::FinishWeight};
    Engine::AnalyticsRecorder* analytics = nullptr;
    Phase phase = Phase::WaitingForStart;
    int phaseFrames = 0;
    int frames = 0;
    bool started = false;
    std::size_t next = 0;
    int beatFrame = 0;
    std::optional<Engine::Vector2> held;
};

struct Journey {
    FinishTimes times;
    int frames = 0;
};

// The road as a player who is never interrupted goes it.
Journey Unpaused() {
    Road road;
    EXPECT_TRUE(road.Travel()) << road.stuck;
    EXPECT_EQ(road.pausedFrames, 0);
    return {road.Finishes(), road.playedFrames()};
}

struct PauseTableTest : testing::TestWithParam<PauseCase> {};

}  // namespace

// However a pause comes and goes, and wherever on the road, the level plays on to its end at the
// pace it has without one: the time it reports is the time it takes unpaused.
TEST_P(PauseTableTest, each_pause_ends_whole_and_the_level_plays_to_its_end_at_the_normal_pace) {
    const Journey unpaused = Unpaused();
    ASSERT_EQ(unpaused.times.size(), 2u);

    const PauseCase& c = GetParam();
    Road road(&c);
    ASSERT_TRUE(road.Travel()) << road.stuck;
    const FinishTimes times = road.Finishes();
    EXPECT_NEAR(road.pausedFrames * GameRun::kFrame, c.pausedSeconds, 0.05f)
        << "the pause did not end with the tap that should end it";
    EXPECT_FALSE(road.timeMovedWhilePaused) << "game time ran under the pause screen";
    for (std::size_t level = 0; level < 2; ++level) {
        EXPECT_NEAR(times[level], unpaused.times[level], 1) << "level " << level + 1;
    }
    // Also where the level's clock has stopped: the weigher, the screens and the cover. The
    // tap's own frame is the one the screens' real-time tweens may gain.
    EXPECT_NEAR(road.playedFrames(), unpaused.frames, 1) << "the road went slower or faster";
    EXPECT_FALSE(PauseState::IsPaused());
    EXPECT_FALSE(Engine::Tweens::held());
    EXPECT_FALSE(Engine::Audio::paused());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(road.log.Count(Engine::Log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    PauseTable, PauseTableTest,
    testing::Values(
        PauseCase{"tap_before_the_focus_returns",
                  At::Play,
                  {{0, Act::FocusLost}, {2, Act::Tap}, {3, Act::FocusBack}},
                  2},
        PauseCase{"focus_before_the_tap",
                  At::Play,
                  {{0, Act::FocusLost}, {2, Act::FocusBack}, {1, Act::Tap}},
                  3},
        PauseCase{"focus_lost_twice_before_the_tap",
                  At::Play,
                  {{0, Act::FocusLost},
                   {1, Act::FocusBack},
                   {1, Act::FocusLost},
                   {1, Act::FocusBack},
                   {1, Act::Tap}},
                  4},
        PauseCase{"focus_lost_twice_each_tapped_away",
                  At::Play,
                  {{0, Act::FocusLost},
                   {1, Act::Tap},
                   {2, Act::FocusBack},
                   {2, Act::FocusLost},
                   {1, Act::Tap}},
                  2},
        PauseCase{"page_hidden_then_shown",
                  At::Play,
                  {{0, Act::Hidden}, {2, Act::Shown}, {1, Act::Tap}},
                  3},
        PauseCase{"portal_pause_ignores_the_tap_until_its_resume",
                  At::Play,
                  {{0, Act::PortalPause}, {1, Act::Tap}, {1, Act::PortalResume}, {1, Act::Tap}},
                  3},
        PauseCase{"on_the_start_screen",
                  At::StartScreen,
                  {{0, Act::FocusLost}, {2, Act::Tap}, {2, Act::FocusBack}},
                  2},
        PauseCase{"while_weighing",
                  At::Weighing,
                  {{0, Act::FocusLost}, {2, Act::Tap}, {1, Act::FocusBack}},
                  2},
        PauseCase{"on_the_success_screen",
                  At::Success,
                  {{0, Act::Hidden}, {2, Act::Shown}, {1, Act::Tap}},
                  3},
        PauseCase{"under_the_cover",
                  At::Cover,
                  {{0, Act::FocusLost}, {2, Act::Tap}, {2, Act::FocusBack}},
                  2}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });
