#pragma once

#include "engine/core/Behaviour.h"

namespace Tessel::Core {

// Marks a text or image that FadeAll takes to `fade` instead of the requested alpha.
class CustomFadeAll : public Engine::Behaviour {
public:
    float fade = 0.0f;
};

}  // namespace Tessel::Core
