#include "game/character/CharacterEyes.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/core/Events.h"
#include "framework/core/Extensions.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/rules/Food.h"

namespace Gulpo {

using Tessel::Events;

void CharacterEyes::Awake() {
    subscriptions.Add(Events::AfterGenerationReset, {this, &CharacterEyes::OnAfterGenerationReset});
    subscriptions.Add(Events::PlayerEyesStartTrackFood,
                      {this, &CharacterEyes::OnPlayerEyesStartTrackFood});
    subscriptions.Add(Events::PlayerEyesStopTrackFood,
                      {this, &CharacterEyes::OnPlayerEyesStopTrackFood});
    subscriptions.Add(Events::PlayerStartVomiting, {this, &CharacterEyes::OnPlayerStartVomiting});
    subscriptions.Add(Events::PlayerStopVomiting, {this, &CharacterEyes::OnPlayerStopVomiting});
    subscriptions.Add(Events::PlayerStartTurning, {this, &CharacterEyes::OnPlayerStartTurning});
}

void CharacterEyes::LateUpdate() {
    LookAtTarget(currentTarget);
}

// Aims at the target, clamps the aim to the eye's limits without roll, then eases towards it;
// a frame with lerp x deltaTime of 1 or more snaps.
void CharacterEyes::LookAtTarget(Engine::Transform* target) {
    Engine::Quaternion previous = eye->localRotation();
    if (target) {
        eye->LookAt(target->position(), Engine::Vector3::up());
    }
    ConstraintLocalRotation(eye, maxRotationX, maxRotationY, 0.0f);
    eye->SetLocalRotation(
        Engine::Quaternion::Lerp(previous, eye->localRotation(), lerp * Engine::Time::deltaTime()));
}

void CharacterEyes::OnAfterGenerationReset() {
    currentTarget = defaultLookAtTarget;
    nextLookAtFood = nullptr;
}

// A food that starts while the eye is busy waits; a later one takes its place in the queue.
void CharacterEyes::OnPlayerEyesStartTrackFood(Food* food) {
    bool followsFood = currentTarget && currentTarget->GetComponent<Food>();
    if (PlayerManager::GetPlayer()->IsVomiting() || followsFood) {
        nextLookAtFood = food;
    } else {
        currentTarget = food->transform();
    }
}

// Whichever food ends, followed or not, the eye moves on to the queued one or the default.
void CharacterEyes::OnPlayerEyesStopTrackFood(Food* food) {
    if (food == nextLookAtFood) {
        nextLookAtFood = nullptr;
    }
    TryToLookToNextFood();
}

void CharacterEyes::OnPlayerStartVomiting() {
    currentTarget = defaultLookAtTarget;
}

void CharacterEyes::OnPlayerStopVomiting() {
    TryToLookToNextFood();
}

void CharacterEyes::OnPlayerStartTurning() {
    currentTarget = defaultLookAtTarget;
}

void CharacterEyes::TryToLookToNextFood() {
    currentTarget = nextLookAtFood ? nextLookAtFood->transform() : defaultLookAtTarget;
    nextLookAtFood = nullptr;
}

}  // namespace Gulpo
