#include "game/presentation/PusherLock.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "framework/core/Events.h"
#include "framework/core/ReducedMotion.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/rules/GameManager.h"

namespace Gulpo {

using Tessel::Events;

namespace {

const Engine::Color kLocked{0.45f, 0.45f, 0.48f, 1.0f};
// Sideways, in world units, and the time of each leg of the shake.
constexpr float kShakeDistance = 0.05f;
constexpr float kShakeLegTime = 0.04f;

}  // namespace

void PusherLock::Awake() {
    restPosition = transform()->localPosition();
    subscriptions.Add(Events::PlayerStartVomiting, {this, &PusherLock::OnPlayerStartVomiting});
    subscriptions.Add(Events::PlayerStopVomiting, {this, &PusherLock::OnPlayerStopVomiting});
    subscriptions.Add(Events::AfterGenerationReset, {this, &PusherLock::OnAfterGenerationReset});
    subscriptions.Add(Events::PointerDown, {this, &PusherLock::OnPointerDown});
}

void PusherLock::OnPlayerStartVomiting() {
    material->SetColor(kLocked);
}

// Only the tint changes here; a shake under way ends by itself at the rest position.
void PusherLock::OnPlayerStopVomiting() {
    material->SetColor(Engine::Color::white());
}

void PusherLock::OnAfterGenerationReset() {
    Unlock();
}

void PusherLock::Unlock() {
    // The shake must die before the position is restored, or its next step would move the pusher
    // away again.
    KillSequences(false);
    transform()->SetLocalPosition(restPosition);
    material->SetColor(Engine::Color::white());
}

// Only a tap the lock refuses shakes, and one shake runs at a time. A player who asked for less
// motion is told by the lock's tint alone.
void PusherLock::OnPointerDown() {
    const bool inPlay = GameManager::IsGameStarted() && !GameManager::IsGameSucceed() &&
                        !GameManager::IsGameLosed();
    if (!inPlay || !PlayerManager::GetPlayer()->IsVomiting() || IsAnySequenceRunning() ||
        Tessel::Core::ReducedMotion::IsOn()) {
        return;
    }
    const float x = restPosition.x;
    Sequence({
        MoveLocalX(x + kShakeDistance, kShakeLegTime).SetEase(Engine::Ease::OutSine),
        MoveLocalX(x - kShakeDistance, 2.0f * kShakeLegTime).SetEase(Engine::Ease::InOutSine),
        MoveLocalX(x, kShakeLegTime).SetEase(Engine::Ease::InSine),
    });
}

}  // namespace Gulpo
