/*
 * Measures two CPU costs of the UI: laying out text and passing pointer input through a canvas.
 * Both benchmarks build their hierarchy with MakeRect and run warm-up passes before timing.
 * Allocations are then counted in a separate loop after the timed one, so the benchmark library's
 * own work stays out of them. The pointer benchmark also reports how many handler calls a frame
 * caused, which shows whether the input reached its targets.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

namespace {

using namespace Engine;

RectTransform* MakeRect(const char* name, Transform* parent) {
    auto* rect =
        static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name)->transform());
    rect->SetParent(parent, false);
    return rect;
}

// HUD-like strings: numbers, praise, a wrapped sentence and some markup.
std::string Content(int i, int variant) {
    // The index picks the kind of text and the variant its wording: i = 4 gives "4000 coins" or
    // "4001 coins". The two variants differ for each index, so switching between them changes
    // every text.
    switch (i % 4) {
        case 0:
            return std::to_string(1000 * i + variant) + " coins";
        case 1:
            return variant ? "Unbelievable!" : "Delicious!";
        case 2:
            return "<b>Level " + std::to_string(i + variant) +
                   "</b> <color=#ffcc00>complete</color>";
        default:
            return variant ? "Tap anywhere to push the food into the mouth of the hungry one"
                           : "Healthy food makes him happy, junk food makes him sick";
    }
}

// Every iteration changes and lays out 100 texts; each counts as one layout.
void BM_TextLayoutOf100Strings(benchmark::State& state) {
    constexpr int kTexts = 100;
    World world;
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    std::vector<Text*> texts;
    // Both sets of strings are built in advance, which keeps their formatting out of the timed and
    // counted loops.
    std::vector<std::string> contents[2];
    for (int i = 0; i < kTexts; ++i) {
        RectTransform* rect = MakeRect("Text", canvas->rectTransform());
        rect->SetSizeDelta({600, 200});
        Text* text = rect->gameObject()->AddComponent<Text>();
        text->SetFontSize(48);
        text->SetAlignment(TextAnchor::MiddleCenter);
        texts.push_back(text);
        contents[0].push_back(Content(i, 0));
        contents[1].push_back(Content(i, 1));
    }
    auto layOutAll = [&](int variant) {
        for (int i = 0; i < kTexts; ++i) {
            texts[i]->SetText(contents[variant][i]);
            // Asking for the layout straight after the change makes each text pay for its own
            // layout within the pass.
            benchmark::DoNotOptimize(texts[i]->GetLayout().glyphs.data());
        }
    };
    layOutAll(0);
    // Ending the warm-up on variant 1 also means that the first timed pass, which uses variant 0,
    // really changes the texts.
    layOutAll(1);  // buffers have grown to the longer contents
    int variant = 0;
    for (auto _ : state) {
        layOutAll(variant);
        variant ^= 1;
    }
    state.counters["ns_per_layout"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTexts,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    constexpr int kCounted = 100;
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCounted; ++i) {
        layOutAll(i & 1);
    }
    // 100 passes over 100 texts are 10000 layouts, so 5000 allocations would be reported as 0.5.
    state.counters["allocs_per_layout"] =
        static_cast<double>(allocations.count()) / (kCounted * kTexts);
}
BENCHMARK(BM_TextLayoutOf100Strings);

// Adds all four kinds of event into one number. The total tells how many handlers ran, not which
// ones.
struct CountingButton : Behaviour,
                        IPointerDownHandler,
                        IPointerUpHandler,
                        IPointerClickHandler,
                        IDragHandler {
    void OnPointerDown(const PointerEventData&) override { ++events; }
    void OnPointerUp(const PointerEventData&) override { ++events; }
    void OnPointerClick(const PointerEventData&) override { ++events; }
    void OnDrag(const PointerEventData&) override { ++events; }
    int events = 0;
};

// A frame of a tap on one of 40 buttons and a drag on the full-screen surface below them: the
// whole event path, raycasts included, over a HUD-sized hierarchy.
void BM_PointerEventFrame(benchmark::State& state) {
    World world;
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    RectTransform* surface = MakeRect("Surface", canvas->rectTransform());
    // Anchors at opposite corners with a zero size delta stretch the surface over the whole
    // canvas. It is created before the buttons, which puts it beneath them.
    surface->SetAnchors({0, 0}, {1, 1});
    surface->SetSizeDelta({0, 0});
    surface->gameObject()->AddComponent<Image>();
    auto* surfaceHandler = surface->gameObject()->AddComponent<CountingButton>();
    std::vector<CountingButton*> buttons;
    for (int i = 0; i < 40; ++i) {
        RectTransform* button = MakeRect("Button", canvas->rectTransform());
        button->SetSizeDelta({120, 80});
        button->SetAnchoredPosition({-400.0f + 130.0f * (i % 7), -800.0f + 150.0f * (i / 7)});
        button->gameObject()->AddComponent<Image>();
        buttons.push_back(button->gameObject()->AddComponent<CountingButton>());
        RectTransform* label = MakeRect("Label", button);
        label->gameObject()->AddComponent<Text>()->SetText("OK");
        // Keeps the label from being a hit of its own, so a press at the button's centre lands on
        // the button's image.
        label->gameObject()->GetComponent<Text>()->SetRaycastTarget(false);
    }
    auto frame = [&](int i) {
        // The centre of a first-row button, taking (540, 960) as the middle of the canvas. For i =
        // 8 the column is 1, which gives x = 540 - 400 + 130 = 270 and y = 160, where button 1
        // sits.
        Vector2 onButton{540.0f - 400.0f + 130.0f * (i % 7), 960.0f - 800.0f};
        Input::PointerDown(onButton);
        Input::PointerUp(onButton);
        // y = 1700 is 740 above the middle, while the top row of buttons ends at -10, so just the
        // surface lies under this press.
        Input::PointerDown({540, 1700});
        // Moves 20 to 69 units right of the press, a different distance on each of 50 successive
        // frames.
        Input::PointerMove({560.0f + static_cast<float>(i % 50), 1700});
        Input::PointerUp({600, 1750});
        world.Step(1.0f / 60.0f);
    };
    // Ten frames visit all seven first-row buttons before timing starts.
    for (int i = 0; i < 10; ++i) {
        frame(i);
    }
    int i = 0;
    for (auto _ : state) {
        frame(i++);
    }
    // The events fields add up from the very first frame, so the caller takes the difference of
    // two readings: 6000 more after 1000 counted frames is 6 per frame.
    auto handled = [&] {
        int events = surfaceHandler->events;
        for (const CountingButton* button : buttons) {
            events += button->events;
        }
        return events;
    };
    constexpr int kCountedFrames = 1000;
    const int handledBefore = handled();
    Bench::AllocationScope allocations;
    for (int k = 0; k < kCountedFrames; ++k) {
        frame(k);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / kCountedFrames;
    // Down, up and click on a button, down, drag and up on the surface.
    state.counters["handled_per_frame"] =
        static_cast<double>(handled() - handledBefore) / kCountedFrames;
}
BENCHMARK(BM_PointerEventFrame);

}  // namespace
