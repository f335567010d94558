/*
 * Wraps the UI text component of its own object. Awake looks the component up and throws when it
 * is absent, and the measurements, setters and tweens then use the cached pointer without a check.
 * The tween methods only build a tween from getter and setter lambdas, leaving it to the caller to
 * sequence.
 */
#include "framework/ui/BaseText.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/core/Extensions.h"

namespace Tessel::UI {

void BaseText::Awake() {
    textComponent = GetComponent<Engine::Text>();
    if (!textComponent) {
        throw std::logic_error("text \"" + gameObject()->name() +
                               "\": needs a UI text on its own object");
    }
}

Engine::Text* BaseText::GetTextComponent() {
    return textComponent;
}

float BaseText::GetPreferredWidth() {
    return textComponent->preferredWidth();
}

float BaseText::GetPreferredHeight() {
    return textComponent->preferredHeight();
}

void BaseText::SetText(std::string_view text) {
    textComponent->SetText(text);
}

// Counters change every frame on the HUD: formatted on the stack, not through a string.
void BaseText::SetText(int text) {
    // The longest int, -2147483648, takes 11 characters, so the conversion always fits and its
    // error code needs no check.
    char digits[12];
    char* end = std::to_chars(digits, digits + sizeof digits, text).ptr;
    // to_chars writes no terminator, so the view takes its length from the end pointer: 42 gives a
    // length of 2.
    SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

Engine::Tween BaseText::TweenColor(Engine::Color to, float duration) {
    Engine::Text* text = textComponent;
    return Engine::Tweens::To([text] { return text->color(); },
                              [text](Engine::Color c) { text->SetColor(c); }, to, duration);
}

Engine::Tween BaseText::TweenFade(float to, float duration) {
    // The lambdas hold the text pointer itself, so the component must outlive the tween. Only
    // alpha is replaced, on the colour read at that step.
    Engine::Text* text = textComponent;
    return Engine::Tweens::To([text] { return text->color().a; },
                              [text](float a) { text->SetColor(NewSetAlpha(text->color(), a)); },
                              to, duration);
}

Engine::Tween BaseText::TweenText(std::string_view to, float duration) {
    Engine::Text* text = textComponent;
    return Engine::Tweens::ToText([text] { return text->text(); },
                                  [text](const std::string& s) { text->SetText(s); }, to, duration);
}

}  // namespace Tessel::UI
