#pragma once

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "framework/core/PoolableElement.h"

namespace Engine {
class Text;
}

namespace Gulpo {

// A pooled floating text (praise messages of the HUD). The caller takes one from its pool, sets
// its text and places it, then starts an animation; the text goes back to its pool by itself
// when the animation ends. Its object carries a UI text.
class InfoText : public Tessel::Core::PoolableElement {
public:
    // How far the text rises, canvas units.
    Engine::Vector2 TranslateOffset{0.0f, 130.0f};

    // The text, in `color` (a pooled text keeps no colour from its last use).
    void SetText(std::string_view text, Engine::Color color = Engine::Color::white());
    // Rises by TranslateOffset over 0.8 s, fading out in its last 0.1 s; back in the pool at 0.8 s.
    // With motion reduced it stays in place.
    void AnimateTranslateFade();
    // Pops in over 0.3 s, stays 0.7 s, fades out over 0.2 s; back in the pool at 1.2 s. With
    // motion reduced it fades in at full size instead of popping.
    void AnimateScaleFade();

    // Whether any floating text (a praise, a meal's "+1") is on screen: what the HUD's other
    // words wait for, so that two never share a frame.
    static bool IsAnyShowing() { return s_showingCount > 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Text* textComponent = nullptr;

private:
    Engine::Tween ReturnToPool();

    static inline int s_showingCount = 0;
};

}  // namespace Gulpo
