#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

namespace Tessel::Core {

// Placed in a scene: sets the application's target frame rate when its object is created.
class TargetFrameRate : public Engine::Behaviour {
public:
    int frameRate = 60;

protected:
    void Awake() override { Engine::Application::SetTargetFrameRate(frameRate); }
};

}  // namespace Tessel::Core
