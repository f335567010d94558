#pragma once

#include "framework/ui/CanvasElement.h"

namespace Tessel::Core {
class Base;
}

namespace Gulpo::UI {

// The full-screen cover behind which every level is built: opaque when the scene has loaded,
// faded in when a reset is granted. It alone raises the forced reset, always at full cover.
class Splash : public Tessel::UI::CanvasElement {
public:
    Tessel::Core::Base* background = nullptr;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;

    void Subscribe() override;

private:
    void OnSceneLoaded();
    void OnRequestSplash();
    void TakeTaps(bool take);
};

}  // namespace Gulpo::UI
