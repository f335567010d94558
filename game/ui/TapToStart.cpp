#include "game/ui/TapToStart.h"

namespace Gulpo {

void TapToStart::OnEnable() {
    Animate();
}

// Every enable starts the blink afresh from fully visible; the loop lives until the next
// disable kills it.
void TapToStart::Animate() {
    KillSequences(false);
    SetFade(1.0f);
    Sequence({Fade(fadeOutSettings, 0.0f), Fade(fadeInSettings, 1.0f)}).SetLoops(-1);
}

Engine::Tween TapToStart::Fade(const FadeSettings& settings, float value) {
    return Base::Fade(value, settings.time).SetEase(settings.ease);
}

}  // namespace Gulpo
