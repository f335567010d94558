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
    if (showOnlyOnPress) {
        Engine::Vector2 pointer = Engine::Input::mousePosition();
        SetPosition(Engine::Vector3(pointer.x, pointer.y, 0.0f));
        Activate();
    }
    KillSequences(false);
    Engine::Vector3 target = pressPosition->position();
    float share = Engine::Vector3::Distance(GetPosition(), target) /
                  Engine::Vector3::Distance(startPosition->position(), target);
    Sequence({
        Move(target, moveToPositionTime * share).SetEase(moveToPositionEase),
        OnFinish([this] { Press(); }),
    });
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
