#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/AllocationCounter.h"
#include "bench/common/HiddenWindow.h"
#include "bench/engine/gl/HudCanvas.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/UiRenderer.h"

namespace {

using namespace Engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The CPU cost of submitting a busy HUD: batch building, the vertex upload and the draw. The
// rasterising is the GPU's (Mesa's worker threads under Xvfb), so the swap waits for it outside
// the timed region.
void BM_UiRendererHudFrame(benchmark::State& state) {
    // A hidden phone-sized window.
    GLFWwindow* window = Bench::OpenHiddenWindow(kWidth, kHeight, "ui bench");
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 context (run under xvfb-run)");
        return;
    }
    {
        World world;
        Bench::HudCanvas hud(kWidth, kHeight);
        Gl::UiRenderer renderer;
        std::string error;
        if (!renderer.Init(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Gl::FrameStats stats;
        auto frame = [&](int i) {
            hud.Animate(i);
            stats = {};
            renderer.Render(world, kWidth, kHeight, stats);
        };
        int i = 0;
        for (; i < 100; ++i) {
            frame(i);
            glFinish();
        }
        for (auto _ : state) {
            frame(i++);
            state.PauseTiming();
            glfwSwapBuffers(window);
            state.ResumeTiming();
        }
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;

        constexpr int kCountedFrames = 200;
        Bench::AllocationScope allocations;
        for (int k = 0; k < kCountedFrames; ++k) {
            frame(i++);
        }
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations.count()) / kCountedFrames;
        glFinish();
    }
    glfwDestroyWindow(window);
}
BENCHMARK(BM_UiRendererHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
