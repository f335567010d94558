/*
 * Times the pool by taking a batch of elements and handing it back, frame after frame. The
 * template is registered and the pools' initializer rerun before one warm-up frame. Timed frames
 * follow, then twenty untimed ones for the allocation count.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/TweenManager.h"

namespace {

using namespace Engine;
using namespace Tessel::Core;

struct Token : PoolableElement {};

// A frame that takes 1,000 elements out and puts them all back, once the pool is warm.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    Templates::Reset();
    Templates::Register("Token", [] {
        GameObject* o = GameObject::Create("token");
        o->AddComponent<Token>();
        return o;
    });
    TweenManager::InitializeTweenLibrary();
    PoolsManager::initializer().Rearm();
    PoolsManager::initializer().EnsureRan();
    std::vector<Token*> out;
    // With room for the whole batch, and clear() keeping the capacity, the vector adds no
    // allocations of its own to the count.
    out.reserve(static_cast<std::size_t>(count));
    auto frame = [&] {
        for (int i = 0; i < count; ++i) {
            out.push_back(PoolsManager::RetrieveElement<Token>());
        }
        for (Token* t : out) {
            PoolsManager::ReturnElement(t);
        }
        out.clear();
    };
    frame();  // warm: every instance exists
    for (auto _ : state) {
        frame();
    }
    constexpr int kCountedFrames = 20;
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i) {
        frame();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / kCountedFrames;
    // An inverted rate is elapsed seconds divided by elements handled: a 20 microsecond frame of
    // 1000 elements gives 2e-8, or 20 nanoseconds each.
    state.counters["ns_per_element"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Templates::Reset();
}
BENCHMARK(BM_PoolTakeAndReturn)->Arg(1000);

}  // namespace
