#pragma once

#include "framework/ui/CanvasElement.h"

#include <string>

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

// The result screen of a lost level: a dimmed backdrop, a caption that pops up with a line
// under it saying how many junk items lost the level, then a next button that asks for the level
// to be played again.
class Lose : public Tessel::UI::CanvasElement {
public:
    Tessel::Core::Base* background = nullptr;
    Tessel::UI::BaseText* loseText = nullptr;
    // Under the caption, popping up with it.
    Engine::Text* junkCountText = nullptr;
    Tessel::UI::ButtonColor* nextButton = nullptr;

    // The line under the caption: how many junk items the level ate.
    static std::string JunkCountLine(int eaten);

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
