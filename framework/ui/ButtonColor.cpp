#include "framework/ui/ButtonColor.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Tessel::UI {

namespace {
constexpr float TintTime = 0.2f;
}

void ButtonColor::Awake() {
    BaseButton::Awake();
    normalColor = target->color();
}

void ButtonColor::OnEnable() {
    BaseButton::OnEnable();
    target->SetColor(normalColor);
}

void ButtonColor::AnimatePress() {
    TintTo(pressedColor);
}

void ButtonColor::AnimateUnpress() {
    TintTo(normalColor);
}

// From whatever colour the target shows now, so a release midway turns back from there.
void ButtonColor::TintTo(Engine::Color color) {
    KillSequences(false);
    Engine::Image* visual = target;
    Sequence(
        {Engine::Tweens::To([visual] { return visual->color(); },
                            [visual](Engine::Color c) { visual->SetColor(c); }, color, TintTime)});
}

}  // namespace Tessel::UI
