#pragma once

#include "framework/core/AutoLoader.h"

namespace Tessel::Core {

// Configures the tweening library at start-up. Its hold while the game is paused is the pause
// state's (PauseState), with the time scale and the sound.
class TweenManager final : public IAutoLoadable {
public:
    static ClassInitializer& initializer();

    static void InitializeTweenLibrary();
};

}  // namespace Tessel::Core
