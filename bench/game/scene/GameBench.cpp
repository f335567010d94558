// The headless game during a level: game logic only, nothing drawn. A scripted player plays the
// whole level list once to warm up (the pools grow to what the levels need), then every frame of
// the following levels is timed and its heap allocations counted. Level changes happen between
// timed frames, as they happen behind the splash screen in the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/native/EngineSettings.h"
#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Input.h"
#include "framework/core/AutoLoader.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/TweenManager.h"
#include "game/rules/GameSettings.h"
#include "game/scene/GameScene.h"
#include "game/scene/ScriptedPlayer.h"
#include "game/ui/Splash.h"

namespace {

using Tessel::Events;

constexpr float kFrame = 1.0f / 60.0f;
constexpr Engine::Vector2 kCentre{540.0f, 960.0f};

class Game {
public:
    Game() {
        Engine::Random::InitState(7);
        Engine::Screen::SetResolution(1080, 1920);
        Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
        // Each run of the benchmark starts the game afresh, as a new process would.
        Engine::Resources::Reset();
        Engine::Templates::Reset();
        Engine::SceneManager::Reset();
        Tessel::Core::AutoLoader::RearmAll();
        Tessel::Core::ScriptableManager::initializer().Rearm();
        Tessel::Core::PoolsManager::initializer().Rearm();
        Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
        Gulpo::BootGame(GULPO_SOURCE_DIR "/assets");
        Events::FinishWeight += {this, &Game::OnFinishWeight};
        splash = FindSplash();
        StartLevel();
    }
    ~Game() {
        Events::FinishWeight -= {this, &Game::OnFinishWeight};
        Events::ApplicationResumed -= &Tessel::Core::TweenManager::OnApplicationResumed;
        Events::ApplicationPaused -= &Tessel::Core::TweenManager::OnApplicationPaused;
    }

    // One frame of play; a press lasts one frame.
    void Frame() {
        player.PlayFrame(kCentre);
        world.Step(kFrame);
    }
    bool levelDone() const { return weighed; }
    // The next button, the splash resetting the level at full cover, then the first tap of the
    // next level.
    void NextLevel() {
        Events::ResetAvailable.Call();
        Events::RequestReset.Call();
        StartLevel();
    }
    void PlayLevel() {
        while (!levelDone()) {
            Frame();
        }
        NextLevel();
    }
    int levelCount() const {
        return static_cast<int>(
            Tessel::Core::ScriptableManager::GetSettingsAsset<Gulpo::GameSettings>()
                ->levels.size());
    }

private:
    Gulpo::UI::Splash* FindSplash() const {
        return Engine::FindObjectOfType<Gulpo::UI::Splash>(world, true);
    }
    // The cover catches taps, so the level starts once it has cleared.
    void StartLevel() {
        while (splash && splash->gameObject()->activeSelf()) {
            world.Step(kFrame);
        }
        player.EndPress(kCentre);
        weighed = false;
        Engine::Input::PointerDown(kCentre);
        world.Step(kFrame);
        Engine::Input::PointerUp(kCentre);
        world.Step(kFrame);
    }
    void OnFinishWeight() { weighed = true; }

    Engine::World world;
    Gulpo::ScriptedPlayer player{kFrame};
    bool weighed = false;
    Gulpo::UI::Splash* splash = nullptr;
};

void BM_GameFrameDuringALevel(benchmark::State& state) {
    Game game;
    for (int i = 0; i < game.levelCount(); ++i) {
        game.PlayLevel();
    }
    std::uint64_t allocations = 0;
    std::uint64_t worstFrame = 0;
    std::int64_t frames = 0;
    int levels = 0;
    for (auto _ : state) {
        Bench::AllocationScope frame;
        game.Frame();
        allocations += frame.count();
        worstFrame = std::max<std::uint64_t>(worstFrame, frame.count());
        ++frames;
        if (game.levelDone()) {
            state.PauseTiming();
            game.NextLevel();
            ++levels;
            state.ResumeTiming();
        }
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["allocs_worst_frame"] = static_cast<double>(worstFrame);
    state.counters["levels_won"] = levels;
}
BENCHMARK(BM_GameFrameDuringALevel)->Iterations(20000);

}  // namespace
