#include "game/rules/PusherAnimation.h"

#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/rules/GameSettings.h"

namespace Gulpo {

using Tessel::Events;

namespace {

constexpr float PushAngle = -90.0f;
constexpr float GearAngle = -170.0f;

}  // namespace

void PusherAnimation::Awake() {
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
}

bool PusherAnimation::IsAvailable() {
    return !IsAnySequenceRunning() && !PlayerManager::GetPlayer()->IsVomiting();
}

void PusherAnimation::OnReset() {
    pusherModel->KillSequences(false);
    pusherGearModel->KillSequences(false);
    pusherModel->SetLocalRotation(Engine::Quaternion::identity());
    pusherGearModel->SetLocalRotation(Engine::Quaternion::identity());
}

// A stroke abandons whatever the arm and the gear were doing and starts from where they are.
void PusherAnimation::Animate() {
    float t = settings->pusherAnimationTime;
    KillSequences(false);
    pusherModel->KillSequences(false);
    pusherGearModel->KillSequences(false);
    Sequence({pusherModel->RotateLocalX(PushAngle, t).SetEase(Engine::Ease::InSine),
              OnFinish([this] { OnStrokeEnd(); })});
    pusherGearModel->Sequence(
        {pusherGearModel->RotateLocal(Engine::Quaternion::Euler(GearAngle, 0.0f, 0.0f), t)
             .SetEase(Engine::Ease::InSine),
         pusherGearModel->RotateLocal(Engine::Quaternion::identity(), t)
             .SetEase(Engine::Ease::InSine)});
}

// The return swing belongs to the arm, not to this object, so a press may cut it short.
void PusherAnimation::OnStrokeEnd() {
    Events::PusherTriggered.Call();
    float t = settings->pusherAnimationTime;
    pusherModel->Sequence({pusherModel->RotateLocalX(0.0f, t).SetEase(Engine::Ease::InSine)});
}

}  // namespace Gulpo
