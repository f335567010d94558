/*
 * Eases a fill towards the level's progress each frame and can drop the bar into place when it is
 * enabled. Enabling empties the fill and rewrites both level numbers, so a new level starts from
 * zero.
 */
#include "game/ui/ProgressBar.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/ReducedMotion.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/ProgressManager.h"

namespace Gulpo::UI {

void ProgressBar::Awake() {
    // Read before AnimateShow first moves the bar; reading it later could take a height from
    // mid-drop as the resting one.
    startPositionY = GetAnchoredPositionY();
}

void ProgressBar::OnEnable() {
    const int level = LevelsManager::GetLevel();
    currentLevelText->SetText(std::to_string(level));
    nextLevelText->SetText(std::to_string(level + 1));
    progressBar->SetFillAmount(0.0f);
    if (animateShow) {
        AnimateShow();
    }
}

// With lerp 5 and a frame of 0.02, a tenth of the gap closes: from 0 towards 0.5, the fill goes to
// 0.05.
void ProgressBar::Update() {
    // Mathf::Lerp clamps the factor, so a long frame or a large lerp snaps to the progress
    // instead of overshooting it.
    progressBar->SetFillAmount(Engine::Mathf::Lerp(progressBar->fillAmount(),
                                                   ProgressManager::GetProgress(),
                                                   lerp * Engine::Time::deltaTime()));
}

void ProgressBar::AnimateShow() {
    // Placed at once, so the bar waits out showDelay at the start height.
    SetAnchoredPositionY(ShowStartPositionY);
    Sequence({Delay(showDelay),
              MoveAnchoredY(startPositionY, Tessel::Core::ReducedMotion::DecorTime(ShowTime))
                  .SetEase(Engine::Ease::OutBack)});
}

}  // namespace Gulpo::UI
