#pragma once

#include <string_view>

#include "framework/core/Base.h"

namespace Tessel::UI {
class BaseText;
}

namespace Gulpo::UI {

// Lays a text and an image out side by side, the pair and its gap centred on anchored x 0.
// Either side may hold the text; the pivots are expected to be centred.
class TextWithImage : public Tessel::Core::Base {
public:
    Tessel::Core::Base* leftComponent = nullptr;
    Tessel::Core::Base* rightComponent = nullptr;
    float distanceBetween = 0.0f;

    // Sets the text and centres the pair again around its new width.
    void SetText(std::string_view text);
    // Text + gap + image from the last centring; 0 before the first.
    float GetWidth() const { return fullWidth; }

protected:
    void Awake() override;

private:
    void SetupReferences();
    void CenterText();

    bool isTextAtLeft = false;
    float fullWidth = 0.0f;
    Tessel::Core::Base* image = nullptr;
    Tessel::UI::BaseText* text = nullptr;
};

}  // namespace Gulpo::UI
