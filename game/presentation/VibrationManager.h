#pragma once

#include "engine/platform/Haptics.h"
#include "framework/core/Base.h"

namespace Gulpo {

class Food;

// The only player of haptic patterns: game events and vibration requests come in, patterns go
// out through the haptics library. Frequent impacts (coins, healthy food) are throttled. Owns
// the player's haptics switch, which lives only in the persisted store.
class VibrationManager : public Tessel::Core::Base {
public:
    // The shortest time between two throttled impacts.
    float continiousRigidImpactDelay = 0.15f;

    // The stored switch, read anew on every call: 1 is on, anything else off, missing is on.
    static bool IsVibrationEnabled();
    // Flips the switch, then asks for an impact: switching on is felt at once, switching off
    // plays nothing because the switch is already off when the request arrives.
    static void ToogleVibration();

protected:
    void Awake() override;

private:
    static void Haptic(Engine::HapticPattern hapticType);

    void OnRequestRigidVibration();
    void OnRequestContiniousRigidVibration();
    void OnGameSucceed();
    void OnGameLosed();
    void OnPusherTriggered();
    void OnPlayerEatFood(Food* food);

    // Disabling the component mid-window kills the step that reopens it, so throttled impacts
    // stay blocked until the component is created again.
    bool isContiniousRigidImpactAvailable = true;
    static constexpr const char* VibrationKey = "vibro";
};

}  // namespace Gulpo
