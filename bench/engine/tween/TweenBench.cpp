// Update cost of the tween library per tween per frame, next to tweeny doing the same work, and
// the heap allocations of steady play.
#include <benchmark/benchmark.h>

#include <tweeny.h>

#include <cstdint>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// An int, because tweeny's step takes whole milliseconds as an integer and would read a float as a
// share of the total progress. It is slightly shorter than kFrame, which is about 16.67 ms.
constexpr int kFrameMs = 16;
// Long enough that no tween ends while the benchmark runs: the steady state is measured.
constexpr float kLongSeconds = 1.0e5f;
// The same 100000 s as kLongSeconds, in milliseconds. At 16 ms a step a tween lasts 6.25 million
// steps.
constexpr std::uint32_t kLongMs = 100000000;

// Call it before the first tween is made: it sizes the pools for the load to come and turns log
// echo off, so that printing does not enter the timings. Linear is just the default; a tween that
// calls SetEase replaces it.
void InitPools(int tweens, int sequences) {
    Log::SetEcho(false);
    TweenSettings settings;
    settings.tweenCapacity = tweens;
    settings.sequenceCapacity = sequences;
    settings.defaultEase = Ease::Linear;
    Tweens::Init(settings);
}

// Turns a run into time per item. With 2000 tweens and 500 iterations there are 1,000,000 updates;
// if they took 0.02 s, the inverted rate is 20 ns, shown as 20n. Allocations are divided by
// frames, not by items. The caller passes the count as a plain number, so it is taken before the
// counter entries made here can add to it.
void ReportPerItem(benchmark::State& state, const char* name, int count,
                   std::uint64_t allocations) {
    double updates = static_cast<double>(count) * static_cast<double>(state.iterations());
    // Time per tween or sequence update, printed with its SI prefix.
    state.counters[name] =
        benchmark::Counter(updates, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_Gulpo_FloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    InitPools(count, 16);
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (float& value : values) {
        // Each setter keeps a reference to its own element, so values must not be resized while
        // the tweens live.
        Tweens::FromTo(0.0f, 1.0f, kLongSeconds, [&value](float v) {
            value = v;
        }).SetEase(Ease::InOutSine);
    }
    // One frame before counting starts keeps the work of a tween's first update out of the
    // figures.
    world.Step(kFrame);
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    ReportPerItem(state, "per_tween", count, allocations.count());
}

// The counterpart of BM_Gulpo_FloatTweens, with the same range, easing curve and output array.
// This loop steps the tweens directly, while the other steps a whole World, so that one's time
// also includes the World's own frame work.
void BM_Tweeny_FloatTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(values.size());
    for (int i = 0; i < count; ++i) {
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(kLongMs).via(tweeny::easing::sinusoidalInOut));
    }
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            values[i] = tweens[i].step(kFrameMs);
        }
        benchmark::DoNotOptimize(values.data());
    }
    ReportPerItem(state, "per_tween", count, allocations.count());
}

// Three steps, as the game's timed work reads: a move, a pause, a callback; looped so that the
// measured frames are all steady play.
void BM_Gulpo_Sequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    // One pooled tween and one sequence for each item, since each sequence below holds a single
    // To.
    InitPools(count, count);
    std::vector<Vector3> positions(static_cast<std::size_t>(count));
    int callbacks = 0;
    for (Vector3& p : positions) {
        // One loop lasts 0.5 + 0.25 = 0.75 s, or 45 frames of kFrame. The lambdas refer to
        // elements of positions and to callbacks, so both must stay in place while frames run.
        Tweens::NewSequence()
            .Append(Tweens::To([&p] { return p; }, [&p](Vector3 v) { p = v; },
                               Vector3{1.0f, 2.0f, 3.0f}, 0.5f)
                        .SetEase(Ease::InOutSine))
            .AppendInterval(0.25f)
            .AppendCallback([&callbacks] { ++callbacks; })
            .SetLoops(-1);
    }
    world.Step(kFrame);
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        world.Step(kFrame);
        benchmark::DoNotOptimize(positions.data());
    }
    benchmark::DoNotOptimize(callbacks);
    ReportPerItem(state, "per_sequence", count, allocations.count());
}

void BM_Tweeny_Sequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Vector3> positions(static_cast<std::size_t>(count));
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(positions.size());
    int callbacks = 0;
    for (int i = 0; i < count; ++i) {
        // The move, then a hold at the end for the pause; the callback when it is over.
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                             .to(1.0f, 2.0f, 3.0f)
                             .during(500)
                             .via(tweeny::easing::sinusoidalInOut)
                             .to(1.0f, 2.0f, 3.0f)
                             .during(250));
    }
    Bench::AllocationScope allocations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            const auto& v = tweens[i].step(kFrameMs);
            // Copied out before the seek below can move the tween back to its start, so the frame
            // that ends a loop still stores the end position.
            positions[i] = {v[0], v[1], v[2]};
            // tweeny is not looped here, so the restart is done by hand. The tween lasts 750 ms
            // and 47 steps of 16 ms make 752, so it restarts on the 47th step and the 2 ms left
            // over are dropped.
            if (tweens[i].progress() >= 1.0f) {
                ++callbacks;
                tweens[i].seek(0);
            }
        }
        benchmark::DoNotOptimize(positions.data());
    }
    benchmark::DoNotOptimize(callbacks);
    ReportPerItem(state, "per_sequence", count, allocations.count());
}

// Every frame makes a three-step sequence, plays a frame of it and kills it: pools and handles
// must recycle without touching the heap.
void BM_Gulpo_SequenceChurn(benchmark::State& state) {
    constexpr int kFrames = 10000;
    World world;
    InitPools(64, 64);
    Vector3 position;
    int callbacks = 0;
    // The sequence is killed after one frame of its 0.75 s, so its callback is never reached. What
    // gets measured is building, one update and release.
    auto churn = [&] {
        Sequence s = Tweens::NewSequence()
                         .Append(Tweens::To([&position] { return position; },
                                            [&position](Vector3 v) { position = v; },
                                            Vector3{1.0f, 0.0f, 0.0f}, 0.5f))
                         .AppendInterval(0.25f)
                         .AppendCallback([&callbacks] { ++callbacks; });
        world.Step(kFrame);
        s.Kill();
    };
    // Lets the pools and buffers reach their working size before anything is counted.
    for (int i = 0; i < 100; ++i) {
        churn();
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // A new scope per iteration leaves out what the benchmark library allocates between
        // iterations. One iteration is 10000 frames, so both counters below divide by iterations
        // times kFrames.
        Bench::AllocationScope scope;
        for (int i = 0; i < kFrames; ++i) {
            churn();
        }
        allocations += scope.count();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kFrames);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_Gulpo_FloatTweens)->Arg(200)->Arg(2000)->Arg(10000);
// Same counts as the line above, so the results can be compared pair by pair.
BENCHMARK(BM_Tweeny_FloatTweens)->Arg(200)->Arg(2000)->Arg(10000);
BENCHMARK(BM_Gulpo_Sequences)->Arg(2000);
BENCHMARK(BM_Tweeny_Sequences)->Arg(2000);
BENCHMARK(BM_Gulpo_SequenceChurn);
