#pragma once

#include "engine/ui/PointerEvents.h"
#include "framework/ui/CanvasElement.h"

namespace Gulpo::UI {

// "Tap to continue": shows while the game is paused (the application went away, or a portal
// asked) and hands the player's tap to the pause state, which ends the pause. While it shows the
// game's time, every tween and sequence and the sound stand still.
//
// It lies over every other screen and takes the pointer, so the tap that resumes fires nothing
// below it.
class Pause : public Tessel::UI::CanvasElement, public Engine::IPointerDownHandler {
public:
    void Subscribe() override;

    void OnPointerDown(const Engine::PointerEventData& eventData) override;

private:
    void OnApplicationPaused();
    void OnApplicationResumed();
};

}  // namespace Gulpo::UI
