/*
 * Awake works out once which side holds the text; each SetText then measures both parts and places
 * them as one centred row. Awake has to run before SetText, which uses the pointers it fills in.
 */
#include "game/ui/TextWithImage.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "framework/ui/BaseText.h"

namespace Gulpo::UI {

void TextWithImage::Awake() {
    isTextAtLeft = dynamic_cast<Tessel::UI::BaseText*>(leftComponent) != nullptr;
    SetupReferences();
}

void TextWithImage::SetupReferences() {
    // If both sides are a BaseText, the left one is the text and the right one is laid out as the
    // image.
    if (isTextAtLeft) {
        text = static_cast<Tessel::UI::BaseText*>(leftComponent);
        image = rightComponent;
    } else {
        text = dynamic_cast<Tessel::UI::BaseText*>(rightComponent);
        image = leftComponent;
    }
    // Caught here rather than on the first SetText, which would come much later, from a
    // result screen.
    if (!text || !image) {
        throw std::logic_error("text with image \"" + gameObject()->name() +
                               "\": needs a BaseText on one side and an item on the other");
    }
}

void TextWithImage::SetText(std::string_view content) {
    text->SetText(content);
    CenterText();
}

// With text 100 wide on the left, a gap of 10 and an image of 40, fullWidth is 150: the text's
// centre lands at 50 - 75 = -25 and the image's at -25 + 50 + 10 + 20 = 55.
void TextWithImage::CenterText() {
    const float a = text->GetPreferredWidth();
    const float b = image->GetRectWidth();
    const float d = distanceBetween;
    fullWidth = a + d + b;
    if (isTextAtLeft) {
        text->SetAnchoredPositionX(a / 2.0f - fullWidth / 2.0f);
        image->SetAnchoredPositionX(text->GetAnchoredPositionX() + a / 2.0f + d + b / 2.0f);
    } else {
        image->SetAnchoredPositionX(b / 2.0f - fullWidth / 2.0f);
        text->SetAnchoredPositionX(image->GetAnchoredPositionX() + b / 2.0f + d + a / 2.0f);
    }
}

}  // namespace Gulpo::UI
