#pragma once

#include "framework/core/StateMachineCamera.h"

namespace Engine {
class AssetReader;
}

namespace Gulpo {

// One camera pose of a level, as the designers write it in the camera's settings asset.
struct MainCameraState : Tessel::Core::StateMachineCameraState {
    // Authoring switch of the scene editor: capture the scene camera into this pose. The
    // running game never reads it.
    bool saveState = false;

    // localPosition and localRotation are required; fov (0 keeps the field of view), duration,
    // ease (by name: "Linear", "InOutSine", ...) and saveState are optional.
    void Read(Engine::AssetReader& reader);
};

}  // namespace Gulpo
