#pragma once

#include "framework/core/StateMachineCamera.h"

namespace Gulpo {

class MainCameraSettings;

// The game camera: takes the start pose on every reset and moves to the game, success and
// final poses as the level goes by. Each move cancels whatever is still running, the wait
// before the final pose included.
class MainCamera : public Tessel::Core::StateMachineCamera {
public:
    // Wired in the scene.
    const MainCameraSettings* settings = nullptr;

protected:
    void Awake() override;

private:
    void OnReset();
    void OnGameStarted();
    void OnGameSucceed();
    void OnFinishWeight();
};

}  // namespace Gulpo
