// The headless game during a level: game logic only, nothing drawn. A scripted player plays the
// whole level list once to warm up (the pools grow to what the levels need), then every frame of
// the following levels is timed and its heap allocations counted. Level changes happen between
// timed frames, as they happen behind the splash screen in the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/common/AllocationCounter.h"
#include "bench/common/PlayedGame.h"

namespace {

void BM_GameFrameDuringALevel(benchmark::State& state) {
    Bench::PlayedGame game(1080, 1920);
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
