#pragma once

#include "engine/core/Behaviour.h"
#include "framework/core/InputManager.h"

namespace Tessel::UI {

// An input surface: every frame it hands its three values to InputManager, which turns them
// into the pointer events of the bus.
class SmartInput : public Engine::Behaviour {
public:
    virtual bool IsPointerDown() = 0;
    virtual float GetHorizontal() = 0;
    virtual float GetVertical() = 0;

protected:
    void Update() override {
        Core::InputManager::isPointerDown = IsPointerDown();
        Core::InputManager::horizontal = GetHorizontal();
        Core::InputManager::vertical = GetVertical();
    }
};

}  // namespace Tessel::UI
