#include "game/ui/Splash.h"

#include "framework/core/Events.h"

namespace Gulpo::UI {

using Tessel::Events;

void Splash::Subscribe() {
    Events::SceneLoaded += {this, &Splash::OnSceneLoaded};
    Events::RequestSplash += {this, &Splash::OnRequestSplash};
}

void Splash::Unsubscribe() {
    Events::SceneLoaded -= {this, &Splash::OnSceneLoaded};
    Events::RequestSplash -= {this, &Splash::OnRequestSplash};
}

// The first level is built while the cover is opaque, before the first frame is drawn.
void Splash::OnSceneLoaded() {
    Show();
    background->SetFade(1.0f);
    Events::RequestForceReset.Call();
    background->Sequence({
        background->Fade(0.0f, fadeOutTime).SetEase(Engine::Ease::InSine),
        background->OnFinish([this] { Hide(); }),
    });
}

// The level is rebuilt exactly when the cover is complete, never while the old one shows.
void Splash::OnRequestSplash() {
    Show();
    background->SetFade(0.0f);
    background->Sequence({
        background->Fade(1.0f, fadeInTime).SetEase(Engine::Ease::InSine),
        background->OnFinish([] { Events::RequestForceReset.Call(); }),
        background->Fade(0.0f, fadeOutTime).SetEase(Engine::Ease::InSine),
        background->OnFinish([this] { Hide(); }),
    });
}

}  // namespace Gulpo::UI
