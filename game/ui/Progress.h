#pragma once

#include "framework/ui/CanvasElement.h"

namespace Gulpo::UI {

// The screen that holds the level's progress bar: up while a level is played. After a lost
// level it stays up until the next level is set up.
class Progress : public Tessel::UI::CanvasElement {
public:
    void Subscribe() override;
};

}  // namespace Gulpo::UI
