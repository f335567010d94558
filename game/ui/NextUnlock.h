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
    static constexpr const char* NewLookInText = "New look in {0} coins";
    static constexpr const char* NewLookReadyText = "A new look can be bought!";
    static constexpr const char* GiftText = "Daily gift, day {0}: +{1} coins";

    Engine::GameObject* unlockRow = nullptr;
    Engine::Text* unlockText = nullptr;
    Engine::Image* unlockFill = nullptr;
    Engine::Text* giftText = nullptr;

    // `text` with {0} and {1} replaced by `first` and `second`.
    static std::string Format(std::string text, int first, int second = 0);

protected:
    void OnEnable() override;

private:
    void ShowUnlock();
    void ShowGift();
};

}  // namespace Gulpo::UI
