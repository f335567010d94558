#include "game/presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/presentation/GameSounds.h"
#include "game/rules/Food.h"
#include "game/rules/GameManager.h"
#include "game/rules/Weigher.h"

namespace Gulpo {

using Engine::Audio;
using Tessel::Events;

namespace {

// The coin is heard just after the bite that earned it.
constexpr float CoinAfterBite = 0.07f;
// The music dips under a cue within a few frames and comes back up over half a second.
constexpr float DuckTime = 0.08f;
constexpr float UnduckTime = 0.5f;

}  // namespace

bool SoundManager::IsSoundEnabled() {
    return Engine::Prefs::GetInt(SoundKey, 1) == 1;
}

// The order matters: the switch is stored, the mute follows it, and only then is the request sent,
// which comes back through OnButtonPressed as the click. Sent earlier, the click would meet the
// old mute state.
void SoundManager::ToggleSound() {
    Engine::Prefs::SetInt(SoundKey, IsSoundEnabled() ? 0 : 1);
    ApplyMute();
    Events::RequestRigidVibration.Call();
}

bool SoundManager::IsMusicEnabled() {
    return Engine::Prefs::GetInt(MusicKey, 1) == 1;
}

void SoundManager::ToggleMusic() {
    Engine::Prefs::SetInt(MusicKey, IsMusicEnabled() ? 0 : 1);
    Events::RequestRigidVibration.Call();
}

void SoundManager::SetHostMuted(bool muted) {
    s_hostMuted = muted;
    ApplyMute();
}

void SoundManager::ApplyMute() {
    Audio::SetMuted(s_hostMuted || !IsSoundEnabled());
}

// Two whole tones per tenth: x1's mark is the sound as made, x10 an octave and a half above.
float SoundManager::ArrowPitch(float height) {
    return std::exp2((std::clamp(height, 0.0f, 1.0f) * 10.0f - 1.0f) * 2.0f / 12.0f);
}

float SoundManager::MultiplierPitch(int multiplier) {
    return ArrowPitch(static_cast<float>(std::clamp(multiplier, 1, 10)) / 10.0f);
}

void SoundManager::Awake() {
    sounds = &GameSounds::Get();
    ApplyMute();
    subscriptions.Add(Events::AfterGenerationReset, {this, &SoundManager::OnAfterGenerationReset});
    subscriptions.Add(Events::GameStarted, {this, &SoundManager::OnGameStarted});
    subscriptions.Add(Events::PusherTriggered, {this, &SoundManager::OnPusherTriggered});
    subscriptions.Add(Events::PlayerEatFood, {this, &SoundManager::OnPlayerEatFood});
    subscriptions.Add(Events::CoinPickUp, {this, &SoundManager::OnCoinPickUp});
    subscriptions.Add(Events::PlayerStartVomiting, {this, &SoundManager::OnPlayerStartVomiting});
    subscriptions.Add(Events::GameSucceed, {this, &SoundManager::OnGameSucceed});
    subscriptions.Add(Events::GameLosed, {this, &SoundManager::OnGameLosed});
    subscriptions.Add(Events::MultiplyCoinsCountOnLevel,
                      {this, &SoundManager::OnMultiplyCoinsCountOnLevel});
    subscriptions.Add(Events::FinishWeight, {this, &SoundManager::OnFinishWeight});
    subscriptions.Add(Events::RequestRigidVibration, {this, &SoundManager::OnButtonPressed});
    subscriptions.Add(Events::RequestReset, {this, &SoundManager::OnButtonPressed});
    subscriptions.Add(Events::RequestSplash, {this, &SoundManager::OnRequestSplash});
}

void SoundManager::LateUpdate() {
    SteerMusic();
    SteerWeigherRise();
}

// Started, steered and stopped from here alone, so that whatever changed (a switch, the level,
// a backend that came later) the loop follows on the next frame. The page's mute and the pause
// keep it going unheard, so it comes back where it had got.
void SoundManager::SteerMusic() {
    const bool wanted = inPlay && IsMusicEnabled() && IsSoundEnabled();
    if (!wanted) {
        Audio::StopLoop(sounds->music);
        musicVolume = 0.0f;
        return;
    }
    const float target = MusicVolume * (ducked ? DuckedShare : 1.0f);
    const float step = MusicVolume * Engine::Time::unscaledDeltaTime() /
                       (target < musicVolume ? DuckTime : UnduckTime);
    musicVolume = target < musicVolume ? std::max(target, musicVolume - step)
                                       : std::min(target, musicVolume + step);
    if (!Audio::looping(sounds->music)) {
        Audio::Loop(sounds->music, musicVolume);
    } else {
        Audio::SteerLoop(sounds->music, musicVolume, 1.0f);
    }
}

// Heard from the frame the arrow sets off; the landing stops it.
void SoundManager::SteerWeigherRise() {
    const float height = Weigher::GetArrowHeight();
    if (!weighing || height <= 0.0f) {
        return;
    }
    if (!Audio::looping(sounds->weigherRise)) {
        Audio::Loop(sounds->weigherRise, 1.0f, ArrowPitch(height));
    } else {
        Audio::SteerLoop(sounds->weigherRise, 1.0f, ArrowPitch(height));
    }
}

void SoundManager::OnAfterGenerationReset() {
    healthyInARow = 0;
    multiplier = 1;
    inPlay = false;
    ducked = false;
    weighing = false;
    Audio::StopLoop(sounds->weigherRise);
}

// The tap on the start screen fires no stroke; it is answered like a button.
void SoundManager::OnGameStarted() {
    Audio::Play(sounds->button);
    inPlay = true;
    musicVolume = MusicVolume;
}

void SoundManager::OnPusherTriggered() {
    Audio::Play(sounds->stroke);
}

void SoundManager::OnPlayerEatFood(Food* food) {
    if (!food->isHealhty) {
        healthyInARow = 0;
        Audio::Play(sounds->junkBite);
        Audio::Play(sounds->wrong);
        return;
    }
    healthyInARow = std::min(healthyInARow + 1, HighestStreak);
    Audio::Play(sounds->healthyBite, 1.0f, 1.0f + StreakPitchStep * (healthyInARow - 1));
    Sequence({Delay(CoinAfterBite), OnFinish([this] { Audio::Play(sounds->coin); })});
}

void SoundManager::OnCoinPickUp(Coin* /*coin*/) {
    Audio::Play(sounds->coin);
}

// The bite that loses the level is told by the lose cue, not by a vomit over it.
void SoundManager::OnPlayerStartVomiting() {
    Sequence({Delay(VomitAfterBite), OnFinish([this] {
                  if (!GameManager::IsGameLosed()) {
                      Audio::Play(sounds->vomit);
                  }
              })});
}

void SoundManager::OnGameSucceed() {
    Audio::Play(sounds->fanfare);
    ducked = true;
}

void SoundManager::OnGameLosed() {
    Audio::Play(sounds->lose);
    ducked = true;
}

// Announced just before the arrow sets off; its hum starts when it moves.
void SoundManager::OnMultiplyCoinsCountOnLevel(int levelMultiplier) {
    multiplier = levelMultiplier;
    weighing = true;
}

void SoundManager::OnFinishWeight() {
    weighing = false;
    Audio::StopLoop(sounds->weigherRise);
    Audio::Play(sounds->weigherLand, 1.0f, MultiplierPitch(multiplier));
}

void SoundManager::OnButtonPressed() {
    // Compares frames, not times: repeats within one frame are dropped, while a press in the next
    // frame is heard.
    if (buttonFrame == Engine::Time::frameCount()) {
        return;
    }
    buttonFrame = Engine::Time::frameCount();
    Audio::Play(sounds->button);
}

// The cover ends the level's music.
void SoundManager::OnRequestSplash() {
    Audio::Play(sounds->splash);
    inPlay = false;
}

}  // namespace Gulpo
