#pragma once

#include "framework/ui/CanvasElement.h"

namespace Engine {
class Text;
}
namespace Tessel::Core {
class Base;
}
namespace Tessel::UI {
class BaseText;
class ButtonColor;
}  // namespace Tessel::UI

namespace Gulpo::UI {

class TextWithImage;

// The result screen of a won level, once the weigher has settled: a dimmed backdrop, a banner
// with its caption, the level's tallies, the coins earned beside the multiplier, the total they
// make and the new balance counting up, then a next button that asks for the next level.
class Success : public Tessel::UI::CanvasElement {
public:
    Tessel::Core::Base* background = nullptr;
    Tessel::Core::Base* successHolder = nullptr;
    Tessel::UI::BaseText* successText = nullptr;
    Tessel::Core::Base* infoHolder = nullptr;
    Engine::Text* infoText = nullptr;
    Tessel::UI::BaseText* multiplierText = nullptr;
    TextWithImage* coinsCountText = nullptr;
    // Under the row: the coins times the multiplier, then the balance they make, counted up
    // once the panel is up.
    Engine::Text* totalText = nullptr;
    Engine::Text* balanceText = nullptr;
    float distanceBetweenMultiplierAndCoins = 0.0f;
    Tessel::UI::ButtonColor* nextButton = nullptr;

    void Subscribe() override;

    // The scene binds it to nextButton's clicks.
    void OnNextClick();

protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;

private:
    void ResetBackground();
    void ShowBackground();
    void ResetSuccessHolder();
    void ShowSuccessHolder();
    void ResetInfoHolder();
    void ShowInfo();
    void CenterCoinsAndMultiplier();
    void CountUpTotal();
    void ShowTotal(int total, int balance);
    void ShowNextButtonWithDelay();
};

}  // namespace Gulpo::UI
