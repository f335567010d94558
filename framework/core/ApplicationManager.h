#pragma once

#include "engine/core/Behaviour.h"
#include "framework/core/AutoLoader.h"

namespace Tessel::Core {

// The persistent application object: turns the engine's scene-loaded notification into a bus
// event, and hands focus lost and pause to the pause state, which raises ApplicationPaused and,
// once the player taps, ApplicationResumed. Coming back (focus gained, pause ended) ends nothing
// by itself.
class ApplicationManager final : public Engine::Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSceneLoaded();

    int sceneLoadedListener_ = 0;
};

// Creates the "ApplicationManager" object at start-up.
class ApplicationManagerLoader : public IAutoLoadable {
public:
    static ClassInitializer& initializer();
};

}  // namespace Tessel::Core
