#pragma once

#include "framework/ui/CanvasElement.h"

namespace Tessel::Core {
class Base;
}
namespace Tessel::UI {
class BaseText;
class ButtonColor;
}  // namespace Tessel::UI

namespace Gulpo::UI {

// The result screen of a lost level: a dimmed backdrop, a caption that pops up, then a next
// button that asks for the level to be played again.
class Lose : public Tessel::UI::CanvasElement {
public:
    Tessel::Core::Base* background = nullptr;
    Tessel::UI::BaseText* loseText = nullptr;
    Tessel::UI::ButtonColor* nextButton = nullptr;

    void Subscribe() override;

    // The scene binds it to nextButton's clicks.
    void OnNextButtonClick();

protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;

private:
    void ResetBackground();
    void ShowBackground();
    void ResetLoseText();
    void ShowLoseText();
    void ShowNextButtonWithDelay();
};

}  // namespace Gulpo::UI
