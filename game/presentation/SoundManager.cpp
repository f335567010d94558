#include "game/presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/presentation/GameSounds.h"
#include "game/rules/Food.h"
#include "game/rules/GameSettings.h"

namespace Gulpo {

using Engine::Audio;
using Tessel::Events;

namespace {

// The coin is heard just after the bite that earned it.
constexpr float CoinAfterBite = 0.07f;
// The vomit follows the junk bite's crunch.
constexpr float VomitAfterBite = 0.12f;

}  // namespace

bool SoundManager::IsSoundEnabled() {
    return Engine::Prefs::GetInt(SoundKey, 1) == 1;
}

void SoundManager::ToggleSound() {
    Engine::Prefs::SetInt(SoundKey, IsSoundEnabled() ? 0 : 1);
    ApplyMute();
    Events::RequestRigidVibration.Call();
}

void SoundManager::SetHostMuted(bool muted) {
    s_hostMuted = muted;
    ApplyMute();
}

void SoundManager::ApplyMute() {
    Audio::SetMuted(s_hostMuted || !IsSoundEnabled());
}

// Two whole tones per step of the multiplier: x1 is the sound as made, x10 an octave and a
// half above it.
float SoundManager::MultiplierPitch(int multiplier) {
    return std::exp2(static_cast<float>(std::clamp(multiplier, 1, 10) - 1) * 2.0f / 12.0f);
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

void SoundManager::OnAfterGenerationReset() {
    healthyInARow = 0;
    multiplier = 1;
}

// The tap on the start screen fires no stroke; it is answered like a button.
void SoundManager::OnGameStarted() {
    Audio::Play(sounds->button);
}

void SoundManager::OnPusherTriggered() {
    Audio::Play(sounds->stroke);
}

void SoundManager::OnPlayerEatFood(Food* food) {
    if (!food->isHealhty) {
        healthyInARow = 0;
        Audio::Play(sounds->junkBite);
        return;
    }
    healthyInARow = std::min(healthyInARow + 1, HighestStreak);
    Audio::Play(sounds->healthyBite, 1.0f, 1.0f + StreakPitchStep * (healthyInARow - 1));
    Sequence({Delay(CoinAfterBite), OnFinish([this] { Audio::Play(sounds->coin); })});
}

void SoundManager::OnCoinPickUp(Coin* /*coin*/) {
    Audio::Play(sounds->coin);
}

void SoundManager::OnPlayerStartVomiting() {
    Sequence({Delay(VomitAfterBite), OnFinish([this] { Audio::Play(sounds->vomit); })});
}

void SoundManager::OnGameSucceed() {
    Audio::Play(sounds->fanfare);
}

void SoundManager::OnGameLosed() {
    Audio::Play(sounds->lose);
}

// The weigher announces the multiplier just before its arrow starts to climb.
void SoundManager::OnMultiplyCoinsCountOnLevel(int levelMultiplier) {
    multiplier = levelMultiplier;
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    Sequence({Delay(settings->weigherAnimationDelay), OnFinish([this] {
                  Audio::Play(sounds->weigherRise, 1.0f, MultiplierPitch(multiplier));
              })});
}

void SoundManager::OnFinishWeight() {
    Audio::Play(sounds->weigherLand, 1.0f, MultiplierPitch(multiplier));
}

void SoundManager::OnButtonPressed() {
    if (buttonFrame == Engine::Time::frameCount()) {
        return;
    }
    buttonFrame = Engine::Time::frameCount();
    Audio::Play(sounds->button);
}

void SoundManager::OnRequestSplash() {
    Audio::Play(sounds->splash);
}

}  // namespace Gulpo
