#include "game/ui/Pause.h"

#include "engine/core/Time.h"
#include "framework/core/Events.h"

namespace Gulpo::UI {

using Tessel::Events;

// Coming back (ApplicationResumed) is not listened to: only a tap ends the pause.
void Pause::Subscribe() {
    subscriptions.Add(Events::ApplicationPaused, {this, &Pause::OnApplicationPaused});
}

void Pause::Unsubscribe() {
    CanvasElement::Unsubscribe();
    if (isPaused) {
        isPaused = false;
        Engine::Time::SetTimeScale(1.0f);
    }
}

// The tween library is paused too at this moment, so the screen shows at once, without an
// entrance.
void Pause::OnApplicationPaused() {
    isPaused = true;
    Engine::Time::SetTimeScale(0.0f);
    InstantShow();
}

void Pause::OnPointerDown(const Engine::PointerEventData& /*eventData*/) {
    isPaused = false;
    Engine::Time::SetTimeScale(1.0f);
    InstantHide();
}

}  // namespace Gulpo::UI
