// Drawing the game during a level, at the window's default 540 x 960, in a hidden window (run
// under xvfb-run). A scripted player plays; each timed frame of the first benchmark is the
// renderer's submission only: the CPU time of the main thread inside GameRenderer::Render, with
// the game's step and the wait for the GPU (glFinish) outside the timing. Draw calls,
// triangles, bytes written to GL buffers and heap allocations of the render call are reported
// per frame; the second times the step and the render together.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>

#include "bench/common/AllocationCounter.h"
#include "bench/common/HiddenWindow.h"
#include "bench/common/PlayedGame.h"
#include "engine/render/gl/GameRenderer.h"
#include "engine/render/gl/SceneFrame.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kWarmUpFrames = 120;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The benchmark's hidden window.
class HiddenWindow {
public:
    HiddenWindow() : window_(Bench::OpenHiddenWindow(kWidth, kHeight, "bench")) {}
    ~HiddenWindow() {
        if (window_) {
            glfwDestroyWindow(window_);
        }
        glfwTerminate();
    }
    bool ready() const { return window_ != nullptr; }
    // One for the whole run: repetitions share it.
    static HiddenWindow& Shared() {
        static HiddenWindow window;
        return window;
    }

private:
    GLFWwindow* window_;
};

// The first level, two seconds in (food on the belt); each frame goes on to the next level once
// one is weighed.
class Game {
public:
    Game() : played_(kWidth, kHeight) {
        for (int i = 0; i < kWarmUpFrames; ++i) {
            Frame();
        }
    }
    void Frame() {
        played_.Frame();
        if (played_.levelDone()) {
            played_.NextLevel();
        }
    }
    Engine::World& world() { return played_.world; }

private:
    Bench::PlayedGame played_;
};

// Whether the hidden window is there and `renderer` starts in it; else the benchmark is skipped,
// saying why.
bool ReadyToRender(benchmark::State& state, Engine::Gl::GameRenderer& renderer) {
    if (!HiddenWindow::Shared().ready()) {
        state.SkipWithError("no display for an OpenGL 3.3 context (run under xvfb-run)");
        return false;
    }
    std::string error;
    if (!renderer.Init(&error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_RenderSubmissionDuringALevel(benchmark::State& state) {
    Game game;
    Engine::Gl::GameRenderer renderer;
    if (!ReadyToRender(state, renderer)) {
        return;
    }
    // The first frames make the GL objects and grow the buffers.
    for (int i = 0; i < 3; ++i) {
        renderer.Render(game.world(), kWidth, kHeight);
    }
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    std::int64_t drawCalls = 0;
    std::int64_t triangles = 0;
    std::uint64_t bufferBytes = 0;
    int worstDrawCalls = 0;
    for (auto _ : state) {
        game.Frame();
        const double start = ThreadCpuSeconds();
        Bench::AllocationScope frame;
        renderer.Render(game.world(), kWidth, kHeight);
        allocations += frame.count();
        state.SetIterationTime(ThreadCpuSeconds() - start);
        glFinish();
        ++frames;
        drawCalls += renderer.lastFrame().drawCalls;
        triangles += renderer.lastFrame().triangles;
        bufferBytes += renderer.lastFrame().bufferBytes;
        worstDrawCalls = std::max(worstDrawCalls, renderer.lastFrame().drawCalls);
    }
    const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
    state.counters["draw_calls_worst"] = worstDrawCalls;
    state.counters["triangles"] = static_cast<double>(triangles) / n;
    state.counters["buffer_bytes"] = static_cast<double>(bufferBytes) / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["gl_error"] = static_cast<double>(Engine::Gl::TakeError());
}
BENCHMARK(BM_RenderSubmissionDuringALevel)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

// A whole frame of play as the hosts run it: the game's step, then the render submission, both
// in the main thread's CPU time, with the wait for the GPU (glFinish) outside the timing. Heap
// allocations of the whole frame are reported.
void BM_FrameOfPlayDuringALevel(benchmark::State& state) {
    Game game;
    Engine::Gl::GameRenderer renderer;
    if (!ReadyToRender(state, renderer)) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        game.Frame();
        renderer.Render(game.world(), kWidth, kHeight);
    }
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        Bench::AllocationScope frame;
        game.Frame();
        renderer.Render(game.world(), kWidth, kHeight);
        allocations += frame.count();
        state.SetIterationTime(ThreadCpuSeconds() - start);
        glFinish();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["gl_error"] = static_cast<double>(Engine::Gl::TakeError());
}
BENCHMARK(BM_FrameOfPlayDuringALevel)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

// The CPU half alone: gathering the scene, batching its meshes in world space, placing the
// shadows and the particles. No GL.
void BM_SceneGatherDuringALevel(benchmark::State& state) {
    Game game;
    Engine::Gl::SceneFrame frame;
    frame.Gather(game.world(), kWidth, kHeight);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Frame();
        state.ResumeTiming();
        Bench::AllocationScope scope;
        frame.Gather(game.world(), kWidth, kHeight);
        allocations += scope.count();
        ++frames;
    }
    state.counters["mesh_draws"] = static_cast<double>(frame.meshes().draws().size());
    state.counters["triangles"] = frame.meshes().triangleCount();
    state.counters["shadows"] = static_cast<double>(frame.shadows().size());
    state.counters["particles"] =
        static_cast<double>(frame.sprites().quadCount() - frame.sprites().shadowCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_SceneGatherDuringALevel)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
