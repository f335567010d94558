#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "framework/core/Base.h"

namespace Engine {
class Camera;
}

namespace Tessel::Core {

// A camera pose, as designers write it in settings assets.
struct StateMachineCameraState {
    Engine::Vector3 localPosition;
    Engine::Vector3 localRotation;  // Euler angles, degrees
    float fov = 0.0f;               // 0 leaves the field of view as it is
    float duration = 0.0f;
    Engine::Ease ease = Engine::Ease::Linear;
};

// Drives the camera object to a pose, at once or with an eased move. Every call cancels what
// is still running, and a move starts from wherever the camera is.
class StateMachineCamera : public Base {
public:
    Engine::UpdateType updateType = Engine::UpdateType::Normal;

    static Engine::Camera* Camera() { return s_camera; }

    virtual void ChangeStateInstantly(const StateMachineCameraState& state);
    virtual void ChangeState(const StateMachineCameraState& state);

protected:
    void Awake() override;

    static inline Engine::Camera* s_camera = nullptr;
};

}  // namespace Tessel::Core
