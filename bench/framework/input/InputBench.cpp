/*
 * Measures the time and heap allocations of pointer input passing through the UI, once for a
 * joystick drag and once for button taps. Each benchmark builds its own World and canvas, then
 * feeds Input its pointer events ahead of the World::Step that should see them. Ten untimed rounds
 * come first, then the timed loop, then a separate run under an AllocationScope, so the benchmark
 * library's own allocations stay out of the count.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "framework/core/Events.h"
#include "framework/core/InputManager.h"
#include "framework/core/Subscriptions.h"
#include "framework/core/TweenManager.h"
#include "framework/ui/ButtonColor.h"
#include "framework/ui/FollowJoystick.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCountedFrames = 120;

// The cast is unchecked, so the object must have been created with a RectTransform, as MakeUi
// does.
RectTransform* RectOf(GameObject* object) {
    return static_cast<RectTransform*>(object->transform());
}

GameObject* MakeUi(const char* name, Transform* parent) {
    GameObject* object = GameObject::CreateWith<RectTransform>(name);
    RectOf(object)->SetParent(parent, false);
    return object;
}

struct Visual : Tessel::Core::Base {};

struct StayCounter {
    void OnStay() { ++stays; }
    int stays = 0;
};

// A held finger circling on a full-screen joystick with both visuals: every frame dispatches a
// drag, moves the base and the stick, and the manager raises PointerStay.
void BM_JoystickDragFrame(benchmark::State& state) {
    Screen::SetResolution(1080, 1920);
    World world;
    Tessel::Core::TweenManager::InitializeTweenLibrary();
    Canvas* canvas = GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
    GameObject* surface = MakeUi("Input", canvas->rectTransform());
    RectOf(surface)->SetAnchors({0, 0}, {1, 1});
    RectOf(surface)->SetSizeDelta({0, 0});
    surface->AddComponent<Image>();
    auto* joystick = surface->AddComponent<Tessel::UI::FollowJoystick>();
    joystick->joystickBase = MakeUi("Base", surface->transform())->AddComponent<Visual>();
    joystick->joystickStick = MakeUi("Stick", surface->transform())->AddComponent<Visual>();
    GameObject::Create("InputManager")->AddComponent<Tessel::Core::InputManager>();
    // Declared before the subscriptions, which are given its address, so it is destroyed after
    // them.
    StayCounter counter;
    Tessel::Subscriptions subscriptions;
    subscriptions.Add(Tessel::Events::PointerStay, {&counter, &StayCounter::OnStay});

    int frame = 0;
    auto step = [&] {
        // A step of 0.1 rad closes the circle in about 63 frames. The frame number runs on through
        // warm-up, timing and counting, so the finger never jumps between them.
        float angle = static_cast<float>(frame++) * 0.1f;
        Input::PointerMove({540 + 300 * std::cos(angle), 960 + 300 * std::sin(angle)});
        world.Step(kFrame);
    };
    // This is the circle's point at angle 0 (540 + 300, 960), so the first move stays where the
    // press landed. No release follows, which keeps the finger held for the whole run.
    Input::PointerDown({840, 960});
    for (int i = 0; i < 10; ++i) {
        step();
    }
    for (auto _ : state) {
        step();
    }
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i) {
        step();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / kCountedFrames;
    benchmark::DoNotOptimize(counter.stays);
}
BENCHMARK(BM_JoystickDragFrame);

// Taps on a colour button: a frame with the press (its tint starts), a frame with the release
// (the tint is killed midway and another starts) and its click.
void BM_ButtonColorTap(benchmark::State& state) {
    Screen::SetResolution(1080, 1920);
    World world;
    Tessel::Core::TweenManager::InitializeTweenLibrary();
    Canvas* canvas = GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
    Tessel::UI::ButtonColor* button;
    {
        World::BuildScope scope;
        GameObject* object = MakeUi("Button", canvas->rectTransform());
        object->SetLayer(LayerMask::NameToLayer("UI"));
        RectOf(object)->SetSizeDelta({200, 100});
        object->AddComponent<Image>();
        button = object->AddComponent<Tessel::UI::ButtonColor>();
        button->target = MakeUi("Visual", object->transform())->AddComponent<Image>();
    }
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    // Press and release share the screen's centre, and each gets its own step, so one tap spans
    // two frames.
    auto tap = [&] {
        Input::PointerDown({540, 960});
        world.Step(kFrame);
        Input::PointerUp({540, 960});
        world.Step(kFrame);
    };
    for (int i = 0; i < 10; ++i) {
        tap();
    }
    for (auto _ : state) {
        tap();
    }
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i) {
        tap();
    }
    // The divisor is taps, not frames: 120 taps run 240 steps, and the result covers a press frame
    // and a release frame together.
    state.counters["allocs_per_tap"] = static_cast<double>(allocations.count()) / kCountedFrames;
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_ButtonColorTap);

}  // namespace
