#pragma once

#include "engine/core/Asset.h"
#include "game/presentation/MainCameraState.h"

namespace Gulpo {

// The camera's four poses of a level. Wired into the MainCamera of the scene, not handed out by
// the settings registry.
class MainCameraSettings : public Engine::Asset {
public:
    // Taken at once on every level reset.
    MainCameraState stateStart;
    // Animated to when the level starts.
    MainCameraState stateGame;
    // Animated to when the level is won.
    MainCameraState stateSucceed;
    // Seconds between the end of weighing and the move to the final pose.
    float cameraDelayAfterWeight = 0.0f;
    // Animated to after weighing.
    MainCameraState stateFinishWeight;

    void Read(Engine::AssetReader& reader) override;
};

// Makes the presentation's asset classes known to the store; a host calls it before it loads
// the assets.
void RegisterPresentationAssetClasses();

}  // namespace Gulpo
