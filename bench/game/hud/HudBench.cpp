// The in-game HUD under a busier frame than play ever gives it: every frame the balance
// changes (new text, plate resized, the pulse guard), a coin is picked up (an icon flies from
// its pool) and a meal asks for praise (a floating text at most once per time-out), while the
// progress bar eases its fill. Each frame is timed and its heap allocations counted.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/common/TimedFrames.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/core/TweenManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/CoinImage.h"
#include "game/presentation/InfoText.h"
#include "game/rules/Coin.h"
#include "game/rules/Food.h"
#include "game/rules/ProgressManager.h"
#include "game/ui/Coins.h"
#include "game/ui/Game.h"
#include "game/ui/Progress.h"
#include "game/ui/ProgressBar.h"

namespace {

using namespace Engine;
using Tessel::Events;

constexpr float kFrame = 1.0f / 60.0f;

GameObject* Child(const char* name, GameObject* parent) {
    GameObject* o = GameObject::CreateWith<RectTransform>(name);
    o->transform()->SetParent(parent->transform(), false);
    return o;
}

void RegisterTemplates() {
    Templates::Reset();
    Templates::Register("CoinImage", [] {
        GameObject* o = GameObject::CreateWith<RectTransform>("coin");
        o->AddComponent<Image>();
        o->AddComponent<Tessel::UI::CoinImage>();
        return o;
    });
    Templates::Register("InfoText", [] {
        GameObject* o = GameObject::CreateWith<RectTransform>("info");
        o->AddComponent<Text>();
        o->AddComponent<Gulpo::InfoText>();
        return o;
    });
    Tessel::Core::PoolsManager::initializer().Rearm();
    Tessel::Core::PoolsManager::initializer().EnsureRan();
}

void BuildCoins(GameObject* canvas) {
    GameObject* screen = Child("coins", canvas);
    GameObject* holder = Child("holder", screen);
    GameObject* plate = Child("plate", holder);
    GameObject* label = Child("balance", holder);
    GameObject* icon = Child("icon", holder);
    auto* coins = screen->AddComponent<Gulpo::UI::Coins>();
    coins->holder = holder->AddComponent<Tessel::Core::Base>();
    coins->holderImage = plate->AddComponent<Image>();
    coins->text = label->AddComponent<Text>();
    coins->text->SetFontSize(60);
    coins->coinImage = icon->AddComponent<Image>();
    coins->extendSize = 40;
}

void BuildProgress(GameObject* canvas) {
    GameObject* screen = Child("progress", canvas);
    GameObject* barObject = Child("bar", screen);
    screen->AddComponent<Gulpo::UI::Progress>();
    auto* bar = barObject->AddComponent<Gulpo::UI::ProgressBar>();
    bar->progressBar = Child("fill", barObject)->AddComponent<Image>();
    bar->currentLevelText = Child("current", barObject)->AddComponent<Text>();
    bar->nextLevelText = Child("next", barObject)->AddComponent<Text>();
    bar->lerp = 5;
    bar->animateShow = true;
    bar->showDelay = 0.2f;
}

void BuildGame(GameObject* canvas) {
    GameObject* screen = Child("game", canvas);
    auto* game = screen->AddComponent<Gulpo::UI::Game>();
    game->excelentTextTimeOut = 0.5f;
    game->perfectPosition = Child("perfect", screen)->transform();
}

void BM_HudFrame(benchmark::State& state) {
    Prefs::UseBackend(std::make_unique<MemoryPrefs>());
    Tessel::Core::TweenManager::InitializeTweenLibrary();
    World world;
    RegisterTemplates();
    Gulpo::Coin* coin = nullptr;
    Gulpo::Food* food = nullptr;
    {
        World::BuildScope scope;
        GameObject* cameraObject = GameObject::Create("camera");
        cameraObject->AddComponent<Camera>();
        cameraObject->AddComponent<Tessel::Core::StateMachineCamera>();
        GameObject::Create("progress manager")->AddComponent<Gulpo::ProgressManager>();
        GameObject* canvas = GameObject::CreateWith<RectTransform>("canvas");
        canvas->AddComponent<Canvas>();
        BuildCoins(canvas);
        BuildProgress(canvas);
        BuildGame(canvas);
        canvas->AddComponent<Tessel::UI::CanvasManager>();
        GameObject* coinObject = GameObject::Create("coin");
        coinObject->transform()->SetPosition({0, 0, 10});
        coin = coinObject->AddComponent<Gulpo::Coin>();
        GameObject* foodObject = GameObject::Create("food");
        foodObject->SetActive(false);
        food = foodObject->AddComponent<Gulpo::Food000>();
        food->isHealhty = true;
    }
    Events::AfterGenerationReset.Call();
    Events::GameStarted.Call();
    // Both screens up, so every piece runs, and long enough for the pools and the text layout
    // scratch to reach their sizes.
    Events::AfterGenerationReset.Call();
    // The balance cycles through texts of the same few lengths, all met during the warm-up.
    int tick = 0;
    auto frame = [&] {
        Prefs::SetInt("coins", 1000 + (++tick % 200) * 17);
        Events::CoinsCountChanged.Call();
        Events::CoinPickUp.Call(coin);
        Events::PlayerEatFood.Call(food);
        world.Step(kFrame);
    };
    Bench::TimeFrames(state, 240, frame);

    world.Clear();
    Templates::Reset();
    Tessel::Core::PoolsManager::initializer().Rearm();
    Tessel::Core::PoolsManager::initializer().EnsureRan();
}
BENCHMARK(BM_HudFrame);

}  // namespace
