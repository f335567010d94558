#include "game/presentation/PivotCamera.h"

#include "framework/core/Events.h"
#include "framework/core/ReducedMotion.h"

namespace Gulpo {

using Tessel::Events;

namespace {

// Not 180: a half turn has no short way, and -179 makes the swing go through negative angles.
constexpr float SucceedAngleY = -179.0f;

}  // namespace

void PivotCamera::Awake() {
    subscriptions.Add(Events::AfterGenerationReset, {this, &PivotCamera::OnAfterGenerationReset});
    subscriptions.Add(Events::GameSucceed, {this, &PivotCamera::OnGameSucceed});
}

void PivotCamera::OnAfterGenerationReset() {
    KillSequences(false);
    SetRotation(Engine::Quaternion::identity());
}

// A player who asked for less motion sees the pivot cut to its end instead of swinging.
void PivotCamera::OnGameSucceed() {
    if (Tessel::Core::ReducedMotion::IsOn()) {
        SetRotationY(SucceedAngleY);
        return;
    }
    Sequence({RotateY(SucceedAngleY, time).SetEase(ease)});
}

}  // namespace Gulpo
