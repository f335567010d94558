#include "game/ui/Settings.h"

#include "engine/ui/Image.h"
#include "framework/core/Events.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationManager.h"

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
    if (soundButton) {
        soundButton->KillSequences(false);
        soundButton->Sequence({soundButton->Scale(0.0f, FoldStepTime).SetEase(Ease::InBack)});
    }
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
    if (soundButton) {
        soundButton->KillSequences(false);
        soundButton->SetScale(0.0f);
        soundButton->Sequence({soundButton->Delay(FoldStepTime),
                               soundButton->Scale(1.0f, FoldStepTime).SetEase(Ease::OutBack)});
    }
    Events::RequestRigidVibration.Call();
}

}  // namespace Gulpo::UI
