/*
 * Turns game events into haptic patterns, each passing through one gate that reads the stored
 * switch at the moment of playing. Healthy bites take a detour: they raise the throttled request
 * event, which comes back to this class and shares one time window with whoever else raises it.
 */
#include "game/presentation/VibrationManager.h"

#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/rules/Food.h"

namespace Gulpo {

using Engine::HapticPattern;
using Tessel::Events;

bool VibrationManager::IsVibrationEnabled() {
    return Engine::Prefs::GetInt(VibrationKey, 1) == 1;
}

void VibrationManager::ToogleVibration() {
    Engine::Prefs::SetInt(VibrationKey, IsVibrationEnabled() ? 0 : 1);
    // Raised as an event because a static method has no instance to call; SoundManager answers the
    // same event with its click.
    Events::RequestRigidVibration.Call();
}

void VibrationManager::Haptic(HapticPattern hapticType) {
    if (IsVibrationEnabled()) {
        Engine::Haptics::Play(hapticType);
    }
}

void VibrationManager::Awake() {
    subscriptions.Add(Events::RequestRigidVibration,
                      {this, &VibrationManager::OnRequestRigidVibration});
    subscriptions.Add(Events::RequestContiniousRigidVibration,
                      {this, &VibrationManager::OnRequestContiniousRigidVibration});
    subscriptions.Add(Events::GameSucceed, {this, &VibrationManager::OnGameSucceed});
    subscriptions.Add(Events::GameLosed, {this, &VibrationManager::OnGameLosed});
    subscriptions.Add(Events::PlayerEatFood, {this, &VibrationManager::OnPlayerEatFood});
    subscriptions.Add(Events::PusherTriggered, {this, &VibrationManager::OnPusherTriggered});
}

void VibrationManager::OnRequestRigidVibration() {
    Haptic(HapticPattern::MediumImpact);
}

void VibrationManager::OnRequestContiniousRigidVibration() {
    if (!isContiniousRigidImpactAvailable) {
        return;
    }
    Haptic(HapticPattern::MediumImpact);
    // The window opens even with haptics off; requests inside it are dropped, not queued.
    isContiniousRigidImpactAvailable = false;
    // Dropped requests do not extend the window: at a delay of 0.15, requests at 0, 0.10 and 0.20
    // seconds play the first and third.
    Sequence({Delay(continiousRigidImpactDelay),
              OnFinish([this] { isContiniousRigidImpactAvailable = true; })});
}

void VibrationManager::OnGameSucceed() {
    Haptic(HapticPattern::Success);
}

void VibrationManager::OnGameLosed() {
    Haptic(HapticPattern::Failure);
}

// Each stroke ticks as the pusher reaches the belt, so a tap is felt even when it feeds nothing.
void VibrationManager::OnPusherTriggered() {
    Haptic(HapticPattern::LightImpact);
}

void VibrationManager::OnPlayerEatFood(Food* food) {
    if (food->isHealhty) {
        Events::RequestContiniousRigidVibration.Call();
    } else {
        // Played directly, so junk is felt even while the throttle window is closed.
        Haptic(HapticPattern::Failure);
    }
}

}  // namespace Gulpo
