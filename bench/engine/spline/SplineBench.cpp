#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/spline/SplineFollower.h"

namespace {

using namespace Engine;

// A belt shaped like the game's: a gentle S through eight points, four triggers.
Spline* MakeBelt() {
    auto* spline = GameObject::Create("belt")->AddComponent<Spline>();
    spline->SetPoints({{0, 0, 0},
                       {2, 0, 1},
                       {4, 0.2f, 3},
                       {5, 0, 6},
                       {4, 0, 9},
                       {5, 0, 12},
                       {7, 0.1f, 14},
                       {9, 0, 15}});
    for (double percent : {0.2, 0.4, 0.6, 0.8}) {
        spline->AddTrigger("t", percent);
    }
    return spline;
}

// One frame of N items riding the belt; each counts its triggers like the food does and
// starts over when it reaches the end, so every frame has crossings and ends in it.
void BM_FrameOfFollowers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    Spline* belt = MakeBelt();
    std::vector<int> crossed(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        auto* follower = GameObject::Create("food")->AddComponent<SplineFollower>();
        follower->followSpeed = 3.0f;
        follower->SetSpline(belt);
        follower->RebuildImmediate();
        follower->SetPercent(static_cast<double>(i) / count);
        int* counter = &crossed[static_cast<std::size_t>(i)];
        follower->onTriggerCrossed = [counter](const SplineTrigger&) { ++*counter; };
        follower->onEndReached = [follower, counter](double) {
            *counter = 0;
            follower->SetPercent(0.0);
        };
    }
    world.Step(1.0f / 60.0f);  // Start runs here, outside the measured frames
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    state.counters["ns_per_follower"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    // Counted apart from the timed loop, which also holds the benchmark library's own work.
    constexpr int kCountedFrames = 1000;
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i) {
        world.Step(1.0f / 60.0f);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / kCountedFrames;
}
BENCHMARK(BM_FrameOfFollowers)->Arg(100)->Arg(1000);

// One query of position, tangent and rotation at a percent: what a follower pays per frame.
void BM_Evaluate(benchmark::State& state) {
    World world;
    Spline* belt = MakeBelt();
    double percent = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(belt->Evaluate(percent));
        percent += 0.001;
        if (percent > 1.0) {
            percent = 0.0;
        }
    }
}
BENCHMARK(BM_Evaluate);

}  // namespace
