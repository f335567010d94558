#include "game/ui/Splash.h"

#include "engine/ui/Image.h"
#include "framework/core/Events.h"

namespace Gulpo::UI {

using Tessel::Events;

void Splash::Subscribe() {
    subscriptions.Add(Events::SceneLoaded, {this, &Splash::OnSceneLoaded});
    subscriptions.Add(Events::RequestSplash, {this, &Splash::OnRequestSplash});
}

// The first level is built while the cover is opaque, before the first frame is drawn.
void Splash::OnSceneLoaded() {
    Show();
    background->SetFade(1.0f);
    Events::RequestForceReset.Call();
    TakeTaps(false);
    background->Sequence({
        background->Fade(0.0f, fadeOutTime).SetEase(Engine::Ease::InSine),
        background->OnFinish([this] { Hide(); }),
    });
}

// The cover holds taps back while the old level goes, and lets them through to the new one as
// soon as it is set up: a tap during the fade-out starts it.
void Splash::TakeTaps(bool take) {
    background->GetComponent<Engine::Image>()->SetRaycastTarget(take);
}

// The level is rebuilt exactly when the cover is complete, never while the old one shows.
void Splash::OnRequestSplash() {
    Show();
    background->SetFade(0.0f);
    TakeTaps(true);
    background->Sequence({
        background->Fade(1.0f, fadeInTime).SetEase(Engine::Ease::InSine),
        background->OnFinish([this] {
            Events::RequestForceReset.Call();
            TakeTaps(false);
        }),
        background->Fade(0.0f, fadeOutTime).SetEase(Engine::Ease::InSine),
        background->OnFinish([this] { Hide(); }),
    });
}

}  // namespace Gulpo::UI
