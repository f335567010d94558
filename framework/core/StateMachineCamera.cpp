#include "framework/core/StateMachineCamera.h"

#include "engine/render/Camera.h"

namespace Tessel::Core {

void StateMachineCamera::Awake() {
    s_camera = GetComponent<Engine::Camera>();
}

void StateMachineCamera::ChangeStateInstantly(const StateMachineCameraState& state) {
    KillSequences(false);
    if (state.fov != 0.0f) {
        s_camera->fieldOfView = state.fov;
    }
    SetLocalPosition(state.localPosition);
    SetLocalRotation(state.localRotation);
}

void StateMachineCamera::ChangeState(const StateMachineCameraState& state) {
    KillSequences(false);
    if (state.fov != 0.0f) {
        Engine::Camera* camera = s_camera;
        Engine::Tween fov = Engine::Tweens::To([camera] { return camera->fieldOfView; },
                                               [camera](float v) { camera->fieldOfView = v; },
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
