#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"

namespace {

using namespace Engine;

struct Empty : Behaviour {
    void Update() override {}
};

// One frame of N behaviours whose Update does nothing: the fixed cost of the frame loop.
void BM_FrameOfEmptyBehaviours(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i) {
        GameObject::Create("b")->AddComponent<Empty>();
    }
    world.Step(1.0f / 60.0f);  // Start runs here, outside the measured frames
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    // Counted apart from the timed loop, which also holds the benchmark library's own work.
    constexpr int kCountedFrames = 1000;
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i) {
        world.Step(1.0f / 60.0f);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / kCountedFrames;
}
BENCHMARK(BM_FrameOfEmptyBehaviours)->Arg(1000);

}  // namespace
