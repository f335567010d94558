#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Gulpo::UI {

// On the success screen, under the results: how far the balance is from the cheapest look not
// owned yet, as a bar and a line ("New look in 40 coins", or that it can be bought now), and the
// day's gift when this win paid it. Filled each time the screen shows, from the shop and the
// gift as they stand after the weigher; the whole row hides once every look is owned.
class NextUnlock : public Engine::Behaviour {
public:
    Engine::GameObject* unlockRow = nullptr;
    Engine::Text* unlockText = nullptr;
    Engine::Image* unlockFill = nullptr;
    Engine::Text* giftText = nullptr;

    // The line over the bar: the coins still `missing` for the next look, or that it can be
    // bought now (none missing).
    static std::string NewLookLine(int missing);
    // The gift's line: the day of the run of days and the coins it paid.
    static std::string GiftLine(int day, int coins);

protected:
    void OnEnable() override;

private:
    void ShowUnlock();
    void ShowGift();
};

}  // namespace Gulpo::UI
