#include "game/ui/Finger.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "framework/core/Events.h"

namespace Gulpo {

using Tessel::Events;

void Finger::Awake() {
    subscriptions.Add(Events::PointerDown, {this, &Finger::OnPointerDown});
    subscriptions.Add(Events::PointerUp, {this, &Finger::OnPointerUp});
    if (showOnlyOnPress) {
        Deactivate();
    }
}

// Upright too: a screen that hides in the middle of a press leaves the hand tilted.
void Finger::OnEnable() {
    SetScale(1.0f);
    SetLocalRotationZ(0.0f);
    SetPosition(startPosition->position());
}

// A hidden finger appears at the pointer, but its enable puts it back at its resting place:
// only a finger that was already showing starts the tap from under the pointer.
void Finger::OnPointerDown() {
    if (!followPresses) {
        return;
    }
    if (showOnlyOnPress) {
        Engine::Vector2 pointer = Engine::Input::mousePosition();
        SetPosition(Engine::Vector3(pointer.x, pointer.y, 0.0f));
        Activate();
    }
    Tap();
}

void Finger::Tap() {
    const float travel = moveToPositionTime * TravelShare();
    KillSequences(false);
    Sequence({
        Move(pressPosition->position(), travel).SetEase(moveToPositionEase),
        OnFinish([this] { Press(); }),
    });
}

// The travel, then the press from the scale the tap froze the hand at.
float Finger::TimeToPress() const {
    const float pressShare = std::abs(transform()->localScale().x - scale) / std::abs(1.0f - scale);
    return moveToPositionTime * TravelShare() + time * pressShare;
}

// The share of the whole way that is left from where the hand is to the press position.
float Finger::TravelShare() const {
    const Engine::Vector3 target = pressPosition->position();
    return Engine::Vector3::Distance(transform()->position(), target) /
           Engine::Vector3::Distance(startPosition->position(), target);
}

void Finger::OnPointerUp() {}

void Finger::Press() {
    ScaleFinger(scale, rotation, &Finger::Release);
}

void Finger::Release() {
    ScaleFinger(1.0f, 0.0f, &Finger::Return);
}

void Finger::Return() {
    Sequence({Move(startPosition->position(), moveToPositionTime).SetEase(moveToPositionEase)});
}

// A press or release cut short leaves the scale part of the way: the next one takes only the
// matching share of `time`.
void Finger::ScaleFinger(float desiredScale, float desiredRotation, Step callback) {
    float duration = time * std::abs(GetScaleX() - desiredScale) / std::abs(1.0f - scale);
    KillSequences(false);
    Sequence({Scale(desiredScale, duration).SetEase(Engine::Ease::InSine)});
    Sequence({
        RotateLocalZ(desiredRotation, duration).SetEase(Engine::Ease::InSine),
        OnFinish([this, callback] {
            if (callback) {
                (this->*callback)();
            }
        }),
    });
}

}  // namespace Gulpo
