#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>

#include "app/common/EngineSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/AutoLoader.h"
#include "framework/core/Event.h"
#include "framework/core/Events.h"
#include "framework/core/InputManager.h"
#include "framework/core/PauseState.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/Subscriptions.h"
#include "game/players/ScriptedPlayer.h"
#include "game/scene/GameScene.h"
#include "game/ui/Splash.h"

namespace SceneTests {

inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("GULPO_SOURCE_DIR");
    return dir ? dir : GULPO_SOURCE_FALLBACK;
}

// Registers the asset classes the shipped assets/ folder names, the host's own included.
inline void RegisterAllAssetClasses() {
    Engine::Resources::Reset();
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
}

// Boots the shipped game (or the one of `assets`) as a fresh run would: seeded, with a store in
// memory, the start-up that runs once per run re-armed (each test is a run of its own).
inline void BootFreshRun(const std::filesystem::path& assets = SourceDir() / "assets") {
    Engine::Random::InitState(7);
    Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
    Engine::Templates::Reset();
    Engine::SceneManager::Reset();
    Tessel::Core::AutoLoader::RearmAll();
    Tessel::Core::ScriptableManager::initializer().Rearm();
    Tessel::Core::PoolsManager::initializer().Rearm();
    Tessel::Core::InputManager::SetIsPointerDown(false);
    RegisterAllAssetClasses();
    Gulpo::BootGame(assets);
}

// A run that ended paused leaves the sound silenced for whatever comes next in the process.
inline void EndRun() {
    Tessel::Core::PauseState::Reset();
}

// Counts how often an event is raised while it lives.
class Raised {
public:
    explicit Raised(Tessel::Event<>& event) {
        subscriptions.Add(event, [this] { ++count; });
    }

    int count = 0;

private:
    Tessel::Subscriptions subscriptions;
};

// The game as a host starts it, in a world of its own with a store in memory, run until the
// splash that covered the first level's set-up has cleared, so that taps reach the play area.
// One run at a time: a test that compares two runs makes the second after the first is gone.
struct GameRun {
    GameRun() : GameRun(nullptr) {}
    // `eachFrame` sees the world after every frame, the splash's too, as a host draws each one.
    explicit GameRun(std::function<void(const Engine::World&)> eachFrame)
        : eachFrame_(std::move(eachFrame)) {
        Engine::Screen::SetResolution(1080, 1920);
        BootFreshRun();
        coveredOnLoad = Covered();
        RunWhileCovered();
    }
    // The level flags are class-wide: a level left won would count itself into the next run's
    // first level when that run's scene resets, so a run ends on a clean reset.
    virtual ~GameRun() {
        Tessel::Events::RequestForceReset.Call();
        EndRun();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // One frame; a suite that watches every frame steps through its own.
    virtual void Step() {
        world.Step(kFrame);
        if (eachFrame_) {
            eachFrame_(world);
        }
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            Step();
        }
    }
    // The object of the first `T` anywhere in the scene, hidden or not.
    template <typename T>
    T* Find() const {
        T* found = Engine::FindObjectOfType<T>(world, true);
        if (!found) {
            ADD_FAILURE() << "nothing in the scene carries the component";
        }
        return found;
    }
    bool Covered() const { return Find<Gulpo::UI::Splash>()->gameObject()->activeSelf(); }
    // Steps until the splash cover is gone, a few seconds at most.
    void RunWhileCovered() {
        for (int frame = 0; Covered() && frame < 300; ++frame) {
            Step();
        }
        ASSERT_FALSE(Covered()) << "the splash never cleared";
    }
    // A finger on the screen for one frame, on the play area unless said otherwise.
    void Tap(Engine::Vector2 at = kCentre) {
        Engine::Input::PointerDown(at);
        Step();
        Engine::Input::PointerUp(at);
        Step();
    }
    // A finger on the middle of a graphic, wherever the layout put it.
    void TapOn(const Engine::Graphic& graphic) {
        Engine::Vector3 corners[4];
        static_cast<const Engine::RectTransform*>(graphic.transform())->GetWorldCorners(corners);
        Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    }
    // Plays as `player` wants, a tap or a frame at a time, until `done()` or `seconds` have gone.
    template <typename Done>
    void PlayUntil(Gulpo::ScriptedPlayer& player, float seconds, Done done) {
        for (float t = 0.0f; !done() && t < seconds; t += kFrame) {
            player.WantsToTap() ? Tap() : Step();
        }
    }
    // A level under way played without a mistake to the weigher's verdict.
    void PlayCleanlyUntilWeighed() {
        Gulpo::ScriptedPlayer player(kFrame);
        Raised weighed(Tessel::Events::FinishWeight);
        PlayUntil(player, kLevelTimeLimit, [&weighed] { return weighed.count > 0; });
        ASSERT_EQ(weighed.count, 1) << "the weigher never finished";
    }

    std::function<void(const Engine::World&)> eachFrame_;
    static constexpr float kFrame = 1.0f / 60.0f;
    // Far longer than any level of the shipped game lasts.
    static constexpr float kLevelTimeLimit = 90.0f;
    static constexpr Engine::Vector2 kCentre{540.0f, 960.0f};
    Engine::World world;
    // Whether the splash covered the screen as the scene finished loading.
    bool coveredOnLoad = false;
    // Anything the game logs as an error during a test is a fault of the scene or its wiring.
    Engine::Log::Sink log;
};

struct GameTest : testing::Test, GameRun {
    // Not the test framework's own Run.
    using GameRun::Run;
};

}  // namespace SceneTests
