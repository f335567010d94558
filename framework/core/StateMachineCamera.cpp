/*
 * Moves the camera to poses, directly or through tweens, while the field of view takes a detour:
 * the pose's own value is remembered and the camera receives the fitted one. Awake must run before
 * a field of view is read or set, since it finds the camera. With a fit aspect set, LateUpdate
 * repeats the fit from the remembered value, so repeated fits do not compound.
 */
#include "framework/core/StateMachineCamera.h"

#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"
#include "framework/core/ReducedMotion.h"

namespace Tessel::Core {

float StateMachineCamera::FittedFieldOfView(float fov, float fitAspect, float aspect) {
    if (fitAspect <= 0.0f || aspect <= 0.0f || aspect >= fitAspect) {
        return fov;
    }
    constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
    // Keeps the horizontal extent: fov 90, fitAspect 2 and aspect 1 give tan 45° × 2 = 2, and
    // twice its arctangent is about 126.9 degrees.
    const float halfTan = std::tan(fov * 0.5f / kDegrees) * fitAspect / aspect;
    return 2.0f * std::atan(halfTan) * kDegrees;
}

void StateMachineCamera::Awake() {
    s_camera = GetComponent<Engine::Camera>();
    poseFieldOfView = s_camera->fieldOfView;
}

void StateMachineCamera::LateUpdate() {
    if (fitAspect > 0.0f) {
        s_camera->fieldOfView = FittedFieldOfView(poseFieldOfView, fitAspect, s_camera->aspect());
    }
}

float StateMachineCamera::PoseFieldOfView() const {
    return fitAspect > 0.0f ? poseFieldOfView : s_camera->fieldOfView;
}

void StateMachineCamera::SetPoseFieldOfView(float fov) {
    poseFieldOfView = fov;
    s_camera->fieldOfView = FittedFieldOfView(fov, fitAspect, s_camera->aspect());
}

void StateMachineCamera::ChangeStateInstantly(const StateMachineCameraState& state) {
    KillSequences(false);
    if (state.fov != 0.0f) {
        SetPoseFieldOfView(state.fov);
    }
    SetLocalPosition(state.localPosition);
    SetLocalRotation(state.localRotation);
}

// A player who asked for less motion sees a cut instead of a swing.
void StateMachineCamera::ChangeState(const StateMachineCameraState& state) {
    if (ReducedMotion::IsOn()) {
        ChangeStateInstantly(state);
        return;
    }
    KillSequences(false);
    if (state.fov != 0.0f) {
        // The tween reads and writes the value before the fit, the same scale as state.fov.
        // Starting from the camera's fitted value would make the move jump on a narrow screen and
        // apply the fit twice.
        Engine::Tween fov = Engine::Tweens::To([this] { return PoseFieldOfView(); },
                                               [this](float v) { SetPoseFieldOfView(v); },
                                               state.fov, state.duration);
        // The curve goes on the sequence here, not on the tween inside it.
        Sequence({fov}).SetEase(state.ease).SetUpdate(updateType);
    }
    Sequence({MoveLocal(state.localPosition, state.duration).SetEase(state.ease)})
        .SetUpdate(updateType);
    Sequence({RotateLocal(state.localRotation, state.duration).SetEase(state.ease)})
        .SetUpdate(updateType);
}

}  // namespace Tessel::Core
