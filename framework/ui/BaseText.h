#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "framework/core/Base.h"

namespace Engine {
class Text;
}

namespace Tessel::UI {

// A UI text on this object, with its measurements, setters and tweens. The tweens come back
// unregistered: put them into a Sequence.
class BaseText : public Core::Base {
public:
    virtual Engine::Text* GetTextComponent();
    // What the current content needs, as the text layout measures it with the real font.
    virtual float GetPreferredWidth();
    virtual float GetPreferredHeight();
    virtual void SetText(std::string_view text);
    virtual void SetText(int text);
    virtual Engine::Tween TweenColor(Engine::Color to, float duration);
    virtual Engine::Tween TweenFade(float to, float duration);
    // Reveals `to` over `duration`, rich-text tags kept whole, never scrambled.
    virtual Engine::Tween TweenText(std::string_view to, float duration);

protected:
    void Awake() override;

    Engine::Text* textComponent = nullptr;
};

}  // namespace Tessel::UI
