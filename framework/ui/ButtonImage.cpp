/*
 * Shows the normal sprite from creation and swaps sprites directly, with no sequence to kill or
 * wait for.
 */
#include "framework/ui/ButtonImage.h"

#include "engine/ui/Image.h"

namespace Tessel::UI {

void ButtonImage::Awake() {
    BaseButton::Awake();
    target->SetSprite(normalImage);
}

void ButtonImage::AnimatePress() {
    target->SetSprite(pressedImage);
}

void ButtonImage::AnimateUnpress() {
    target->SetSprite(normalImage);
}

}  // namespace Tessel::UI
