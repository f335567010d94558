#pragma once

#include "engine/tween/Ease.h"
#include "framework/core/Base.h"

namespace Engine {
class Transform;
}

namespace Gulpo {

// A hand that acts out a tap each time the player presses (or, when it does not follow presses,
// each time it is told to): it travels to the press position, presses down and tilts, releases
// and straightens, and travels back. A new tap restarts from wherever the hand is.
//
// startPosition and pressPosition must differ and scale must differ from 1: the durations are
// shares of the full travel and of the full press.
class Finger : public Tessel::Core::Base {
public:
    Engine::Transform* startPosition = nullptr;
    Engine::Transform* pressPosition = nullptr;
    // Seconds to travel the whole way between the two positions.
    float moveToPositionTime = 0.0f;
    Engine::Ease moveToPositionEase = Engine::Ease::Linear;
    // Hidden until the player first presses.
    bool showOnlyOnPress = false;
    // Taps with every press of the player; when off, only Tap() makes it tap.
    bool followPresses = true;
    // Uniform scale and local z rotation (degrees) at the bottom of the press.
    float scale = 0.7f;
    float rotation = 0.0f;
    // Seconds of a full press (from 1 to scale) or of a full release.
    float time = 0.1f;

    void OnPointerDown();
    void OnPointerUp();
    // Acts out one tap from where the hand is.
    void Tap();
    // Seconds from Tap() until the hand's press bottoms out, from where the hand is now.
    float TimeToPress() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // What a press step does when it ends; a plain method, so the step stays off the heap.
    using Step = void (Finger::*)();

    float TravelShare() const;
    void Press();
    void Release();
    void Return();
    void ScaleFinger(float desiredScale, float desiredRotation, Step callback = nullptr);
};

}  // namespace Gulpo
