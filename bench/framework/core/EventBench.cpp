/*
 * Times one raise of an int event to 1, 8 or 64 subscribers in three ways: the project's own
 * event, a plain vector of callbacks, and a Boost signal. Each benchmark subscribes its local
 * handlers, times the raise, then repeats it untimed to report allocations per raise. The first
 * two subscribe to static lists that outlive those handlers, so they must unsubscribe before
 * returning.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "bench/common/AllocationCounter.h"
#include "framework/core/Event.h"

namespace {

struct Handler {
    int calls = 0;
    void OnEvent(int v) { calls += v; }
};

constexpr int kCountedRaises = 10000;

// Both lists live where the game's events live: in static storage, reachable by any handler.
Tessel::Event<int> tesselEvent("Bench");
std::vector<std::function<void(int)>> plainSubscribers;

template <typename Raise>
void CountAllocations(benchmark::State& state, Raise raise) {
    // Runs after the timed loop, so the counting adds nothing to the timing. One allocation in
    // each raise would give 10000 / 10000 = 1.0.
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedRaises; ++i) {
        raise();
    }
    state.counters["allocs_per_raise"] = static_cast<double>(allocations.count()) / kCountedRaises;
}

void BM_TesselEvent(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<std::size_t>(state.range(0)));
    for (Handler& h : handlers) {
        tesselEvent += Tessel::Delegate<int>::Bind<&Handler::OnEvent>(&h);
    }
    for (auto _ : state) {
        tesselEvent.Call(1);
    }
    CountAllocations(state, [&] { tesselEvent.Call(1); });
    benchmark::DoNotOptimize(handlers.data());
    // Binding the same method and object again names the delegate to remove. Left subscribed, it
    // would point into a destroyed vector.
    for (Handler& h : handlers) {
        tesselEvent -= Tessel::Delegate<int>::Bind<&Handler::OnEvent>(&h);
    }
}

// The floor: a plain vector of std::function walked newest first, with nothing else to do.
void BM_VectorOfStdFunction(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(int)>>& subscribers = plainSubscribers;
    subscribers.clear();
    for (Handler& h : handlers) {
        subscribers.emplace_back([&h](int v) { h.OnEvent(v); });
    }
    auto raise = [&] {
        // The test compares before it decrements: size 1 visits index 0 and stops, and an empty
        // list never enters.
        for (std::size_t i = subscribers.size(); i-- > 0;) {
            subscribers[i](1);
        }
    };
    for (auto _ : state) {
        raise();
    }
    CountAllocations(state, raise);
    benchmark::DoNotOptimize(handlers.data());
    subscribers.clear();
}

void BM_BoostSignals2(benchmark::State& state) {
    std::vector<Handler> handlers(static_cast<std::size_t>(state.range(0)));
    // Declared after the handlers, so it is destroyed before them and needs no disconnecting.
    boost::signals2::signal<void(int)> signal;
    for (Handler& h : handlers) {
        signal.connect([&h](int v) { h.OnEvent(v); });
    }
    for (auto _ : state) {
        signal(1);
    }
    CountAllocations(state, [&] { signal(1); });
    benchmark::DoNotOptimize(handlers.data());
}

BENCHMARK(BM_TesselEvent)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_VectorOfStdFunction)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_BoostSignals2)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
