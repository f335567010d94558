/*
 * Away and PortalPause both go through Begin, which stops time, tweens and sound once; Continue
 * undoes that in the same order unless portalHolds is set.
 */
#include "framework/core/PauseState.h"

#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "engine/tween/Tweens.h"
#include "framework/core/Events.h"

namespace Tessel::Core {

void PauseState::Away() {
    Begin();
}

void PauseState::PortalPause() {
    // Set even when already paused, so a portal joining an Away pause still blocks Continue.
    portalHolds = true;
    Begin();
}

void PauseState::PortalResume() {
    portalHolds = false;
}

bool PauseState::Continue() {
    if (!paused || portalHolds) {
        return false;
    }
    paused = false;
    Engine::Time::SetTimeScale(timeScaleBefore);
    Engine::Tweens::SetHeld(false);
    Engine::Audio::SetPaused(false);
    Events::ApplicationResumed.Call();
    return true;
}

void PauseState::Begin() {
    // A second pause would otherwise save the scale 0, and Continue would then restore 0.
    if (paused) {
        return;
    }
    paused = true;
    timeScaleBefore = Engine::Time::timeScale();
    Engine::Time::SetTimeScale(0.0f);
    Engine::Tweens::SetHeld(true);
    Engine::Audio::SetPaused(true);
    // Raised last, so handlers find the pause already in force.
    Events::ApplicationPaused.Call();
}

void PauseState::Reset() {
    paused = false;
    portalHolds = false;
    timeScaleBefore = 1.0f;
    Engine::Tweens::SetHeld(false);
    Engine::Audio::SetPaused(false);
}

}  // namespace Tessel::Core
