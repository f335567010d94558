#pragma once

#include "framework/core/AutoLoader.h"

namespace Tessel::Core {

// Configures the tweening library at start-up and pauses it while the application is away.
class TweenManager final : public IAutoLoadable {
public:
    static ClassInitializer& initializer();

    static void Subscribe();
    static void InitializeTweenLibrary();
    static void OnApplicationPaused();
    // Plays every paused tween, also those a component had paused itself before.
    static void OnApplicationResumed();
};

}  // namespace Tessel::Core
