#pragma once

#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"

namespace Bench {

// Plays `frame` through `warmUpFrames` untimed, then once an iteration, timed, and reports the
// heap allocations of the timed frames as allocations_per_frame.
template <typename Frame>
void TimeFrames(benchmark::State& state, int warmUpFrames, Frame& frame) {
    for (int i = 0; i < warmUpFrames; ++i) {
        frame();
    }
    AllocationScope allocations;
    for (auto _ : state) {
        frame();
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.count()), benchmark::Counter::kAvgIterations);
}

}  // namespace Bench
