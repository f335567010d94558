#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "framework/core/Subscriptions.h"

namespace Gulpo::Host {

// The window's R key under `gulpo --watch`: plays the level on screen again from its start,
// with the assets as they are at that moment, on the road the game takes between levels (the
// splash covers the screen and the level is set up behind it). Nothing counts as won: a level
// already won, or won while the splash comes in, is played again at the same number.
class LevelRestart : public Engine::Behaviour {
public:
    // The restart starts at the next frame, unless a level is being set up then (the splash
    // shows): that one already starts afresh, and the request is dropped.
    void Request() { requested_ = true; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnBeforeGenerationReset();

    Tessel::Subscriptions subscriptions;
    bool requested_ = false;
    // The level number to play again once the splash covers the screen.
    std::optional<int> level_;
};

}  // namespace Gulpo::Host
