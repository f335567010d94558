#include "game/ui/Pause.h"

#include "framework/core/Events.h"
#include "framework/core/PauseState.h"

namespace Gulpo::UI {

using Tessel::Events;

void Pause::Subscribe() {
    subscriptions.Add(Events::ApplicationPaused, {this, &Pause::OnApplicationPaused});
    subscriptions.Add(Events::ApplicationResumed, {this, &Pause::OnApplicationResumed});
}

// At once, without an entrance or an exit: the tween library is held while the screen shows.
void Pause::OnApplicationPaused() {
    InstantShow();
}

void Pause::OnApplicationResumed() {
    InstantHide();
}

void Pause::OnPointerDown(const Engine::PointerEventData& /*eventData*/) {
    Tessel::Core::PauseState::Continue();
}

}  // namespace Gulpo::UI
