#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/UiBatch.h"
#include "engine/ui/UI.h"

namespace {

using namespace Engine;

RectTransform* MakeRect(const char* name, Transform* parent, Vector2 size, Vector2 position) {
    auto* rect =
        static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name)->transform());
    rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A busy HUD: 60 pictures on plates, 12 captions, a balance that changes every frame, a filled
// bar that moves and a pulsing coin, as a level in play shows them.
struct Hud {
    explicit Hud(World&) {
        Screen::SetResolution(540, 960);
        GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
        Transform* canvas = canvasObject->AddComponent<Canvas>()->rectTransform();
        auto plate = Sprites::RoundedRectangle(200, 100, 40.0f);
        auto coin = Sprites::Coin(80);
        for (int i = 0; i < 30; ++i) {
            Vector2 at{-450.0f + 150.0f * (i % 7), -800.0f + 160.0f * (i / 7)};
            RectTransform* holder = MakeRect("Plate", canvas, {200, 100}, at);
            holder->gameObject()->AddComponent<Image>()->SetSprite(plate);
            RectTransform* icon = MakeRect("Coin", holder, {80, 80}, {-50, 0});
            icon->gameObject()->AddComponent<Image>()->SetSprite(coin);
        }
        const char* captions[] = {"LEVEL 12",  "TAP TO FEED", "Yummy!", "Delicious!",
                                  "WELL FED!", "x7",          "7/8",    "1/4",
                                  "NEXT",      "Awesome!",    "No-no!", "Bad!"};
        for (int i = 0; i < 12; ++i) {
            RectTransform* rect = MakeRect("Caption", canvas, {600, 120}, {0, -600.0f + 100 * i});
            Text* text = rect->gameObject()->AddComponent<Text>();
            text->SetFontSize(64);
            text->SetAlignment(TextAnchor::MiddleCenter);
            text->SetText(captions[i]);
        }
        balance =
            MakeRect("Balance", canvas, {300, 100}, {300, 850})->gameObject()->AddComponent<Text>();
        balance->SetFontSize(56);
        RectTransform* barRect = MakeRect("Bar", canvas, {560, 44}, {0, 750});
        bar = barRect->gameObject()->AddComponent<Image>();
        bar->SetSprite(Sprites::Bar(560, 44));
        bar->SetType(Image::Type::Filled);
        pulse = MakeRect("Pulse", canvas, {100, 100}, {-300, 850});
        pulse->gameObject()->AddComponent<Image>()->SetSprite(coin);
    }

    void Animate(int frame) {
        balance->SetText(std::to_string(1000 + frame % 9000));
        bar->SetFillAmount(static_cast<float>(frame % 100) / 100.0f);
        const float scale = 1.0f + 0.2f * static_cast<float>(frame % 16) / 16.0f;
        pulse->SetLocalScale({scale, scale, 1.0f});
    }

    Text* balance = nullptr;
    Image* bar = nullptr;
    RectTransform* pulse = nullptr;
};

void BM_UiBatchHudFrame(benchmark::State& state) {
    World world;
    Hud hud(world);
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
    for (auto _ : state) {
        Gl::UiAtlas atlas(1024, 1024);
        for (char32_t c : characters) {
            benchmark::DoNotOptimize(atlas.Glyph(font, c));
        }
    }
    state.counters["ns_per_glyph"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * characters.size(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GlyphFirstSight)->Unit(benchmark::kMillisecond);

}  // namespace
