#pragma once

#include "framework/core/Base.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Gulpo::UI {

// The level's progress as a filled bar between the current and the next level number. The fill
// eases towards the progress every frame rather than jumping with each counted item.
class ProgressBar : public Tessel::Core::Base {
public:
    Engine::Image* progressBar = nullptr;
    Engine::Text* currentLevelText = nullptr;
    Engine::Text* nextLevelText = nullptr;
    // How fast the fill closes the gap to the progress, per second.
    float lerp = 0.0f;
    // Drop in from above each time the bar comes up.
    bool animateShow = false;
    float showDelay = 0.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void AnimateShow();

    // An absolute anchored y, not an offset from the resting height.
    static constexpr float ShowStartPositionY = 80.0f;
    static constexpr float ShowTime = 0.4f;

    float startPositionY = 0.0f;
};

}  // namespace Gulpo::UI
