#pragma once

#include "framework/core/Base.h"

namespace Gulpo {

class Food;

// Makes one eye follow the food coming along the belt: one food at a time with at most one
// more queued, back to a fixed point when there is nothing to follow, while the character
// vomits and when it turns to the weigher. It only ever writes the eye's local rotation.
class CharacterEyes : public Tessel::Core::Base {
public:
    // Scene references and tuning.
    Engine::Transform* eye = nullptr;
    // Each frame the eye covers lerp x deltaTime of the remaining way to its aim.
    float lerp = 2.0f;
    float maxRotationX = 14.0f;
    float maxRotationY = 24.0f;
    Engine::Transform* defaultLookAtTarget = nullptr;

    Engine::Transform* GetCurrentTarget() const { return currentTarget; }
    Food* GetNextLookAtFood() const { return nextLookAtFood; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void OnAfterGenerationReset();
    void OnPlayerEyesStartTrackFood(Food* food);
    void OnPlayerEyesStopTrackFood(Food* food);
    void OnPlayerStartVomiting();
    void OnPlayerStopVomiting();
    void OnPlayerStartTurning();

    void LookAtTarget(Engine::Transform* target);
    void TryToLookToNextFood();

    Engine::Transform* currentTarget = nullptr;
    Food* nextLookAtFood = nullptr;
};

}  // namespace Gulpo
