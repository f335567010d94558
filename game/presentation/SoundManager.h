#pragma once

#include "framework/core/Base.h"

namespace Gulpo {

class Coin;
class Food;
struct GameSounds;

// The game heard: game events come in, sounds go out through the audio service, which stays
// muted while the player's sound switch is off or the page that holds the game silences it (and
// silent while the game is paused, which is the pause state's). Owns the sound switch, which
// lives in the persisted store.
class SoundManager : public Tessel::Core::Base {
public:
    // The stored switch: 1 is on, anything else off, missing is on.
    static bool IsSoundEnabled();
    // Flips the switch and mutes or unmutes at once, then asks for the settings buttons'
    // feedback: switching on is heard as a click, switching off is silent.
    static void ToggleSound();
    // The page that holds the game (a portal around its own screens) silences it for a while:
    // the player's switch is neither read nor changed, and unmuting gives back what it says.
    static void SetHostMuted(bool muted);

    // A healthy bite this many in a row sounds the highest.
    static constexpr int HighestStreak = 8;
    // Each healthy bite in a row is pitched this much above the one before.
    static constexpr float StreakPitchStep = 0.06f;

protected:
    void Awake() override;

private:
    static void ApplyMute();
    static float MultiplierPitch(int multiplier);

    void OnAfterGenerationReset();
    void OnGameStarted();
    void OnPusherTriggered();
    void OnPlayerEatFood(Food* food);
    void OnCoinPickUp(Coin* coin);
    void OnPlayerStartVomiting();
    void OnGameSucceed();
    void OnGameLosed();
    void OnMultiplyCoinsCountOnLevel(int multiplier);
    void OnFinishWeight();
    void OnButtonPressed();
    void OnRequestSplash();

    const GameSounds* sounds = nullptr;
    int healthyInARow = 0;
    int multiplier = 1;
    // A settings click asks for its feedback twice in one call; it is heard once.
    int buttonFrame = -1;
    // Outlives the scene: it is the page's, not the level's.
    static inline bool s_hostMuted = false;
    static constexpr const char* SoundKey = "sound";
};

}  // namespace Gulpo
