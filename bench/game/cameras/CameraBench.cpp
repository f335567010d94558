// The camera and the eating effects in steady play: a camera move started every frame, a meal
// with its particle effect every frame, and a floating text spawned every frame (about fifty
// on screen at once). Each frame is timed and its heap allocations counted.
#include <benchmark/benchmark.h>

#include "bench/common/TimedFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/TweenManager.h"
#include "game/presentation/InfoText.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/MainCameraSettings.h"
#include "game/presentation/ParticlesManager.h"
#include "game/rules/Food.h"

namespace {

using Engine::GameObject;
using Engine::World;
using Tessel::Events;
using Tessel::Core::PoolsManager;

constexpr float kFrame = 1.0f / 60.0f;
// Four seconds at 60 frames a second, longer than the half-second camera moves and the one-second
// effects below, so timing starts with old ones ending as new ones begin.
constexpr int kWarmUpFrames = 240;

// The duration of 0.5 seconds is 30 frames, so with a new move every frame, each one is
// interrupted long before it arrives.
Gulpo::MainCameraState Pose(Engine::Vector3 position, float fov) {
    Gulpo::MainCameraState s;
    s.localPosition = position;
    s.localRotation = {20, 0, 0};
    s.fov = fov;
    s.duration = 0.5f;
    return s;
}

void BM_CameraMoveEveryFrame(benchmark::State& state) {
    Tessel::Core::TweenManager::InitializeTweenLibrary();
    World world;
    Gulpo::MainCameraSettings settings;
    settings.stateGame = Pose({0, 5, -5}, 55.0f);
    settings.stateSucceed = Pose({-1, 3, -6}, 45.0f);
    {
        World::BuildScope scope;
        GameObject* object = GameObject::Create("Main Camera");
        object->AddComponent<Engine::Camera>();
        object->AddComponent<Gulpo::MainCamera>()->settings = &settings;
    }
    Events::AfterGenerationReset.Call();
    // Flips every frame so that consecutive events differ; raising the same one twice would ask
    // for a pose the camera is already heading to.
    bool game = true;
    auto frame = [&] {
        (game ? Events::GameStarted : Events::GameSucceed).Call();
        game = !game;
        world.Step(kFrame);
    };
    Bench::TimeFrames(state, kWarmUpFrames, frame);
}
BENCHMARK(BM_CameraMoveEveryFrame);

// One burst of 30 particles at time zero, without looping. The cap of 64 has room for two bursts
// (60) but not for a third (90).
Engine::ParticleSystem* MakeEffect() {
    auto* effect = GameObject::Create("effect")->AddComponent<Engine::ParticleSystem>();
    effect->main.duration = 1.0f;
    effect->main.loop = false;
    effect->main.maxParticles = 64;
    effect->emission.bursts = {{0.0f, 30}};
    return effect;
}

// Switched off before the component is added: the food is only the argument of the eating event,
// not a live object in the scene.
Gulpo::Food* MakeFood(bool healthy) {
    GameObject* object = GameObject::Create("food");
    object->SetActive(false);
    auto* food = object->AddComponent<Gulpo::Food>();
    food->isHealhty = healthy;
    return food;
}

void BM_MealEffectEveryFrame(benchmark::State& state) {
    // A fixed seed makes random choices repeat from run to run, keeping timings comparable.
    Engine::Random::InitState(3);
    World world;
    {
        World::BuildScope scope;
        auto* manager = GameObject::Create("Particles")->AddComponent<Gulpo::ParticlesManager>();
        manager->healthyParticles = {MakeEffect(), MakeEffect(), MakeEffect()};
        manager->junkParticles = {MakeEffect(), MakeEffect()};
    }
    // Two healthy meals to one junk meal, so both lists of effects get used. The index runs 0, 1,
    // 2, 0 and so on.
    Gulpo::Food* meals[] = {MakeFood(true), MakeFood(true), MakeFood(false)};
    int meal = 0;
    auto frame = [&] {
        Events::PlayerEatFood.Call(meals[meal]);
        meal = (meal + 1) % 3;
        world.Step(kFrame);
    };
    Bench::TimeFrames(state, kWarmUpFrames, frame);
}
BENCHMARK(BM_MealEffectEveryFrame);

void BM_FloatingTextEveryFrame(benchmark::State& state) {
    Tessel::Core::TweenManager::InitializeTweenLibrary();
    World world;
    Engine::Templates::Reset();
    Engine::Templates::Register("InfoText", [] {
        GameObject* object = GameObject::CreateWith<Engine::RectTransform>("InfoText");
        object->SetLayer(Engine::LayerMask::NameToLayer("UI"));
        object->AddComponent<Engine::Text>()->SetFontSize(60);
        object->AddComponent<Gulpo::InfoText>();
        return object;
    });
    // Comes after the template is registered, so the initializer runs again with InfoText already
    // available.
    PoolsManager::initializer().Rearm();
    PoolsManager::initializer().EnsureRan();
    auto frame = [&] {
        // The text and position are set through the callback, before the animation below starts
        // from them.
        auto* info = PoolsManager::RetrieveElement<Gulpo::InfoText>([](Gulpo::InfoText* text) {
            text->SetText("Yummy!");
            text->SetAnchoredPosition({0, 400});
        });
        info->AnimateTranslateFade();
        world.Step(kFrame);
    };
    Bench::TimeFrames(state, kWarmUpFrames, frame);
    // Must be read before the elements are returned, or nothing would be active. One text is
    // spawned per frame and none is returned by the loop itself, so the number shows how many
    // frames a text lasts: 50 would mean about 0.8 seconds.
    state.counters["texts_on_screen"] =
        static_cast<double>(PoolsManager::GetActiveElements<Gulpo::InfoText>().size());
    // The pools are reached statically and outlast this world, so the texts go back before the
    // world is cleared. Dropping the template and rearming the initializer then lets a later
    // benchmark set up pools of its own.
    PoolsManager::ReturnAllElements();
    world.Clear();
    Engine::Templates::Reset();
    PoolsManager::initializer().Rearm();
}
BENCHMARK(BM_FloatingTextEveryFrame);

}  // namespace
