#pragma once

#include "engine/ui/PointerEvents.h"
#include "framework/ui/CanvasElement.h"

namespace Gulpo::UI {

// Stops the game's time while the application is away (a hidden page, an unfocused or minimised
// window) and keeps it stopped until the player taps: coming back alone never drops them into a
// belt already running. While it shows, the belt, the spawns, the flying food and every tween on
// game time stand still; the screens' own animations go on.
//
// It lies over every other screen and takes the pointer, so the tap that resumes fires nothing
// below it.
class Pause : public Tessel::UI::CanvasElement, public Engine::IPointerDownHandler {
public:
    void Subscribe() override;
    void Unsubscribe() override;

    void OnPointerDown(const Engine::PointerEventData& eventData) override;

    static bool IsPaused() { return isPaused; }

private:
    void OnApplicationPaused();

    static inline bool isPaused = false;
};

}  // namespace Gulpo::UI
