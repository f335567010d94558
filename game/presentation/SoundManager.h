#pragma once

#include "framework/core/Base.h"

namespace Gulpo {

class Coin;
class Food;
struct GameSounds;

// The game heard: game events come in, sounds go out through the audio service, which stays
// muted while the player's sound switch is off or the page that holds the game silences it (and
// silent while the game is paused, which is the pause state's). Owns the sound switch and the
// music switch, which live in the persisted store.
//
// The mix puts the rewards on top: the fanfare is the loudest sound of a level, a bite stands
// over the stroke that fed it, junk answers with its own "wrong" and no praise, and the lose
// cue stands over the crunch of the bite that lost, whose vomit it replaces. The music of play
// is quiet, held low under the win and the lose and through the results, and stops with the
// level. The weigher's arrow hums while it climbs, higher the higher it gets.
class SoundManager : public Tessel::Core::Base {
public:
    // The stored switch: 1 is on, anything else off, missing is on.
    static bool IsSoundEnabled();
    // Flips the switch and mutes or unmutes at once, then asks for the settings buttons'
    // feedback: switching on is heard as a click, switching off is silent.
    static void ToggleSound();
    // The stored music switch, read as the sound switch is: missing is on. Music is heard only
    // while both are on.
    static bool IsMusicEnabled();
    // Flips the music switch, heard from the next frame, and asks for the click.
    static void ToggleMusic();
    // The page that holds the game (a portal around its own screens) silences it for a while:
    // the player's switch is neither read nor changed, and unmuting gives back what it says.
    static void SetHostMuted(bool muted);

    // A healthy bite this many in a row sounds the highest.
    static constexpr int HighestStreak = 8;
    // Each healthy bite in a row is pitched this much above the one before.
    static constexpr float StreakPitchStep = 0.06f;
    // The vomit follows the junk bite's crunch by this many seconds.
    static constexpr float VomitAfterBite = 0.12f;
    // The music's volume in play, and its share of that while held low.
    static constexpr float MusicVolume = 0.2f;
    static constexpr float DuckedShare = 0.25f;
    // The weigher's hum at an arrow `height` of the scale (0 at its foot, 1 at x10): two whole
    // tones for each tenth, so that the arrow at a multiplier's mark sounds as that multiplier's
    // landing does.
    static float ArrowPitch(float height);

protected:
    void Awake() override;
    // After the tweens of the frame, so the hum follows where the arrow has just moved.
    void LateUpdate() override;

private:
    static void ApplyMute();
    static float MultiplierPitch(int multiplier);

    void SteerMusic();
    void SteerWeigherRise();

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
    // From the tap that starts a level until the cover comes down on it.
    bool inPlay = false;
    // From the win or the loss until the level ends.
    bool ducked = false;
    // Where the music's volume has got on its way to where it is going.
    float musicVolume = 0.0f;
    // From the multiplier's announcement until the arrow lands.
    bool weighing = false;
    // A settings click asks for its feedback twice in one call; it is heard once.
    int buttonFrame = -1;
    // Outlives the scene: it is the page's, not the level's.
    static inline bool s_hostMuted = false;
    static constexpr const char* SoundKey = "sound";
    static constexpr const char* MusicKey = "music";
};

}  // namespace Gulpo
