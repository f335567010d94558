#include "app/native/HeadlessGame.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/native/NextButton.h"
#include "app/native/ShutdownSignal.h"
#include "app/native/Startup.h"
#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Input.h"
#include "framework/core/Events.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/LevelsManager.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScriptedPlayer.h"
#include "game/ui/Splash.h"

namespace {

using Tessel::Events;

// Game seconds a level may take from its first tap to the weigher's verdict before the run
// calls it stuck. The longest level lasts about a minute.
constexpr float kLevelTimeLimit = 600.0f;
// Game seconds to wait for a screen: the splash to clear, the next button to pop up.
constexpr float kScreenTimeLimit = 30.0f;

// One level as the game's events told it, from its first tap to the weigher's verdict or the
// loss.
struct LevelResult {
    int level = 0;
    int healthyEaten = 0;
    int healthyOnLevel = 0;
    int junkEaten = 0;
    int junkOnLevel = 0;
    int passed = 0;
    int coinsBeforeMultiplier = 0;
    int multiplier = 1;
    int coins = 0;
    int balance = 0;
    float startTime = 0.0f;
    float finishTime = 0.0f;
    bool started = false;
    // Ended on the weigher's verdict, or lost.
    bool ended = false;
    bool lost = false;
};

void PrintLevel(const LevelResult& r) {
    if (r.lost) {
        std::printf(
            "level %d: lost healthy %d/%d junk %d/%d passed %d coins %d balance %d "
            "time %.1fs\n",
            r.level, r.healthyEaten, r.healthyOnLevel, r.junkEaten, r.junkOnLevel, r.passed,
            r.coins, r.balance, r.finishTime - r.startTime);
        return;
    }
    std::printf(
        "level %d: healthy %d/%d junk %d/%d passed %d coins %d x%d => %d balance %d "
        "time %.1fs\n",
        r.level, r.healthyEaten, r.healthyOnLevel, r.junkEaten, r.junkOnLevel, r.passed,
        r.coinsBeforeMultiplier, r.multiplier, r.coins, r.balance, r.finishTime - r.startTime);
}

// Listens to the level's events. Created after the scene, so on every raise it runs before the
// game's own subscribers (the newest runs first): on MultiplyCoinsCountOnLevel the coin manager
// has not multiplied yet.
class LevelJournal {
public:
    LevelJournal() {
        Events::GameStarted += {this, &LevelJournal::OnGameStarted};
        Events::PlayerEatFood += {this, &LevelJournal::OnPlayerEatFood};
        Events::FoodPassedLastTrigger += {this, &LevelJournal::OnFoodPassed};
        Events::FoodPushedWhileVomiting += {this, &LevelJournal::OnFoodPassed};
        Events::MultiplyCoinsCountOnLevel += {this, &LevelJournal::OnMultiplyCoinsCountOnLevel};
        Events::FinishWeight += {this, &LevelJournal::OnFinishWeight};
        Events::GameLosed += {this, &LevelJournal::OnGameLosed};
        Events::RequestSplash += {this, &LevelJournal::OnRequestSplash};
    }
    ~LevelJournal() {
        Events::GameStarted -= {this, &LevelJournal::OnGameStarted};
        Events::PlayerEatFood -= {this, &LevelJournal::OnPlayerEatFood};
        Events::FoodPassedLastTrigger -= {this, &LevelJournal::OnFoodPassed};
        Events::FoodPushedWhileVomiting -= {this, &LevelJournal::OnFoodPassed};
        Events::MultiplyCoinsCountOnLevel -= {this, &LevelJournal::OnMultiplyCoinsCountOnLevel};
        Events::FinishWeight -= {this, &LevelJournal::OnFinishWeight};
        Events::GameLosed -= {this, &LevelJournal::OnGameLosed};
        Events::RequestSplash -= {this, &LevelJournal::OnRequestSplash};
    }
    LevelJournal(const LevelJournal&) = delete;
    LevelJournal& operator=(const LevelJournal&) = delete;

    const LevelResult& result() const { return current; }
    bool splashRequested = false;

private:
    void OnGameStarted() {
        current = {};
        current.level = Gulpo::LevelsManager::GetLevel();
        current.startTime = Engine::Time::time();
        current.started = true;
        splashRequested = false;
    }
    void OnPlayerEatFood(Gulpo::Food* food) {
        ++(food->isHealhty ? current.healthyEaten : current.junkEaten);
    }
    void OnFoodPassed(Gulpo::Food* /*food*/) { ++current.passed; }
    void OnMultiplyCoinsCountOnLevel(int multiplier) {
        current.multiplier = multiplier;
        current.coinsBeforeMultiplier = Gulpo::CoinsManager::GetCoinsCountOnLevel();
    }
    void OnFinishWeight() { End(); }
    void OnGameLosed() {
        current.lost = true;
        End();
    }
    void End() {
        current.healthyOnLevel = Gulpo::FoodManager::GetHealthFoodCountOnLevel();
        current.junkOnLevel = Gulpo::FoodManager::GetJunkFoodCountOnLevel();
        current.coins = Gulpo::CoinsManager::GetCoinsCountOnLevel();
        current.balance = Gulpo::CoinsManager::GetCoinsCount();
        current.finishTime = Engine::Time::time();
        current.ended = true;
    }
    void OnRequestSplash() { splashRequested = true; }

    LevelResult current;
};

class HeadlessGame {
public:
    explicit HeadlessGame(const Options& options)
        : options(options),
          player(options.dt, options.policy, options.seed, options.skill),
          splash(Engine::FindObjectOfType<Gulpo::UI::Splash>(world(), true)),
          next(world()) {}

    int RunFrames(int frames) {
        for (int i = 0; i < frames && !Shutdown::Requested(); ++i) {
            player.PlayFrame(PlayArea());
            Step();
        }
        return Startup::kDone;
    }

    int RunLevels(int levels) {
        LevelResult total;
        int coins = 0;
        for (int i = 0; i < levels; ++i) {
            if (!PlayLevel()) {
                return Shutdown::Requested() ? Startup::kDone : Startup::kFailed;
            }
            const LevelResult& level = journal.result();
            PrintLevel(level);
            std::fflush(stdout);  // a pipe reads each level as it ends
            Add(total, level);
            coins += level.coins;
            if (i + 1 < levels && !PressNext()) {
                return Shutdown::Requested() ? Startup::kDone : Startup::kFailed;
            }
        }
        std::printf(
            "total: %d level%s healthy %d/%d junk %d/%d passed %d coins %d balance %d "
            "time %.1fs\n",
            levels, levels == 1 ? "" : "s", total.healthyEaten, total.healthyOnLevel,
            total.junkEaten, total.junkOnLevel, total.passed, coins, journal.result().balance,
            total.finishTime);
        return Startup::kDone;
    }

private:
    static Engine::World& world() { return Engine::World::Current(); }
    static Engine::Vector2 PlayArea() {
        return {Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f};
    }
    static void Add(LevelResult& total, const LevelResult& level) {
        total.healthyEaten += level.healthyEaten;
        total.healthyOnLevel += level.healthyOnLevel;
        total.junkEaten += level.junkEaten;
        total.junkOnLevel += level.junkOnLevel;
        total.passed += level.passed;
        total.finishTime += level.finishTime - level.startTime;
    }
    int FramesFor(float seconds) const { return static_cast<int>(std::ceil(seconds / options.dt)); }

    // What analytics took during the frame reaches its file between frames.
    void Step() {
        world().Step(options.dt);
        Engine::Analytics::Flush();
    }
    void Tap(Engine::Vector2 where) {
        Engine::Input::PointerDown(where);
        Step();
        Engine::Input::PointerUp(where);
        Step();
    }
    bool WaitWhileCovered() {
        for (int frame = 0; splash->gameObject()->activeSelf(); ++frame) {
            if (Shutdown::Requested()) {
                return false;
            }
            if (frame == FramesFor(kScreenTimeLimit)) {
                return Fail("the splash cover never cleared");
            }
            Step();
        }
        return true;
    }
    bool Fail(const char* what) const {
        std::fprintf(stderr, "gulpo: level %d: %s\n", Gulpo::LevelsManager::GetLevel(), what);
        return false;
    }

    // From the start screen to the weigher's verdict or the loss, through the pointer.
    bool PlayLevel() {
        if (!WaitWhileCovered()) {
            return false;
        }
        Tap(PlayArea());
        if (!journal.result().started) {
            return Fail("the first tap did not start the level");
        }
        for (int frame = 0; !journal.result().ended; ++frame) {
            if (Shutdown::Requested()) {
                return false;
            }
            if (frame == FramesFor(kLevelTimeLimit)) {
                char what[64];
                std::snprintf(what, sizeof what, "never ended; stopped after %.0f s of play",
                              kLevelTimeLimit);
                return Fail(what);
            }
            player.PlayFrame(PlayArea());
            Step();
        }
        player.EndPress(PlayArea());
        return true;
    }

    // The result screen's button, pressed where it is once it has popped up: the next level
    // after a win, the same level again after a loss.
    bool PressNext() {
        for (int frame = 0; !next.IsUp(); ++frame) {
            if (Shutdown::Requested()) {
                return false;
            }
            if (frame == FramesFor(kScreenTimeLimit)) {
                return Fail("the result screen's button never came up");
            }
            Step();
        }
        Tap(next.Centre());
        if (!journal.splashRequested) {
            return Fail("the result screen's button did not lead on");
        }
        return true;
    }

    const Options& options;
    LevelJournal journal;
    Gulpo::ScriptedPlayer player;
    Gulpo::UI::Splash* splash;
    Gulpo::Host::NextButton next;
};

// Writes what analytics still holds at the end of the run, however it ends.
struct AnalyticsFlushAtExit {
    ~AnalyticsFlushAtExit() {
        Engine::Analytics::SendBufferedEvents();
        Engine::Analytics::Flush();
    }
};

}  // namespace

int RunHeadless(const Options& options) {
    Engine::World world;
    if (options.size) {
        Engine::Screen::SetResolution(options.size->width, options.size->height);
    }
    if (!Startup::LoadAssets(options)) {
        return Startup::kBadInput;
    }
    const bool levels = options.levels.has_value();
    if (!levels) {
        Startup::PrintAssets(Startup::AssetFolder(options));
    }
    Engine::Random::InitState(options.seed);
    std::filesystem::path store = Startup::OpenPlatform(options);
    AnalyticsFlushAtExit flush;
    Startup::AudioSession audio(false);
    Shutdown::Running();
    Gulpo::StartGame();
    HeadlessGame game(options);
    if (levels) {
        return game.RunLevels(*options.levels);
    }
    std::printf("gulpo: scene \"%s\" loaded with %d objects; level %d, %d coins\n",
                Gulpo::GameScene::Name, world.objectCount(), Gulpo::LevelsManager::GetLevel(),
                Gulpo::CoinsManager::GetCoinsCount());
    const int result = game.RunFrames(options.frames.value_or(Options::kDefaultFrames));
    std::printf("gulpo: ran %d frames (%.3f s)\n", Engine::Time::frameCount(),
                Engine::Time::time());
    std::printf("gulpo: store %s\n", store.string().c_str());
    return result;
}
