#pragma once

#include "engine/math/Vector2.h"

namespace Engine {
class World;
}
namespace Gulpo::UI {
class Success;
}

namespace Gulpo::Host {

// The success screen's next button as a player at the screen finds it: a scripted host waits
// until it is up and presses it where it is drawn.
class NextButton {
public:
    // Looks up the success screen of the scene loaded in `world`.
    explicit NextButton(const Engine::World& world);

    // Whether the success screen shows and its button has popped up and takes a press: before,
    // a tap where it will appear does nothing.
    bool IsUp() const;
    // The button's centre in screen pixels, from the bottom-left, where a press reaches it.
    Engine::Vector2 Centre() const;

private:
    Gulpo::UI::Success* success;
};

}  // namespace Gulpo::Host
