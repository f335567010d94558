#pragma once

#include "framework/ui/CanvasElement.h"

namespace Engine {
class Text;
}

namespace Gulpo::UI {

// The screen before every level: the level's number and the hints that invite the first tap.
// Shown by each level reset, hidden by the tap that starts the level.
class Start : public Tessel::UI::CanvasElement {
public:
    Engine::Text* levelText = nullptr;

    void Subscribe() override;

protected:
    void OnStartShowing() override;

private:
    void ShowLevel();
};

}  // namespace Gulpo::UI
