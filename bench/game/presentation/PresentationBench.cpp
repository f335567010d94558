// The haptics and analytics components in steady play: every frame a coin is picked up (the
// throttled impact and its window) while the play time of a running level is summed. Each frame
// is timed and its heap allocations counted.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/TweenManager.h"
#include "game/presentation/AnalyticsManagerKestrel.h"
#include "game/presentation/VibrationManager.h"
#include "game/rules/GameManager.h"

namespace {

using Tessel::Events;

constexpr float kFrame = 1.0f / 60.0f;

// Counts patterns without keeping them, so the backend itself allocates nothing.
class CountingHaptics final : public Engine::HapticsBackend {
public:
    void Play(Engine::HapticPattern /*pattern*/) override { ++played; }
    long played = 0;
};

void BM_CoinFrame(benchmark::State& state) {
    Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
    CountingHaptics& haptics = Engine::Haptics::UseBackend(std::make_unique<CountingHaptics>());
    Tessel::Core::TweenManager::InitializeTweenLibrary();
    Engine::Templates::Reset();
    Tessel::Core::PoolsManager::initializer().Rearm();
    Tessel::Core::PoolsManager::initializer().EnsureRan();
    Engine::World world;
    {
        Engine::World::BuildScope scope;
        Engine::GameObject::Create("game")->AddComponent<Gulpo::GameManager>();
        Engine::GameObject::Create("vibration")->AddComponent<Gulpo::VibrationManager>();
        Engine::GameObject::Create("analytics")->AddComponent<Gulpo::AnalyticsManagerKestrel>();
    }
    Events::RequestForceReset.Call();
    Events::PointerDown.Call();
    // Warm-up: a few windows open and close, so every store has reached its size.
    for (int i = 0; i < 120; ++i) {
        Events::RequestContiniousRigidVibration.Call();
        world.Step(kFrame);
    }

    const long playedBefore = haptics.played;
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        Events::RequestContiniousRigidVibration.Call();
        world.Step(kFrame);
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
    state.counters["impacts_per_frame"] = benchmark::Counter(
        static_cast<double>(haptics.played - playedBefore), benchmark::Counter::kAvgIterations);

    Events::RequestForceReset.Call();
    world.Clear();
    Engine::Haptics::UseNoBackend();
}
BENCHMARK(BM_CoinFrame);

}  // namespace
