#pragma once

#include <memory>

#include "framework/ui/CanvasElement.h"

namespace Engine {
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Gulpo::UI {

// The fold-out menu of the start screen: the settings button unfolds a panel with the haptics,
// sound, music and relaxed-mode toggles. Shown at every level reset, always folded, and hidden once
// the level starts.
class Settings : public Tessel::UI::CanvasElement {
public:
    Tessel::Core::Base* visualHolder = nullptr;
    // Turned by 90 degrees about z while unfolded.
    Tessel::Core::Base* settingsButton = nullptr;
    // Scaled to 0 while folded and popped in to 1 once the panel has opened.
    Tessel::Core::Base* hapticButton = nullptr;
    float visualFoldHeight = 0.0f;
    float visualUnfoldHeight = 0.0f;
    // A panel of more than one column of toggles also widens as it unfolds; 0 keeps the width.
    float visualFoldWidth = 0.0f;
    float visualUnfoldWidth = 0.0f;
    Engine::Image* hapticImage = nullptr;
    std::shared_ptr<const Engine::Sprite> hapticEnabled;
    std::shared_ptr<const Engine::Sprite> hapticDisabled;
    // The sound toggle below the haptics one, folding and popping in with it; a fold-out
    // without it works as before.
    Tessel::Core::Base* soundButton = nullptr;
    Engine::Image* soundImage = nullptr;
    std::shared_ptr<const Engine::Sprite> soundEnabled;
    std::shared_ptr<const Engine::Sprite> soundDisabled;
    // The music toggle below the sound one; optional as the sound one is.
    Tessel::Core::Base* musicButton = nullptr;
    Engine::Image* musicImage = nullptr;
    std::shared_ptr<const Engine::Sprite> musicEnabled;
    std::shared_ptr<const Engine::Sprite> musicDisabled;
    // The relaxed-mode toggle below the music one, folding and popping in with it; optional like
    // the sound toggle.
    Tessel::Core::Base* relaxedButton = nullptr;
    Engine::Image* relaxedImage = nullptr;
    std::shared_ptr<const Engine::Sprite> relaxedEnabled;
    std::shared_ptr<const Engine::Sprite> relaxedDisabled;
    // The reduced-motion toggle, after the relaxed one; optional as the sound one is.
    Tessel::Core::Base* reducedMotionButton = nullptr;
    Engine::Image* reducedMotionImage = nullptr;
    std::shared_ptr<const Engine::Sprite> motionFull;
    std::shared_ptr<const Engine::Sprite> motionReduced;
    // The junk-marks toggle, last; optional as well.
    Tessel::Core::Base* junkMarksButton = nullptr;
    Engine::Image* junkMarksImage = nullptr;
    std::shared_ptr<const Engine::Sprite> junkMarksOn;
    std::shared_ptr<const Engine::Sprite> junkMarksOff;
    // The language button, below the toggles: it names the spoken language by its code and
    // opens the picker; optional as well.
    Tessel::Core::Base* languageButton = nullptr;
    Engine::Text* languageText = nullptr;

    void Subscribe() override;

    // Click listeners of the buttons.
    void OnSettingsClicked();
    void OnHapticClicked();
    void OnSoundClicked();
    void OnMusicClicked();
    void OnRelaxedClicked();
    void OnReducedMotionClicked();
    void OnJunkMarksClicked();
    void OnLanguageClicked();

protected:
    void OnStartShowing() override;
    // The switch can also be flipped from outside the fold-out (a key on a desktop): the icon
    // follows it before the frame is drawn.
    void LateUpdate() override;

private:
    void UpdateHapticSprite();
    void UpdateSoundSprite();
    void UpdateMusicSprite();
    void UpdateRelaxedSprite();
    // Shows motion as reduced while the system asks for it too, whatever the stored switch says.
    void UpdateReducedMotionSprite();
    void UpdateJunkMarksSprite();
    void UpdateLanguageText();
    // Each step kills the running tweens of the three parts first, so a click mid-way reverses
    // the fold from wherever it is.
    void Fold();
    void Unfold();
    // The panel's height, and its width when it has one of each, tweened.
    void ResizePanel(float height, float width);
    // A toggle shrinks away while the panel folds, and pops in once it has opened; with motion
    // reduced it goes and comes at once.
    static void FoldToggle(Tessel::Core::Base* toggle);
    static void UnfoldToggle(Tessel::Core::Base* toggle);

    // True while folded or folding.
    bool isFolded = true;
    bool soundShownOn = true;
    // A full unfold: the panel opens, then the toggle pops in.
    static constexpr float FoldTime = 0.3f;
    static constexpr float FoldStepTime = FoldTime / 2.0f;
};

}  // namespace Gulpo::UI
