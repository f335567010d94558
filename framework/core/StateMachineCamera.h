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
//
// With a fit aspect set, a pose's field of view is the vertical one on a screen of that aspect:
// a narrower screen keeps the pose's horizontal field of view instead (fit the width, so a tall
// phone sees as far to the sides as the screen the poses were made for), a wider one keeps the
// vertical (fit the height). The camera follows the screen's aspect on every frame.
//
// While motion is reduced, every change is a cut.
class StateMachineCamera : public Base {
public:
    Engine::UpdateType updateType = Engine::UpdateType::Normal;
    // Width over height of the screen the poses were made for; 0 takes every field of view as
    // the vertical one, whatever the screen.
    float fitAspect = 0.0f;

    static Engine::Camera* Camera() { return s_camera; }

    virtual void ChangeStateInstantly(const StateMachineCameraState& state);
    virtual void ChangeState(const StateMachineCameraState& state);

    // The vertical field of view that shows a pose's field of view `fov` on a screen of
    // `aspect` (width over height), after the fit above.
    static float FittedFieldOfView(float fov, float fitAspect, float aspect);

protected:
    void Awake() override;
    void LateUpdate() override;

    static inline Engine::Camera* s_camera = nullptr;

private:
    float PoseFieldOfView() const;
    void SetPoseFieldOfView(float fov);

    // The pose's field of view before the fit, while a fit aspect is set.
    float poseFieldOfView = 0.0f;
};

}  // namespace Tessel::Core
