/*
 * Animates the target's scale to 0.8 on press and back to 1 on release, both through one helper.
 */
#include "framework/ui/ButtonScale.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Tessel::UI {

namespace {
constexpr float PressedScale = 0.8f;
constexpr float ScaleTime = 0.1f;
}  // namespace

void ButtonScale::AnimatePress() {
    ScaleTo(PressedScale);
}

void ButtonScale::AnimateUnpress() {
    ScaleTo(1.0f);
}

void ButtonScale::ScaleTo(float scale) {
    // Press and release drive the same scale, so the running one must go first. A release at 0.9
    // then grows from 0.9.
    KillSequences(false);
    Engine::Transform* visual = target->transform();
    Sequence({Engine::Tweens::To([visual] { return visual->localScale(); },
                                 [visual](Engine::Vector3 s) { visual->SetLocalScale(s); },
                                 Engine::Vector3(scale, scale, scale), ScaleTime)});
}

}  // namespace Tessel::UI
