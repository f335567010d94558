#pragma once

#include "engine/math/Vector2.h"

namespace Engine {
class World;
}
namespace Tessel::UI {
class ButtonColor;
}
namespace Gulpo::UI {
class Lose;
class Success;
}  // namespace Gulpo::UI

namespace Gulpo::Host {

// The next button of whichever result screen shows, as a player at the screen finds it: the
// success screen's, which leads to the next level, or the lose screen's, which plays the level
// again. A scripted host waits until it is up and presses it where it is drawn.
class NextButton {
public:
    // Looks up the result screens of the scene loaded in `world`.
    explicit NextButton(const Engine::World& world);

    // Whether a result screen shows and its button has popped up and takes a press: before, a
    // tap where it will appear does nothing.
    bool IsUp() const;
    // The button's centre in screen pixels, from the bottom-left, where a press reaches it.
    // Only while it is up.
    Engine::Vector2 Centre() const;

private:
    const Tessel::UI::ButtonColor* Shown() const;

    Gulpo::UI::Success* success;
    Gulpo::UI::Lose* lose;
};

}  // namespace Gulpo::Host
