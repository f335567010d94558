#include "game/ui/LandscapePosition.h"

#include "engine/ui/UI.h"

namespace Gulpo::UI {

void LandscapePosition::Awake() {
    rect = static_cast<Engine::RectTransform*>(transform());
    canvas = GetComponentInParent<Engine::Canvas>();
    portraitPosition = rect->anchoredPosition();
}

void LandscapePosition::OnEnable() {
    Follow(true);
}

// Before the frame is drawn: the canvas takes the screen's shape at the start of each frame.
void LandscapePosition::LateUpdate() {
    Follow(false);
}

void LandscapePosition::Follow(bool force) {
    const bool landscape = canvas && canvas->isLandscape();
    if (force || landscape != placedLandscape) {
        placedLandscape = landscape;
        rect->SetAnchoredPosition(landscape ? landscapePosition : portraitPosition);
    }
}

}  // namespace Gulpo::UI
