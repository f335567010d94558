#include "game/ui/Success.h"

#include <cmath>
#include <string>

#include "engine/platform/Audio.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/ReducedMotion.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/Translation.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/ButtonColor.h"
#include "game/presentation/GameSounds.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameSettings.h"
#include "game/ui/TextWithImage.h"

namespace Gulpo::UI {

namespace ReducedMotion = Tessel::Core::ReducedMotion;
using Tessel::Events;

namespace {
constexpr float kBackgroundAlpha = 0.5f;
constexpr float kBackgroundFadeTime = 0.3f;
constexpr float kHolderDelay = 0.3f;
constexpr float kHolderUnfoldTime = 0.25f;
// Where the caption waits, off the left of the banner, before it slides in.
constexpr float kTextStartX = -1200.0f;
constexpr float kTextSlideTime = 0.4f;
constexpr float kInfoDelay = 0.85f;
constexpr float kInfoPopTime = 0.3f;
// The button starts to pop up as the panel settles.
constexpr float kNextButtonDelay = kInfoDelay + kInfoPopTime;
constexpr float kNextButtonPopTime = 0.3f;
// The total counts up once the panel has popped up.
constexpr float kCountUpTime = 0.8f;
}  // namespace

void Success::Subscribe() {
    subscriptions.Add(Events::FinishWeight, {this, &Success::Show});
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &Success::Hide});
}

// The game manager grants the reset only when it was armed first.
void Success::OnNextClick() {
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
}

// Everything starts hidden, so an entrance cut short by a hide leaves no trace.
void Success::OnStartShowing() {
    ResetBackground();
    ResetSuccessHolder();
    ResetInfoHolder();
    ShowNextButtonWithDelay();
}

void Success::OnFinishShowing() {
    ShowBackground();
    ShowSuccessHolder();
    ShowInfo();
}

void Success::ResetBackground() {
    background->SetFade(0.0f);
}

void Success::ShowBackground() {
    background->Sequence(
        {background->Fade(kBackgroundAlpha, kBackgroundFadeTime).SetEase(Engine::Ease::InSine)});
}

void Success::ResetSuccessHolder() {
    successHolder->SetScaleY(0.0f);
}

void Success::ShowSuccessHolder() {
    successText->SetAnchoredPositionX(kTextStartX);
    successHolder->Sequence({
        successHolder->Delay(kHolderDelay),
        successHolder->ScaleY(1.0f, ReducedMotion::DecorTime(kHolderUnfoldTime))
            .SetEase(Engine::Ease::OutBack),
        successHolder->OnFinish([this] {
            successText->Sequence(
                {successText->MoveAnchoredX(0.0f, ReducedMotion::DecorTime(kTextSlideTime))
                     .SetEase(Engine::Ease::OutBack)});
        }),
    });
}

void Success::ResetInfoHolder() {
    infoHolder->SetScale(0.0f);
}

// The weigher has already multiplied the level's coins: the group shows what was collected
// before it, the multiplier text what it multiplied by, and the caption says how good that was.
void Success::ShowInfo() {
    using Tessel::Core::Format;
    // TRANSLATORS: the healthy items eaten of all the healthy items of the level.
    const std::string_view healthy = Tr("Healthy: {eaten}/{count}");
    // TRANSLATORS: the junk items eaten of all the junk items of the level.
    const std::string_view junk = Tr("Junk: {eaten}/{count}");
    infoText->SetText(Format(healthy, {{"eaten", FoodManager::GetEatenHealhtyFoodCount()},
                                       {"count", FoodManager::GetHealthFoodCountOnLevel()}}) +
                      "\n" +
                      Format(junk, {{"eaten", FoodManager::GetEatenJunkFoodCount()},
                                    {"count", FoodManager::GetJunkFoodCountOnLevel()}}));
    const int multiplier = CoinsManager::GetCoinsMultiplierOnLevel();
    successText->SetText(
        Tr(Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>()->GetSuccessCaption(
            multiplier)));
    multiplierText->SetText("X" + std::to_string(multiplier));
    coinsCountText->SetText(std::to_string(CoinsManager::GetCoinsCountOnLevel() / multiplier));
    CenterCoinsAndMultiplier();
    ShowTotal(0, CoinsManager::GetCoinsCount() - CoinsManager::GetCoinsCountOnLevel());
    infoHolder->Sequence({
        infoHolder->Delay(kInfoDelay),
        infoHolder->Scale(1.0f, ReducedMotion::DecorTime(kInfoPopTime))
            .SetEase(Engine::Ease::OutBack),
        infoHolder->OnFinish([this] { CountUpTotal(); }),
    });
}

// The weigher has already paid the level's coins into the balance: both count up to it.
void Success::CountUpTotal() {
    const int total = CoinsManager::GetCoinsCountOnLevel();
    const int balance = CoinsManager::GetCoinsCount();
    infoHolder->Sequence({
        Engine::Tweens::FromTo(0.0f, 1.0f, kCountUpTime,
                               [this, total, balance, shown = 0](float share) mutable {
                                   const int counted = static_cast<int>(std::lround(share * total));
                                   ShowTotal(counted, balance - total + counted);
                                   // Each step of the count ticks, a little higher as it goes.
                                   if (counted > shown) {
                                       Engine::Audio::Play(GameSounds::Get().coinTick, 1.0f,
                                                           1.0f + 0.5f * share);
                                   }
                                   shown = counted;
                               })
            .SetEase(Engine::Ease::OutSine),
    });
}

void Success::ShowTotal(int total, int balance) {
    totalText->SetText("= " + std::to_string(total));
    // TRANSLATORS: the player's coins after the level's were paid in.
    const std::string_view caption = Tr("Balance: {coins}");
    balanceText->SetText(Tessel::Core::Format(caption, {{"coins", balance}}));
}

// One row centred on anchored x 0: the coins group at the left, the gap, the multiplier at the
// right. The pivots are centred.
void Success::CenterCoinsAndMultiplier() {
    const float coinsWidth = coinsCountText->GetWidth();
    const float gap = distanceBetweenMultiplierAndCoins;
    const float multiplierWidth = multiplierText->GetPreferredWidth();
    coinsCountText->SetAnchoredPositionX(coinsWidth / 2.0f -
                                         (gap + coinsWidth + multiplierWidth) / 2.0f);
    multiplierText->SetAnchoredPositionX(coinsCountText->GetAnchoredPositionX() +
                                         coinsWidth / 2.0f + gap + multiplierWidth / 2.0f);
}

// Counted from the start of the show, so the button waits for the whole entrance.
void Success::ShowNextButtonWithDelay() {
    nextButton->AnimateScaleShow(showTime + kNextButtonDelay, kNextButtonPopTime);
}

}  // namespace Gulpo::UI
