#include "framework/ui/BaseButton.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/core/Extensions.h"
#include "framework/core/ReducedMotion.h"

namespace Tessel::UI {

namespace {
constexpr const char* EntranceSequenceID = "entrance";
}

void ButtonClickedEvent::AddListener(Engine::Function<void()> listener) {
    listeners.push_back(std::move(listener));
}

void ButtonClickedEvent::RemoveAllListeners() {
    listeners.clear();
}

// Each listener runs from a copy, so that one which wires more listeners cannot move the
// callable that is running out from under it.
void ButtonClickedEvent::Invoke() const {
    std::size_t count = listeners.size();
    for (std::size_t i = 0; i < count && i < listeners.size(); ++i) {
        Engine::Function<void()> listener = listeners[i];
        listener();
    }
}

void BaseButton::Awake() {
    image = GetComponent<Engine::Image>();
    if (!image || !target) {
        // Touching it would crash on the missing piece; it stays dead and says why instead.
        SetEnabled(false);
        throw std::logic_error(
            "button \"" + gameObject()->name() +
            "\": " + (image ? "target is not assigned" : "needs a UI image on its own object"));
    }
    SetIsInteractable(true);
    // A visual of its own must not catch touches meant for the hit area; when the visual is the
    // hit area itself, switching it off would leave a button that can never be pressed.
    if (target != image) {
        target->SetRaycastTarget(false);
    }
}

void BaseButton::OnPointerClick(const Engine::PointerEventData&) {
    onClick.Invoke();
}

// A finger already down when an entrance starts is still lifted during it. The press styles
// kill every sequence of the button, the entrance and its last step (which makes the button
// usable) included, so during an entrance they wait: the release plays once it has ended.
void BaseButton::OnPointerDown(const Engine::PointerEventData&) {
    if (!IsEntering()) {
        AnimatePress();
    }
}

void BaseButton::OnPointerUp(const Engine::PointerEventData&) {
    if (IsEntering()) {
        releasedDuringEntrance = true;
        return;
    }
    AnimateUnpress();
}

void BaseButton::AnimateFadeShow(float delay, float showTime) {
    Engine::Image* visual = target;
    Engine::Tween fade =
        Engine::Tweens::To([visual] { return visual->color().a; },
                           [visual](float a) { visual->SetColor(NewSetAlpha(visual->color(), a)); },
                           1.0f, showTime)
            .SetEase(Engine::Ease::InSine);
    ShowAnimationUtil([visual] { visual->SetColor(NewSetAlpha(visual->color(), 0.0f)); }, fade,
                      delay);
}

// A player who asked for less motion sees the button fade in instead of popping.
void BaseButton::AnimateScaleShow(float delay, float showTime) {
    if (Core::ReducedMotion::IsOn()) {
        AnimateFadeShow(delay, showTime);
        return;
    }
    Engine::Transform* visual = target->transform();
    Engine::Tween pop =
        Engine::Tweens::To([visual] { return visual->localScale(); },
                           [visual](Engine::Vector3 s) { visual->SetLocalScale(s); },
                           Engine::Vector3::one(), showTime)
            .SetEase(Engine::Ease::OutBack);
    ShowAnimationUtil([visual] { visual->SetLocalScale(Engine::Vector3::zero()); }, pop, delay);
}

bool BaseButton::IsEntering() {
    return ContainsSequence(EntranceSequenceID);
}

bool BaseButton::IsInteractable() const {
    return image->raycastTarget();
}

void BaseButton::SetIsInteractable(bool isInteractable) {
    image->SetRaycastTarget(isInteractable);
}

void BaseButton::ShowAnimationUtil(Engine::Function<void()> preAction, Engine::Tween tween,
                                   float delay) {
    KillSequences(false);
    SetIsInteractable(false);
    preAction();
    Sequence({Delay(delay), tween, OnFinish([this] { EndEntrance(); })}).SetId(EntranceSequenceID);
}

void BaseButton::EndEntrance() {
    SetIsInteractable(true);
    if (releasedDuringEntrance) {
        releasedDuringEntrance = false;
        AnimateUnpress();
    }
}

}  // namespace Tessel::UI
