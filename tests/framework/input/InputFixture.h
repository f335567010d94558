/*
 * Gives input tests a running world with a canvas and a record of pointer events. A test builds
 * surfaces and a manager, feeds Engine::Input, then calls Step, which advances the world one frame
 * and closes that frame's journal entry. The input values are static, so the constructor clears
 * them before each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "framework/core/Events.h"
#include "framework/core/InputManager.h"
#include "framework/core/Subscriptions.h"
#include "framework/core/TweenManager.h"

namespace InputTests {

// Writes "down", "stay" and "up" for the bus's pointer events, one line per frame.
struct PointerJournal {
    // The handlers keep this object's address, so a journal must stay where it was built.
    PointerJournal() {
        subscriptions.Add(Tessel::Events::PointerDown, {this, &PointerJournal::Down});
        subscriptions.Add(Tessel::Events::PointerStay, {this, &PointerJournal::Stay});
        subscriptions.Add(Tessel::Events::PointerUp, {this, &PointerJournal::Up});
    }
    void Down() { frame += "down"; }
    void Stay() { frame += "stay"; }
    void Up() { frame += "up"; }
    void EndFrame() {
        // A frame without events is stored as an empty string, so entries line up with steps. Two
        // events in one frame run together, as in "downup".
        frames.push_back(frame);
        frame.clear();
    }

    std::string frame;
    std::vector<std::string> frames;
    Tessel::Subscriptions subscriptions;
};

// A 1080 x 1920 portrait screen and canvas, so canvas units are screen pixels.
struct InputTest : testing::Test {
    InputTest() {
        Engine::Screen::SetResolution(1080, 1920);
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        Tessel::Core::InputManager::SetIsPointerDown(false);
        Tessel::Core::InputManager::SetHorizontal(0.0f);
        Tessel::Core::InputManager::SetVertical(0.0f);
    }

    // The cast is unchecked: the object must have been created with a RectTransform.
    static Engine::RectTransform* RectOf(Engine::GameObject* object) {
        return static_cast<Engine::RectTransform*>(object->transform());
    }

    // A full-screen, raycast-target image on the canvas carrying the surface `T`.
    template <typename T>
    T* MakeSurface() {
        Engine::GameObject* object = Engine::GameObject::CreateWith<Engine::RectTransform>("Input");
        Engine::RectTransform* rect = RectOf(object);
        rect->SetParent(canvas->rectTransform(), false);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        object->AddComponent<Engine::Image>();
        return object->AddComponent<T>();
    }

    Tessel::Core::InputManager* MakeManager() {
        return Engine::GameObject::Create("InputManager")
            ->AddComponent<Tessel::Core::InputManager>();
    }

    void Step() {
        world.Step(kFrame);
        journal.EndFrame();
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    // Declared before canvas, whose initializer already creates an object, so the world exists by
    // then. It is also destroyed after the journal.
    Engine::World world;
    Engine::Canvas* canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("Canvas")
                                 ->AddComponent<Engine::Canvas>();
    PointerJournal journal;
};

}  // namespace InputTests
