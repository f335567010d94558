#include "game/ui/Settings.h"

#include "engine/ui/Image.h"
#include "framework/core/Events.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"
#include "game/rules/RelaxedMode.h"

namespace Gulpo::UI {

using Engine::Ease;
using Tessel::Events;

void Settings::Subscribe() {
    subscriptions.Add(Events::AfterGenerationReset, {this, &Settings::Show});
    subscriptions.Add(Events::GameStarted, {this, &Settings::Hide});
}

void Settings::OnStartShowing() {
    UpdateHapticSprite();
    isFolded = true;
    visualHolder->SetRectHeight(visualFoldHeight);
    settingsButton->SetRotationZ(0.0f);
    hapticButton->SetScale(0.0f);
    if (soundButton) {
        UpdateSoundSprite();
        soundButton->SetScale(0.0f);
    }
    if (relaxedButton) {
        UpdateRelaxedSprite();
        relaxedButton->SetScale(0.0f);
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
    if (soundButton && soundShownOn != SoundManager::IsSoundEnabled()) {
        UpdateSoundSprite();
    }
}

void Settings::UpdateSoundSprite() {
    soundShownOn = SoundManager::IsSoundEnabled();
    soundImage->SetSprite(soundShownOn ? soundEnabled : soundDisabled);
}

void Settings::UpdateHapticSprite() {
    hapticImage->SetSprite(VibrationManager::IsVibrationEnabled() ? hapticEnabled : hapticDisabled);
}

void Settings::Fold() {
    isFolded = true;
    visualHolder->KillSequences(false);
    visualHolder->Sequence(
        {visualHolder->DoRectHeight(visualFoldHeight, FoldStepTime).SetEase(Ease::InSine)});
    settingsButton->KillSequences(false);
    settingsButton->Sequence({settingsButton->RotateZ(0.0f, FoldStepTime).SetEase(Ease::InSine)});
    hapticButton->KillSequences(false);
    hapticButton->Sequence({hapticButton->Scale(0.0f, FoldStepTime).SetEase(Ease::InBack)});
    FoldOptionalButton(soundButton);
    FoldOptionalButton(relaxedButton);
}

void Settings::Unfold() {
    isFolded = false;
    visualHolder->KillSequences(false);
    visualHolder->Sequence(
        {visualHolder->DoRectHeight(visualUnfoldHeight, FoldStepTime).SetEase(Ease::InSine)});
    settingsButton->KillSequences(false);
    settingsButton->Sequence({settingsButton->RotateZ(90.0f, FoldStepTime).SetEase(Ease::InSine)});
    hapticButton->KillSequences(false);
    hapticButton->SetScale(0.0f);
    hapticButton->Sequence({hapticButton->Delay(FoldStepTime),
                            hapticButton->Scale(1.0f, FoldStepTime).SetEase(Ease::OutBack)});
    UnfoldOptionalButton(soundButton);
    UnfoldOptionalButton(relaxedButton);
    Events::RequestRigidVibration.Call();
}

void Settings::FoldOptionalButton(Tessel::Core::Base* button) {
    if (button) {
        button->KillSequences(false);
        button->Sequence({button->Scale(0.0f, FoldStepTime).SetEase(Ease::InBack)});
    }
}

void Settings::UnfoldOptionalButton(Tessel::Core::Base* button) {
    if (button) {
        button->KillSequences(false);
        button->SetScale(0.0f);
        button->Sequence({button->Delay(FoldStepTime),
                          button->Scale(1.0f, FoldStepTime).SetEase(Ease::OutBack)});
    }
}

}  // namespace Gulpo::UI
