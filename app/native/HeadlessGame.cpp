#include "app/native/HeadlessGame.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/common/FrameGuard.h"
#include "app/native/NextButton.h"
#include "app/native/ShutdownSignal.h"
#include "app/native/Startup.h"
#include "engine/core/Engine.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Input.h"
#include "framework/core/Events.h"
#include "game/players/ScriptedPlayer.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/Shop.h"
#include "game/scene/GameScene.h"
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

// A lost level gets its own shorter format without the multiplier; a script that reads these lines
// has to handle both.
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
        subscriptions.Add(Events::GameStarted, {this, &LevelJournal::OnGameStarted});
        subscriptions.Add(Events::PlayerEatFood, {this, &LevelJournal::OnPlayerEatFood});
        subscriptions.Add(Events::FoodPassedLastTrigger, {this, &LevelJournal::OnFoodPassed});
        subscriptions.Add(Events::FoodPushedWhileVomiting, {this, &LevelJournal::OnFoodPassed});
        subscriptions.Add(Events::MultiplyCoinsCountOnLevel,
                          {this, &LevelJournal::OnMultiplyCoinsCountOnLevel});
        subscriptions.Add(Events::FinishWeight, {this, &LevelJournal::OnFinishWeight});
        subscriptions.Add(Events::GameLosed, {this, &LevelJournal::OnGameLosed});
        subscriptions.Add(Events::RequestSplash, {this, &LevelJournal::OnRequestSplash});
        subscriptions.Add(Events::DailyGiftGiven, {this, &LevelJournal::OnDailyGiftGiven});
    }
    LevelJournal(const LevelJournal&) = delete;
    LevelJournal& operator=(const LevelJournal&) = delete;

    const LevelResult& result() const { return current; }
    // Cleared when a level starts and set by RequestSplash; PressNext reads it to learn whether
    // its tap led on.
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
    // Said when it is paid, before the line of the level that won it.
    void OnDailyGiftGiven(int day, int coins) {
        std::printf("gift day %d: +%d coins balance %d\n", day, coins,
                    Gulpo::CoinsManager::GetCoinsCount());
    }

    LevelResult current;
    Tessel::Subscriptions subscriptions;
};

// A headless run is a measurement (the balance script, the tests): after a frame that threw,
// what it would go on to print could not be trusted, so the first failure ends it.
class HeadlessGame {
public:
    // Keeps a reference to the options, which must outlive this object. The splash and the result
    // screens are looked up once, here, so the scene has to exist already.
    explicit HeadlessGame(const Options& options)
        : options(options),
          player(options.dt, options.policy, options.seed, options.skill),
          splash(Engine::FindObjectOfType<Gulpo::UI::Splash>(world(), true)),
          next(world()) {}

    bool failed() const { return guard.failures() > 0; }

    int RunFrames(int frames) {
        for (int i = 0; i < frames && !Stopped(); ++i) {
            Step(true);
        }
        return failed() ? Startup::kFailed : Startup::kDone;
    }

    int RunLevels(int levels) {
        LevelResult total;
        int coins = 0;
        for (int i = 0; i < levels; ++i) {
            if (!PlayLevel()) {
                return EndedEarly();
            }
            const LevelResult& level = journal.result();
            PrintLevel(level);
            std::fflush(stdout);  // a pipe reads each level as it ends
            Add(total, level);
            coins += level.coins;
            if (i + 1 < levels && !PressNext()) {
                return EndedEarly();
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
        // In the total, finishTime holds summed play time, not a clock reading: a level from 10.0
        // s to 55.5 s adds 45.5, and waits between levels are left out.
        total.finishTime += level.finishTime - level.startTime;
    }
    // Rounds up so that a limit is not cut short: 30 s at a dt of 0.333 is 90.09 steps, so 91
    // frames. Needs dt above zero.
    int FramesFor(float seconds) const { return static_cast<int>(std::ceil(seconds / options.dt)); }

    bool Stopped() const { return failed() || Shutdown::Requested(); }
    // A signal ends the run as asked; a failure, or a level that went wrong, fails it.
    int EndedEarly() const {
        return !failed() && Shutdown::Requested() ? Startup::kDone : Startup::kFailed;
    }

    // One frame, the scripted player's press first where `play`; what analytics took during it
    // reaches its file after it. False when either threw.
    bool Step(bool play = false) {
        const int frame = Engine::Time::frameCount();
        return guard.Run(Gulpo::Host::FrameStage::Frame, frame, [&] {
            if (play) {
                player.PlayFrame(PlayArea());
            }
            world().Step(options.dt);
        }) && guard.Run(Gulpo::Host::FrameStage::Flush, frame, [] { Engine::Analytics::Flush(); });
    }
    bool Tap(Engine::Vector2 where) {
        Engine::Input::PointerDown(where);
        if (!Step()) {
            return false;
        }
        Engine::Input::PointerUp(where);
        return Step();
    }
    bool WaitWhileCovered() {
        for (int frame = 0; splash->gameObject()->activeSelf(); ++frame) {
            if (Stopped()) {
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

    // The scripted shopper on the start screen: one purchase at most, worn at once.
    void Shop() const {
        if (options.shop != Options::Shop::Buy) {
            return;
        }
        const Gulpo::CharacterLook* look = Gulpo::Shop::GetCheapestAffordableLook();
        if (look && Gulpo::Shop::Buy(*look) == Gulpo::Purchase::Bought) {
            Gulpo::Shop::Equip(*look);
            std::printf("bought %s for %d coins balance %d\n", look->name.c_str(), look->price,
                        Gulpo::CoinsManager::GetCoinsCount());
        }
    }

    // From the start screen to the weigher's verdict or the loss, through the pointer.
    bool PlayLevel() {
        if (!WaitWhileCovered()) {
            return false;
        }
        Shop();
        if (!Tap(PlayArea())) {
            return false;
        }
        if (!journal.result().started) {
            return Fail("the first tap did not start the level");
        }
        for (int frame = 0; !journal.result().ended; ++frame) {
            if (Stopped()) {
                return false;
            }
            if (frame == FramesFor(kLevelTimeLimit)) {
                char what[64];
                std::snprintf(what, sizeof what, "never ended; stopped after %.0f s of play",
                              kLevelTimeLimit);
                return Fail(what);
            }
            Step(true);
        }
        player.EndPress(PlayArea());
        return true;
    }

    // The result screen's button, pressed where it is once it has popped up: the next level
    // after a win, the same level again after a loss.
    bool PressNext() {
        for (int frame = 0; !next.IsUp(); ++frame) {
            if (Stopped()) {
                return false;
            }
            if (frame == FramesFor(kScreenTimeLimit)) {
                return Fail("the result screen's button never came up");
            }
            Step();
        }
        if (!Tap(next.Centre())) {
            return false;
        }
        if (!journal.splashRequested) {
            return Fail("the result screen's button did not lead on");
        }
        return true;
    }

    const Options& options;
    Gulpo::Host::FrameGuard guard;
    LevelJournal journal;
    Gulpo::ScriptedPlayer player;
    Gulpo::UI::Splash* splash;
    Gulpo::Host::NextButton next;
};

// One line per item of both shelves, in shop order.
void PrintShop() {
    auto print = [](const char* shelf, const Gulpo::ShopItem& item) {
        const char* state = Gulpo::Shop::IsEquipped(item) ? "equipped"
                            : Gulpo::Shop::IsOwned(item)  ? "owned"
                                                          : "locked";
        std::printf("%s %s price %d %s\n", shelf, item.name.c_str(), item.price, state);
    };
    for (const Gulpo::CharacterLook& look : Gulpo::Shop::GetSettings().looks) {
        print("look", look);
    }
    for (const Gulpo::RoomTheme& theme : Gulpo::Shop::GetSettings().themes) {
        print("theme", theme);
    }
}

}  // namespace

int PlayHeadless(const Options& options) {
    HeadlessGame game(options);
    const int code = options.levels
                         ? game.RunLevels(*options.levels)
                         : game.RunFrames(options.frames.value_or(Options::kDefaultFrames));
    if (game.failed()) {
        std::fputs("gulpo: the run stops at its first failure\n", stderr);
    }
    return code;
}

int RunHeadless(const Options& options) {
    Engine::World world;
    if (options.size) {
        Engine::Screen::SetResolution(options.size->width, options.size->height);
    }
    if (!Startup::LoadAssets(options)) {
        return Startup::kBadInput;
    }
    const bool levels = options.levels.has_value();
    if (!levels && options.shop != Options::Shop::List) {
        Startup::PrintAssets(Startup::AssetFolder(options));
    }
    Engine::Random::InitState(options.seed);
    std::filesystem::path store = Startup::OpenPlatform(options);
    if (options.shop == Options::Shop::List) {
        PrintShop();
        return Startup::kDone;
    }
    Startup::AnalyticsAtExit analytics;
    Startup::AudioSession audio(false);
    Shutdown::Running();
    Gulpo::StartGame();
    if (levels) {
        return analytics.Finish(PlayHeadless(options));
    }
    std::printf("gulpo: scene \"%s\" loaded with %d objects; level %d, %d coins\n",
                Gulpo::GameScene::Name, world.objectCount(), Gulpo::LevelsManager::GetLevel(),
                Gulpo::CoinsManager::GetCoinsCount());
    const int code = PlayHeadless(options);
    std::printf("gulpo: ran %d frames (%.3f s)\n", Engine::Time::frameCount(),
                Engine::Time::time());
    std::printf("gulpo: store %s\n", store.string().c_str());
    return analytics.Finish(code);
}
