/*
 * Finds the active result screen anew on each call, so IsUp and Centre follow whichever one shows.
 */
#include "app/native/NextButton.h"

#include "engine/core/FindObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/ButtonColor.h"
#include "game/ui/Lose.h"
#include "game/ui/Success.h"

namespace Gulpo::Host {

NextButton::NextButton(const Engine::World& world)
    : success(Engine::FindObjectOfType<Gulpo::UI::Success>(world, true)),
      lose(Engine::FindObjectOfType<Gulpo::UI::Lose>(world, true)) {}

// Success is asked first and wins if both screens are active; null means that neither is.
const Tessel::UI::ButtonColor* NextButton::Shown() const {
    if (success && success->gameObject()->activeSelf()) {
        return success->nextButton;
    }
    if (lose && lose->gameObject()->activeSelf()) {
        return lose->nextButton;
    }
    return nullptr;
}

bool NextButton::IsUp() const {
    const Tessel::UI::ButtonColor* button = Shown();
    return button && button->IsInteractable();
}

// The game's canvas overlays the screen, so its world corners are screen pixels.
Engine::Vector2 NextButton::Centre() const {
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre. Shown() must not be
    // null here: call IsUp first.
    Engine::Vector3 corners[4];
    static_cast<const Engine::RectTransform*>(Shown()->transform())->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

}  // namespace Gulpo::Host
