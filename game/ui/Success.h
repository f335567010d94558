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
// with its caption, the level's tallies, the coins earned beside the multiplier, then a next
// button that asks for the next level.
class Success : public Tessel::UI::CanvasElement {
public:
    Tessel::Core::Base* background = nullptr;
    Tessel::Core::Base* successHolder = nullptr;
    Tessel::UI::BaseText* successText = nullptr;
    Tessel::Core::Base* infoHolder = nullptr;
    Engine::Text* infoText = nullptr;
    Tessel::UI::BaseText* multiplierText = nullptr;
    TextWithImage* coinsCountText = nullptr;
    float distanceBetweenMultiplierAndCoins = 0.0f;
    Tessel::UI::ButtonColor* nextButton = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;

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
    void ShowNextButtonWithDelay();
};

}  // namespace Gulpo::UI
