#include "game/presentation/InfoText.h"

#include "engine/ui/Text.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ReducedMotion.h"

namespace Gulpo {

namespace {

constexpr float TranslateTime = 0.8f;
constexpr float TranslateFadeDelay = 0.7f;
constexpr float TranslateFadeTime = 0.1f;

constexpr float PopTime = 0.3f;
constexpr float PopHoldTime = 0.7f;
constexpr float PopFadeTime = 0.2f;

}  // namespace

void InfoText::Awake() {
    textComponent = GetComponent<Engine::Text>();
}

// A pooled text is active exactly while it shows.
void InfoText::OnEnable() {
    PoolableElement::OnEnable();
    ++s_showingCount;
}

void InfoText::OnDisable() {
    --s_showingCount;
    PoolableElement::OnDisable();
}

void InfoText::SetText(std::string_view text, Engine::Color color) {
    textComponent->SetText(text);
    textComponent->SetColor(color);
}

// Going back to the pool deactivates the object, which kills whatever of this animation is
// still running: an element never returns twice.
Engine::Tween InfoText::ReturnToPool() {
    return OnFinish([this] { Tessel::Core::PoolsManager::ReturnElement(this); });
}

void InfoText::AnimateTranslateFade() {
    KillSequences(false);
    SetScale(1.0f);
    SetFade(1.0f);
    // With motion reduced the text stays where it appeared and only fades.
    if (!Tessel::Core::ReducedMotion::IsOn()) {
        Sequence({MoveAnchored(GetAnchoredPosition() + TranslateOffset, TranslateTime)
                      .SetEase(Engine::Ease::OutSine)});
    }
    Sequence({Delay(TranslateFadeDelay),
              Fade(0.0f, TranslateFadeTime).SetEase(Engine::Ease::InSine), ReturnToPool()});
}

// With motion reduced the pop becomes a plain fade-in of the same length, so the text leaves at
// the same moment.
void InfoText::AnimateScaleFade() {
    KillSequences(false);
    const bool calm = Tessel::Core::ReducedMotion::IsOn();
    SetScale(calm ? 1.0f : 0.0f);
    SetFade(calm ? 0.0f : 1.0f);
    Engine::Tween appear = calm ? Fade(1.0f, PopTime).SetEase(Engine::Ease::OutSine)
                                : Scale(1.0f, PopTime).SetEase(Engine::Ease::OutBack);
    Sequence({appear, Delay(PopHoldTime), Fade(0.0f, PopFadeTime).SetEase(Engine::Ease::InSine),
              ReturnToPool()});
}

}  // namespace Gulpo
