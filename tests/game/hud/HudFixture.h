#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/CoinImage.h"
#include "tests/game/flow/FlowFixture.h"

namespace HudTest {

constexpr float kFrame = 0.05f;

// A canvas with a camera looking at it, the memory store and the game's settings, and pools of
// coin icons. Tests add their screens below `canvas` inside a BuildScope, then call Finish so
// that the canvas manager finds them, lets them subscribe and hides them.
struct HudFixture {
    explicit HudFixture(const std::string& levelSpawns = R"({"delay": 1000, "foodIndex": 0})")
        : settings(levelSpawns) {
        Engine::Templates::Reset();
        Engine::Templates::Register("CoinImage", [] {
            Engine::GameObject* o = Engine::GameObject::CreateWith<Engine::RectTransform>("coin");
            o->AddComponent<Engine::Image>();
            o->AddComponent<Tessel::UI::CoinImage>();
            return o;
        });
        BuildPools();

        Engine::GameObject* cameraObject = Engine::GameObject::Create("camera");
        cameraObject->AddComponent<Engine::Camera>();
        cameraObject->AddComponent<Tessel::Core::StateMachineCamera>();
        canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    ~HudFixture() {
        world.Clear();
        FlowTest::EmptyPools();
    }
    HudFixture(const HudFixture&) = delete;
    HudFixture& operator=(const HudFixture&) = delete;

    // Pools are built from every template registered so far.
    static void BuildPools() {
        Tessel::Core::PoolsManager::initializer().Rearm();
        Tessel::Core::PoolsManager::initializer().EnsureRan();
    }

    // A UI child of `parent` (the canvas when none is given).
    Engine::GameObject* Child(const char* name, Engine::GameObject* parent = nullptr) {
        Engine::GameObject* o = Engine::GameObject::CreateWith<Engine::RectTransform>(name);
        o->transform()->SetParent((parent ? parent : canvas)->transform(), false);
        return o;
    }
    void Finish() { canvas->AddComponent<Tessel::UI::CanvasManager>(); }

    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            world.Step(kFrame);
        }
    }

    Engine::World world;
    FlowTest::SettingsFolder settings;
    Engine::GameObject* canvas = nullptr;
};

}  // namespace HudTest
