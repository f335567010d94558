/*
 * Runs a fold-out panel of toggles and keeps each icon in step with the setting behind it. A click
 * flips the setting in its own manager and then reads it back to choose the sprite, so apart from
 * the sound state last drawn no copy of a setting is held here. isFolded decides which way the
 * next click on the settings button goes; each show snaps everything to the folded state, while
 * clicks tween between the two.
 */
#include "game/ui/Settings.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/ReducedMotion.h"
#include "framework/core/Translation.h"
#include "game/presentation/JunkMark.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"
#include "game/rules/RelaxedMode.h"
#include "game/ui/LanguagePicker.h"

namespace Gulpo::UI {

using Engine::Ease;
namespace ReducedMotion = Tessel::Core::ReducedMotion;
using Tessel::Events;

void Settings::Subscribe() {
    subscriptions.Add(Events::AfterGenerationReset, {this, &Settings::Show});
    subscriptions.Add(Events::GameStarted, {this, &Settings::Hide});
    // A pick in the language list changes the translation while this screen may be up, and the
    // label has to follow.
    subscriptions.Add(Tessel::Core::Translation::Changed, {this, &Settings::UpdateLanguageText});
}

void Settings::OnStartShowing() {
    UpdateHapticSprite();
    isFolded = true;
    // Set directly rather than tweened, so the screen comes up folded even if it was hidden while
    // open.
    visualHolder->SetRectHeight(visualFoldHeight);
    if (visualFoldWidth > 0.0f) {
        visualHolder->SetRectWidth(visualFoldWidth);
    }
    settingsButton->SetRotationZ(0.0f);
    hapticButton->SetScale(0.0f);
    // The haptics button has to be set, while this one and those below may be null. A button that
    // is set needs its image too, as the sprite updates use it unchecked.
    if (soundButton) {
        UpdateSoundSprite();
        soundButton->SetScale(0.0f);
    }
    if (musicButton) {
        UpdateMusicSprite();
        musicButton->SetScale(0.0f);
    }
    if (relaxedButton) {
        UpdateRelaxedSprite();
        relaxedButton->SetScale(0.0f);
    }
    if (reducedMotionButton) {
        UpdateReducedMotionSprite();
        reducedMotionButton->SetScale(0.0f);
    }
    if (junkMarksButton) {
        UpdateJunkMarksSprite();
        junkMarksButton->SetScale(0.0f);
    }
    if (languageButton) {
        UpdateLanguageText();
        languageButton->SetScale(0.0f);
    }
}

void Settings::OnSettingsClicked() {
    if (isFolded) {
        Unfold();
    } else {
        Fold();
    }
    Events::RequestRigidVibration.Call();
}

void Settings::OnHapticClicked() {
    VibrationManager::ToogleVibration();
    UpdateHapticSprite();
}

void Settings::OnSoundClicked() {
    SoundManager::ToggleSound();
    UpdateSoundSprite();
}

void Settings::OnMusicClicked() {
    SoundManager::ToggleMusic();
    UpdateMusicSprite();
}

void Settings::UpdateMusicSprite() {
    musicImage->SetSprite(SoundManager::IsMusicEnabled() ? musicEnabled : musicDisabled);
}

// Felt like a click of the settings button; the belt shows the new speed at once, the window
// moves when the level starts.
void Settings::OnRelaxedClicked() {
    RelaxedMode::ToggleRelaxed();
    UpdateRelaxedSprite();
    Events::RequestRigidVibration.Call();
}

void Settings::UpdateRelaxedSprite() {
    relaxedImage->SetSprite(RelaxedMode::IsRelaxed() ? relaxedEnabled : relaxedDisabled);
}

void Settings::LateUpdate() {
    // Comparing with the state last drawn means the sprite is set only on a change, not every
    // frame.
    if (soundButton && soundShownOn != SoundManager::IsSoundEnabled()) {
        UpdateSoundSprite();
    }
}

void Settings::OnReducedMotionClicked() {
    ReducedMotion::ToggleStored();
    UpdateReducedMotionSprite();
}

void Settings::UpdateReducedMotionSprite() {
    reducedMotionImage->SetSprite(ReducedMotion::IsOn() ? motionReduced : motionFull);
}

void Settings::OnJunkMarksClicked() {
    JunkMark::Toggle();
    UpdateJunkMarksSprite();
}

void Settings::UpdateJunkMarksSprite() {
    junkMarksImage->SetSprite(JunkMark::IsOn() ? junkMarksOn : junkMarksOff);
}

void Settings::OnLanguageClicked() {
    LanguagePicker::Open.Call();
    Events::RequestRigidVibration.Call();
}

// "EN", "PT", "ZH": the code's language, which reads in any script.
void Settings::UpdateLanguageText() {
    // The translation event can call this when the fold-out has no language label.
    if (!languageText) {
        return;
    }
    // Keeps the first two letters, so a code such as "pt-BR" reads "PT"; a shorter code is taken
    // whole.
    std::string label = Tessel::Core::Translation::Current().code.substr(0, 2);
    for (char& c : label) {
        // Lowers only a to z by 32, as in 'p' (112) to 'P' (80), and leaves other characters alone
        // without depending on the locale.
        c = static_cast<char>(c - ('a' <= c && c <= 'z' ? 'a' - 'A' : 0));
    }
    languageText->SetText(label);
}

void Settings::UpdateSoundSprite() {
    soundShownOn = SoundManager::IsSoundEnabled();
    soundImage->SetSprite(soundShownOn ? soundEnabled : soundDisabled);
}

void Settings::UpdateHapticSprite() {
    hapticImage->SetSprite(VibrationManager::IsVibrationEnabled() ? hapticEnabled : hapticDisabled);
}

void Settings::Fold() {
    // Flipped before the tweens run, so a click during the fold already counts as a request to
    // unfold.
    isFolded = true;
    ResizePanel(visualFoldHeight, visualFoldWidth);
    settingsButton->KillSequences(false);
    settingsButton->Sequence({settingsButton->RotateZ(0.0f, FoldStepTime).SetEase(Ease::InSine)});
    FoldToggle(hapticButton);
    FoldToggle(soundButton);
    FoldToggle(musicButton);
    FoldToggle(relaxedButton);
    FoldToggle(reducedMotionButton);
    FoldToggle(junkMarksButton);
    FoldToggle(languageButton);
}

void Settings::Unfold() {
    isFolded = false;
    ResizePanel(visualUnfoldHeight, visualUnfoldWidth);
    settingsButton->KillSequences(false);
    settingsButton->Sequence({settingsButton->RotateZ(90.0f, FoldStepTime).SetEase(Ease::InSine)});
    UnfoldToggle(hapticButton);
    UnfoldToggle(soundButton);
    UnfoldToggle(musicButton);
    UnfoldToggle(relaxedButton);
    UnfoldToggle(reducedMotionButton);
    UnfoldToggle(junkMarksButton);
    UnfoldToggle(languageButton);
    Events::RequestRigidVibration.Call();
}

void Settings::ResizePanel(float height, float width) {
    // Killed once, ahead of both tweens; a second kill before the width tween would stop the
    // height tween just started.
    visualHolder->KillSequences(false);
    visualHolder->Sequence(
        {visualHolder->DoRectHeight(height, FoldStepTime).SetEase(Ease::InSine)});
    // A sequence of its own lets the width change alongside the height instead of after it.
    if (width > 0.0f) {
        visualHolder->Sequence(
            {visualHolder->DoRectWidth(width, FoldStepTime).SetEase(Ease::InSine)});
    }
}

void Settings::FoldToggle(Tessel::Core::Base* toggle) {
    // Lets Fold and UnfoldToggle's counterpart list each optional button without checking it
    // first.
    if (!toggle) {
        return;
    }
    // Also drops a pop-in still waiting out its delay, which would otherwise bring the toggle back
    // on a folded panel.
    toggle->KillSequences(false);
    toggle->Sequence(
        {toggle->Scale(0.0f, ReducedMotion::DecorTime(FoldStepTime)).SetEase(Ease::InBack)});
}

void Settings::UnfoldToggle(Tessel::Core::Base* toggle) {
    if (!toggle) {
        return;
    }
    toggle->KillSequences(false);
    // Hides whatever an interrupted fold left visible, so the toggle stays out of sight until the
    // panel has opened.
    toggle->SetScale(0.0f);
    // The delay matches the panel's own tween: 0.15 for the panel, then 0.15 for the toggle, 0.3
    // in all.
    toggle->Sequence(
        {toggle->Delay(FoldStepTime),
         toggle->Scale(1.0f, ReducedMotion::DecorTime(FoldStepTime)).SetEase(Ease::OutBack)});
}

}  // namespace Gulpo::UI
