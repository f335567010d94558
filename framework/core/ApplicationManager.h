#pragma once

#include "engine/core/Behaviour.h"
#include "framework/core/AutoLoader.h"

namespace Tessel::Core {

// The persistent application object: turns the engine's scene-loaded, focus and pause
// notifications into bus events.
class ApplicationManager final : public Engine::Behaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSceneLoaded();
    void SetTimeScale(float scale);

    bool isNeedToChangeTimeScale = false;
    int sceneLoadedListener_ = 0;
};

// Creates the "ApplicationManager" object at start-up.
class ApplicationManagerLoader : public IAutoLoadable {
public:
    static ClassInitializer& initializer();
};

}  // namespace Tessel::Core
