// The game in a real window on a virtual display: ctest runs this under xvfb-run with Mesa.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <stb/stb_image.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/native/AssetWatcher.h"
#include "app/native/LevelRestart.h"
#include "app/native/NextButton.h"
#include "app/native/Screenshot.h"
#include "app/native/WindowHost.h"
#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "game/players/ScriptedPlayer.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/LevelsManager.h"
#include "game/scene/GameScene.h"
#include "game/ui/Coins.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/Settings.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"
#include "game/ui/Success.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/game/scene/GameFixture.h"

using Gulpo::Host::Image;
using Gulpo::Host::ScriptedResult;
using Gulpo::Host::WindowHost;

namespace {

// Colours that each cover a visible share of the middle half of the picture, after rounding
// every channel to 3 bits: a flat or merely shaded background gives a handful, a scene with a
// character, a belt, food and a HUD gives many.
int SolidColours(const Image& image) {
    std::map<int, int> counts;
    int pixels = 0;
    for (int y = image.height / 4; y < image.height * 3 / 4; ++y) {
        for (int x = 0; x < image.width; ++x, ++pixels) {
            const std::uint8_t* p = image.Pixel(x, y);
            ++counts[(p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5)];
        }
    }
    int solid = 0;
    for (const auto& [colour, count] : counts) {
        solid += count * 500 >= pixels;
    }
    return solid;
}

template <typename T>
bool Shown(const Engine::World& world) {
    const T* found = Engine::FindObjectOfType<T>(world, true);
    return found && found->gameObject()->activeSelf();
}

struct PauseJournal {
    PauseJournal() {
        subscriptions.Add(Tessel::Events::ApplicationPaused, {this, &PauseJournal::OnPaused});
        subscriptions.Add(Tessel::Events::ApplicationResumed, {this, &PauseJournal::OnResumed});
    }
    void OnPaused() { ++paused; }
    void OnResumed() { ++resumed; }
    int paused = 0;
    int resumed = 0;
    Tessel::Subscriptions subscriptions;
};

constexpr float kFrame = 1.0f / 60.0f;

// Cuts the level list of the GameSettings in `assets` to its first `count` levels.
void SetLevels(const std::filesystem::path& assets, int count) {
    const std::filesystem::path file = assets / "GameSettings.json";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t list = text.find('[', text.find("\"levels\""));
    std::string levels;
    for (int i = 1; i <= count; ++i) {
        levels +=
            std::string(i > 1 ? ", " : "") + "\"levels/level0" + std::to_string(i) + ".json\"";
    }
    text.replace(list + 1, text.find(']', list) - list - 1, levels);
    std::ofstream(file) << text;
}

constexpr int Frames(float seconds) {
    return static_cast<int>(seconds / kFrame);
}

// What the player saw of one level: the start screen's caption and the level's number when it
// tapped, and the balance then and once the success screen showed.
struct PlayedLevel {
    int number = 0;
    std::string caption;
    int balanceAtStart = 0;
    int balanceAtSuccess = -1;
};

// A player at the window, frame by frame as the host's script: taps the start screen, plays the
// level with the careful scripted player, and presses the success screen's next button where it
// is once it has popped up, until the last level's success screen shows its button. A screen
// that does not come in time stops the run, and `stuck` says which.
class Playthrough {
public:
    Playthrough(const Engine::World& world, int levels)
        : levelsToPlay(levels),
          start(Engine::FindObjectOfType<Gulpo::UI::Start>(world, true)),
          splash(Engine::FindObjectOfType<Gulpo::UI::Splash>(world, true)),
          success(Engine::FindObjectOfType<Gulpo::UI::Success>(world, true)),
          next(world),
          player(kFrame) {}

    bool BeforeStep(int frame) {
        if (held) {
            Engine::Input::PointerUp(*held);
            held.reset();
        }
        switch (phase) {
            case Phase::WaitingForStart:
                TapStartWhenUp(frame);
                break;
            case Phase::Playing:
                PlayUntilSuccess(frame);
                break;
            case Phase::WaitingForNext:
                if (next.IsUp() && static_cast<int>(levels.size()) == levelsToPlay) {
                    return false;
                }
                PressNextWhenUp(frame);
                break;
        }
        return !TimedOut(frame);
    }

    std::vector<PlayedLevel> levels;
    std::string stuck;

private:
    enum class Phase { WaitingForStart, Playing, WaitingForNext };

    static bool Up(const Engine::Component* screen) { return screen->gameObject()->activeSelf(); }
    static Engine::Vector2 Centre() {
        return {Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f};
    }
    void TapStartWhenUp(int frame) {
        if (Up(start) && !Up(splash)) {
            levels.push_back({Gulpo::LevelsManager::GetLevel(), start->levelText->text(),
                              Gulpo::CoinsManager::GetCoinsCount()});
            Tap(Centre());
            Enter(Phase::Playing, frame);
        }
    }
    void PlayUntilSuccess(int frame) {
        if (!Up(success)) {
            player.PlayFrame(Centre());
            return;
        }
        player.EndPress(Centre());
        levels.back().balanceAtSuccess = Gulpo::CoinsManager::GetCoinsCount();
        Enter(Phase::WaitingForNext, frame);
    }
    void PressNextWhenUp(int frame) {
        if (next.IsUp()) {
            Tap(next.Centre());
            Enter(Phase::WaitingForStart, frame);
        }
    }
    // Pressed on this frame, lifted on the next.
    void Tap(Engine::Vector2 where) {
        Engine::Input::PointerDown(where);
        held = where;
    }
    void Enter(Phase to, int frame) {
        phase = to;
        phaseStart = frame;
    }
    // A screen comes within seconds; the longest level lasts about a minute.
    bool TimedOut(int frame) {
        struct Limit {
            const char* waitingFor;
            int frames;
        };
        static constexpr Limit limits[] = {{"the start screen", Frames(30.0f)},
                                           {"the level's end", Frames(180.0f)},
                                           {"the next button", Frames(30.0f)}};
        const Limit& limit = limits[static_cast<int>(phase)];
        if (frame - phaseStart < limit.frames) {
            return false;
        }
        stuck = std::string("waited in vain for ") + limit.waitingFor + " with " +
                std::to_string(levels.size()) + " level(s) started";
        return true;
    }

    const int levelsToPlay;
    const Gulpo::UI::Start* start;
    const Gulpo::UI::Splash* splash;
    const Gulpo::UI::Success* success;
    const Gulpo::Host::NextButton next;
    Gulpo::ScriptedPlayer player;
    std::optional<Engine::Vector2> held;
    Phase phase = Phase::WaitingForStart;
    int phaseStart = 0;
};

struct WindowTest : testing::Test {
    WindowTest() { SceneTests::BootFreshRun(); }
    ~WindowTest() override { SceneTests::EndRun(); }

    Engine::World world;
    WindowHost host;
    Engine::Log::Sink log;
};

}  // namespace

TEST_F(WindowTest,
       a_tapped_level_draws_a_full_frame_in_few_calls_and_pauses_when_the_focus_leaves) {
    std::string error;
    ASSERT_EQ(
        host.Open({.width = 540, .height = 960, .title = "Gulpo", .exactPixels = true}, &error),
        WindowHost::OpenStatus::Opened)
        << error;

    ScriptedResult start = host.RunScripted(world, {.frames = 120, .taps = {}});
    ASSERT_FALSE(Shown<Gulpo::UI::Splash>(world)) << "the splash never cleared";
    ASSERT_TRUE(Shown<Gulpo::UI::Start>(world));
    EXPECT_FALSE(Gulpo::GameManager::IsGameStarted());
    EXPECT_GE(SolidColours(start.lastFrame), 6) << "the start screen looks blank";

    ScriptedResult play = host.RunScripted(world, {.frames = 300, .taps = {0}});
    EXPECT_TRUE(Gulpo::GameManager::IsGameStarted());
    EXPECT_FALSE(Shown<Gulpo::UI::Start>(world));
    ASSERT_EQ(play.lastFrame.width, 540);
    ASSERT_EQ(play.lastFrame.height, 960);
    EXPECT_GE(SolidColours(play.lastFrame), 8) << "the level in play looks blank";
    EXPECT_GT(play.lastStats.drawCalls, 0);
    EXPECT_LT(play.lastStats.drawCalls, 60);
    EXPECT_GT(play.lastStats.triangles, 0);
    EXPECT_EQ(play.firstError, 0u) << "GL error first seen on frame " << play.errorFrame;
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);

    // What --screenshot writes reads back the same.
    const TempDir dir;
    const std::filesystem::path file = dir / "shot.png";
    ASSERT_TRUE(Gulpo::Host::WritePng(file, play.lastFrame, &error)) << error;
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> read(
        stbi_load(file.string().c_str(), &width, &height, &channels, 4), &stbi_image_free);
    ASSERT_TRUE(read) << stbi_failure_reason();
    ASSERT_EQ(width * height * 4, static_cast<int>(play.lastFrame.rgba.size()));
    EXPECT_TRUE(std::equal(play.lastFrame.rgba.begin(), play.lastFrame.rgba.end(), read.get()));

    // In the player's loop, another window taking the focus pauses the game, as a phone's app
    // switcher would.
    PauseJournal journal;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* other = glfwCreateWindow(64, 64, "other", nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    host.RunInteractive(world, 3);
    glfwDestroyWindow(other);
    EXPECT_EQ(journal.paused, 1);
    EXPECT_EQ(journal.resumed, 0);
}

// Two levels as a player goes through them in the window: the start screen, level 1 to its
// success screen, NEXT pressed where it shows, and level 2 to its success screen, every frame
// drawn by the real renderer.
TEST_F(WindowTest, a_player_goes_through_two_levels_pressing_next_where_it_shows) {
    std::string error;
    // The smallest window the host opens, which the software renderer draws quickest: some four
    // thousand frames go by.
    ASSERT_EQ(
        host.Open({.width = 180, .height = 320, .title = "Gulpo", .exactPixels = true}, &error),
        WindowHost::OpenStatus::Opened)
        << error;

    Playthrough playthrough(world, 2);
    int framesSeen = 0;
    auto beforeStep = [&](int frame) {
        EXPECT_EQ(frame, framesSeen++);
        return playthrough.BeforeStep(frame);
    };
    // The two levels and their screens take about 70 s of game; the limit only stops a fault.
    ScriptedResult run =
        host.RunScripted(world, {.frames = Frames(400.0f), .taps = {}, .beforeStep = beforeStep});

    ASSERT_EQ(playthrough.stuck, "");
    ASSERT_EQ(playthrough.levels.size(), 2u);
    EXPECT_EQ(run.framesDrawn, framesSeen) << "the run ends on the frame its script stops";
    int balance = 0;
    for (int i = 0; i < 2; ++i) {
        const PlayedLevel& level = playthrough.levels[i];
        EXPECT_EQ(level.number, i + 1);
        EXPECT_EQ(level.caption, "LEVEL " + std::to_string(i + 1));
        EXPECT_EQ(level.balanceAtStart, balance) << "level " << level.number;
        EXPECT_GT(level.balanceAtSuccess, level.balanceAtStart) << "level " << level.number;
        balance = level.balanceAtSuccess;
    }
    EXPECT_TRUE(Gulpo::GameManager::IsGameSucceed());
    EXPECT_EQ(run.firstError, 0u) << "GL error first seen on frame " << run.errorFrame;
    EXPECT_GE(run.fewestDrawCalls, 1);
    EXPECT_LT(run.mostDrawCalls, 60);
    EXPECT_GE(SolidColours(run.lastFrame), 8) << "the success screen looks blank";
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 0);
}

// What a frame reported reaches the analytics file before the next frame, in the player's loop
// and in a scripted run alike, not only when the window closes: a long session would fill the
// queue and drop the oldest events.
TEST_F(WindowTest, analytics_sent_in_a_frame_reach_their_file_between_frames) {
    std::string error;
    ASSERT_EQ(
        host.Open({.width = 180, .height = 320, .title = "Gulpo", .exactPixels = true}, &error),
        WindowHost::OpenStatus::Opened)
        << error;
    const TempDir folder;
    const std::filesystem::path file = folder / Engine::FileAnalytics::kFileName;
    Engine::Analytics::UseBackend(std::make_unique<Engine::FileAnalytics>(file));
    const std::pair<const char*, std::function<void()>> runs[] = {
        {"interactive", [&] { host.RunInteractive(world, 1); }},
        {"scripted", [&] { host.RunScripted(world, {.frames = 1, .taps = {}}); }},
    };
    int lines = 0;
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        Engine::Analytics::ReportEvent(name, {});
        Engine::Analytics::SendBufferedEvents();
        run();
        std::ifstream in(file);
        std::string line;
        for (int i = 0; i <= lines; ++i) {
            std::getline(in, line);
        }
        ++lines;
        EXPECT_EQ(line, std::string(R"({"event":")") + name + R"(","parameters":{}})");
    }
    Engine::Analytics::UseNoBackend();
}

// The window plays on past frames that throw: the first failure is logged with its frame, the
// rest only counted, whether the script of a scripted run throws or, in the player's loop, the
// analytics flush between frames does.
TEST_F(WindowTest, frames_that_throw_are_logged_once_counted_and_played_past) {
    std::string error;
    ASSERT_EQ(
        host.Open({.width = 180, .height = 320, .title = "Gulpo", .exactPixels = true}, &error),
        WindowHost::OpenStatus::Opened)
        << error;
    auto brokenFromFrame3 = [](int frame) {
        if (frame >= 3) {
            throw std::runtime_error("the script broke");
        }
        return true;
    };

    ScriptedResult run =
        host.RunScripted(world, {.frames = 10, .taps = {}, .beforeStep = brokenFromFrame3});
    EXPECT_EQ(run.framesDrawn, 10);
    EXPECT_EQ(host.frameGuard().failures(), 7);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("frame 3 failed: the script broke"));

    struct FlushThatThrows final : Engine::AnalyticsBackend {
        bool Send(std::span<const Engine::AnalyticsEvent> /*events*/) override { return true; }
        void Flush() override { throw std::runtime_error("the disk is gone"); }
    };
    Engine::Analytics::UseBackend(std::make_unique<FlushThatThrows>());
    host.RunInteractive(world, 3);
    Engine::Analytics::UseNoBackend();
    // The script threw before the world stepped from frame 3 on; the flush, after each step.
    EXPECT_EQ(Engine::Time::frameCount(), 3 + 3) << "the player's loop went on";
    EXPECT_EQ(host.frameGuard().failures(), 10);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 1) << "later failures are counted, not logged";
}

// gulpo --watch in the window: a level file edited while the game runs is played at the next
// level, and a toast says it was reloaded; a broken edit puts the loader's message on a banner
// under the HUD as soon as it is saved, the game going on with the last good levels, and the
// banner goes as soon as a save fixes it. Three short levels of the test's own, two healthy
// items each.
struct WatchTest : testing::Test {
    WatchTest() {
        std::filesystem::copy(SceneTests::SourceDir() / "assets", assets,
                              std::filesystem::copy_options::recursive);
        for (int number = 1; number <= 3; ++number) {
            WriteLevel(number, 2);
        }
        SetLevels(assets, 3);
        SceneTests::BootFreshRun(assets);
    }
    ~WatchTest() override { SceneTests::EndRun(); }

    // Level `number` of `items` healthy items.
    void WriteLevel(int number, int items) const {
        std::string spawns;
        for (int i = 0; i < items; ++i) {
            spawns += std::string(i ? ", " : "") + R"({"delay": 0.8, "foodIndex": 0})";
        }
        std::ofstream(LevelFile(number))
            << R"({"class": "Level", "foodSpawnSettings": [)" << spawns << "]}";
    }
    std::filesystem::path LevelFile(int number) const {
        return assets / "levels" / ("level0" + std::to_string(number) + ".json");
    }

    void Open() {
        std::string error;
        ASSERT_EQ(
            host.Open({.width = 180, .height = 320, .title = "Gulpo", .exactPixels = true}, &error),
            WindowHost::OpenStatus::Opened)
            << error;
        watcher =
            Engine::GameObject::Create("AssetWatcher")->AddComponent<Gulpo::Host::AssetWatcher>();
        ASSERT_TRUE(watcher->Watch(assets));
    }

    const TempDir folder;
    const std::filesystem::path assets = folder / "assets";
    Engine::World world;
    WindowHost host;
    Engine::Log::Sink log;
    Gulpo::Host::AssetWatcher* watcher = nullptr;
};

bool Active(const Engine::Text* text) {
    return text && text->gameObject()->activeInHierarchy();
}

// The lowest and the highest edge of `transform`'s rectangle on the screen.
std::pair<float, float> Extent(const Engine::Transform* transform) {
    Engine::Vector3 corners[4];
    static_cast<const Engine::RectTransform*>(transform)->GetWorldCorners(corners);
    auto [low, high] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {low, high};
}

// The bottom of the top row of the HUD as it stands in play: the progress bar, the coin
// balance and the settings gear.
float HudBottom(const Engine::World& world) {
    const Engine::Transform* row[] = {
        Engine::FindObjectOfType<Gulpo::UI::ProgressBar>(world, true)->transform(),
        Engine::FindObjectOfType<Gulpo::UI::Coins>(world, true)->holder->transform(),
        Engine::FindObjectOfType<Gulpo::UI::Settings>(world, true)->visualHolder->transform(),
    };
    float bottom = std::numeric_limits<float>::infinity();
    for (const Engine::Transform* transform : row) {
        bottom = std::min(bottom, Extent(transform).first);
    }
    return bottom;
}

TEST_F(WatchTest, an_edit_plays_next_and_a_broken_one_shows_under_the_hud_until_it_is_fixed) {
    Open();
    Playthrough playthrough(world, 3);
    std::vector<int> healthyOnLevel;
    std::vector<std::string> messageAtStart;
    std::vector<bool> toastAtStart;
    std::filesystem::path broken;
    int levelStartFrame = 0;
    std::string messageInLevel2, messageAfterFix;
    bool toastGoneInLevel2 = false;
    float bannerTop = 0.0f, hudBottom = 0.0f;
    auto beforeStep = [&](int frame) {
        const bool going = playthrough.BeforeStep(frame);
        const std::size_t level = playthrough.levels.size();
        // The file of the level after this one: a run may start past the first.
        const int next = (Gulpo::LevelsManager::GetLevelIndex() + 1) % 3 + 1;
        if (level > healthyOnLevel.size()) {
            healthyOnLevel.push_back(Gulpo::FoodManager::GetHealthFoodCountOnLevel());
            messageAtStart.push_back(watcher->message());
            toastAtStart.push_back(Active(watcher->toastText()));
            levelStartFrame = frame;
            if (level == 1) {
                WriteLevel(next, 3);
            } else if (level == 2) {
                broken = LevelFile(next);
                std::ofstream(broken) << R"({"class": "Level",)";
            } else {
                std::ofstream(broken)
                    << R"({"class": "Level", "foodSpawnSettings": [{"delay": 1, "foodIndex": 0}]})";
            }
        }
        // Long enough after the save for the check to have settled, long before the level ends.
        if (frame == levelStartFrame + Frames(1.0f)) {
            if (level == 2) {
                messageInLevel2 = watcher->message();
                toastGoneInLevel2 = !Active(watcher->toastText());
                bannerTop = Extent(watcher->shownText()->transform()->parent()).second;
                hudBottom = HudBottom(world);
            } else if (level == 3) {
                messageAfterFix = Active(watcher->shownText()) ? watcher->message() : "";
            }
        }
        return going;
    };
    ScriptedResult run =
        host.RunScripted(world, {.frames = Frames(400.0f), .taps = {}, .beforeStep = beforeStep});

    ASSERT_EQ(playthrough.stuck, "");
    ASSERT_EQ(healthyOnLevel, (std::vector<int>{2, 3, 2}));
    EXPECT_EQ(toastAtStart, (std::vector<bool>{false, true, false}));
    ASSERT_NE(watcher->toastText(), nullptr);
    EXPECT_EQ(watcher->toastText()->text(), "Reloaded");
    EXPECT_TRUE(toastGoneInLevel2) << "the toast stays a moment only";

    // Shown at once, before the level it breaks; the path is the one inside the folder.
    const std::string inside = broken.lexically_relative(assets).generic_string();
    EXPECT_EQ(messageInLevel2.rfind(inside + ": line 1, column", 0), 0u) << messageInLevel2;
    EXPECT_EQ(messageAtStart[2], messageInLevel2) << "the last good levels play on";
    EXPECT_LT(bannerTop, hudBottom) << "the banner covers the top row of the HUD";
    EXPECT_EQ(messageAfterFix, "") << "the fixed file still shows as broken";
    EXPECT_EQ(watcher->message(), "");
    EXPECT_TRUE(Gulpo::GameManager::IsGameSucceed()) << "the third level played to its end";
    EXPECT_EQ(run.firstError, 0u) << "GL error first seen on frame " << run.errorFrame;
    EXPECT_EQ(log.Count(Engine::Log::Level::Exception), 0);
}

struct ResetCounter {
    ResetCounter() {
        subscriptions.Add(Tessel::Events::AfterGenerationReset, {this, &ResetCounter::OnReset});
    }
    void OnReset() { ++resets; }
    int resets = 0;
    Tessel::Subscriptions subscriptions;
};

// R, won or in play: the same level again from its start screen, as the files now say, behind
// the splash; a second R while the splash shows adds nothing.
TEST_F(WatchTest, r_plays_the_level_again_as_its_file_now_says_and_counts_no_win) {
    Open();
    auto* restart = watcher->gameObject()->AddComponent<Gulpo::Host::LevelRestart>();
    const ResetCounter counter;
    Playthrough playthrough(world, 1);
    host.RunScripted(world, {.frames = Frames(120.0f), .taps = {}, .beforeStep = [&](int frame) {
                                 return playthrough.BeforeStep(frame);
                             }});
    ASSERT_EQ(playthrough.stuck, "");
    ASSERT_TRUE(Gulpo::GameManager::IsGameSucceed());
    // A run may start past the first level.
    const int level = Gulpo::LevelsManager::GetLevel();

    // Presses R on `pressFrames` and runs until the start screen is back after the first.
    bool startedAtPress = false;
    auto restartOn = [&](std::vector<int> pressFrames, std::vector<int> taps) {
        auto beforeStep = [&](int frame) {
            if (frame == pressFrames.front()) {
                startedAtPress = Gulpo::GameManager::IsGameStarted();
            }
            if (std::ranges::find(pressFrames, frame) != pressFrames.end()) {
                restart->Request();
            }
            return frame <= pressFrames.front() + 1 || !Shown<Gulpo::UI::Start>(world) ||
                   Shown<Gulpo::UI::Splash>(world);
        };
        host.RunScripted(world, {.frames = Frames(10.0f), .taps = taps, .beforeStep = beforeStep});
    };

    WriteLevel(Gulpo::LevelsManager::GetLevelIndex() + 1, 3);
    restartOn({0, 10}, {});
    EXPECT_EQ(counter.resets, 1);
    EXPECT_EQ(Gulpo::LevelsManager::GetLevel(), level) << "the won level was counted";
    EXPECT_EQ(Gulpo::FoodManager::GetHealthFoodCountOnLevel(), 3);
    EXPECT_TRUE(Active(watcher->toastText()));
    EXPECT_FALSE(Gulpo::GameManager::IsGameSucceed());

    restartOn({Frames(1.0f)}, {2});
    EXPECT_TRUE(startedAtPress) << "the tap did not start the level";
    EXPECT_EQ(counter.resets, 2);
    EXPECT_EQ(Gulpo::LevelsManager::GetLevel(), level);
    EXPECT_FALSE(Gulpo::GameManager::IsGameStarted()) << "the level in play went on";
    EXPECT_TRUE(Shown<Gulpo::UI::Start>(world));
    EXPECT_EQ(log.Count(Engine::Log::Level::Exception), 0);
}
