/*
 * Measures the CPU side of drawing the UI without opening a window. One benchmark animates the HUD
 * and rebuilds its batch each frame; the other fills a new glyph atlas on each pass. The HUD one
 * warms up, then times frames, then counts allocations over further frames, with one frame number
 * running through all three phases.
 */
#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "bench/engine/gl/HudCanvas.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/UiBatch.h"

namespace {

using namespace Engine;

void BM_UiBatchHudFrame(benchmark::State& state) {
    World world;
    Bench::HudCanvas hud(540, 960);
    Gl::UiBatch batch;
    int frame = 0;
    for (; frame < 100; ++frame) {  // every digit and size seen once
        hud.Animate(frame);
        batch.Build(world);
    }
    for (auto _ : state) {
        hud.Animate(frame++);
        batch.Build(world);
        benchmark::DoNotOptimize(batch.vertices().data());
    }
    state.counters["quads"] = batch.quadCount();

    constexpr int kCountedFrames = 1000;
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i) {
        hud.Animate(frame++);
        batch.Build(world);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / kCountedFrames;
}
BENCHMARK(BM_UiBatchHudFrame);

// The one-off cost of a character first seen: its distance field made and packed.
void BM_GlyphFirstSight(benchmark::State& state) {
    const Font* font = Font::Bold();
    const std::u32string characters =
        U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!/";
    // A new atlas per pass makes each of the 64 distinct characters a first sight again; its
    // construction is timed too.
    for (auto _ : state) {
        Gl::UiAtlas atlas(1024, 1024);
        for (char32_t c : characters) {
            benchmark::DoNotOptimize(atlas.Glyph(font, c));
        }
    }
    // Inverted rate, in seconds per glyph: 10 passes in 0.064 s are 640 glyphs, shown as 100u.
    state.counters["ns_per_glyph"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * characters.size(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GlyphFirstSight)->Unit(benchmark::kMillisecond);

}  // namespace
