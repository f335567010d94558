#include "game/ui/Success.h"

#include <algorithm>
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
// The whole entrance, from the weigher's verdict to a settled count, takes about 1.1 s on top of
// the screen's showTime: the player who wants the next level is never kept waiting.
constexpr float kBackgroundAlpha = 0.5f;
constexpr float kBackgroundFadeTime = 0.3f;
constexpr float kHolderDelay = 0.1f;
constexpr float kHolderUnfoldTime = 0.25f;
// Where the caption waits, off the left of the banner, before it slides in.
constexpr float kTextStartX = -1200.0f;
constexpr float kTextSlideTime = 0.4f;
constexpr float kInfoDelay = Success::InfoDelay;
constexpr float kInfoPopTime = Success::InfoPopTime;
constexpr float kCountUpTime = Success::CountUpTime;
// The button takes taps as the count ends: until then a tap falls through it to the play area,
// which skips the count, so a tap that skips never also leads on.
constexpr float kNextButtonPopTime = 0.25f;
constexpr float kNextButtonDelay = kInfoDelay + kInfoPopTime + kCountUpTime - kNextButtonPopTime;
}  // namespace

void Success::Subscribe() {
    subscriptions.Add(Events::FinishWeight, {this, &Success::Show});
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &Success::OnAfterGenerationPreReset});
    subscriptions.Add(Events::PointerDown, {this, &Success::OnPointerDown});
    subscriptions.Add(Events::GameStarted, {this, &Success::OnGameStarted});
}

// The game manager grants the reset only when it was armed first.
void Success::OnNextClick() {
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
}

namespace {
// What the weigher's multiplier added to the level's coins; 0 in play, where it is still 1.
int MultiplierGain() {
    const int total = CoinsManager::GetCoinsCountOnLevel();
    return total - total / CoinsManager::GetCoinsMultiplierOnLevel();
}
}  // namespace

int Success::GetUncountedCoins() {
    return s_countUpDone ? 0 : std::max(0, MultiplierGain() - s_countedGain);
}

float Success::GetCountUpProgress() {
    if (s_countUpDone) {
        return 1.0f;
    }
    const int gain = MultiplierGain();
    return gain > 0 ? std::clamp(static_cast<float>(s_countedGain) / gain, 0.0f, 1.0f) : 0.0f;
}

// From here until the results have counted it, the weigher's gain is held back from the counter.
void Success::OnGameStarted() {
    s_countUpDone = false;
    s_countedGain = 0;
}

// Taps on the play area, which the results cover while they show: the next button lets them
// through until the count has ended.
void Success::OnPointerDown() {
    if (settling) {
        SkipToEnd();
    }
}

// Leaving the results, or a lost level, leaves nothing to count.
void Success::OnAfterGenerationPreReset() {
    settling = false;
    s_countUpDone = true;
    Hide();
}

// Completing a step runs its end at once, the ones that start the next step too: the banner's
// unfold starts the caption's slide, the panel's pop the count-up, which the second completion
// of the panel ends at its total.
void Success::SkipToEnd() {
    Tessel::Core::Base* caption = successText;
    for (Tessel::Core::Base* part : {background, successHolder, caption, infoHolder, infoHolder}) {
        part->KillSequences(true);
    }
    nextButton->KillSequences(true);
    EndCountUp();
}

void Success::EndCountUp() {
    settling = false;
    s_countUpDone = true;
}

// Everything starts hidden, so an entrance cut short by a hide leaves no trace.
void Success::OnStartShowing() {
    ResetBackground();
    ResetSuccessHolder();
    ResetInfoHolder();
    ShowNextButtonWithDelay();
}

void Success::OnFinishShowing() {
    settling = true;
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
    countTo = CoinsManager::GetCoinsCountOnLevel();
    countFrom = countTo / multiplier;
    coinsCountText->SetText(std::to_string(countFrom));
    CenterCoinsAndMultiplier();
    ShowCounted(countFrom);
    infoHolder->Sequence({
        infoHolder->Delay(kInfoDelay),
        infoHolder->Scale(1.0f, ReducedMotion::DecorTime(kInfoPopTime))
            .SetEase(Engine::Ease::OutBack),
        infoHolder->OnFinish([this] { CountUpTotal(); }),
    });
}

// The weigher has already paid its gain into the stored balance; the total and the balance
// count it in, and the coin counter in play follows them.
void Success::CountUpTotal() {
    Events::CoinsCountUpStarted.Call();
    infoHolder->Sequence({
        Engine::Tweens::FromTo(
            0.0f, 1.0f, kCountUpTime,
            [this, shown = countFrom](float share) mutable {
                const int counted =
                    countFrom + static_cast<int>(std::lround(share * (countTo - countFrom)));
                if (counted == shown) {
                    return;
                }
                shown = counted;
                ShowCounted(counted);
                // Each step of the count ticks, a little higher as it goes.
                Engine::Audio::Play(GameSounds::Get().coinTick, 1.0f, 1.0f + 0.5f * share);
                Events::CoinsCountUpTicked.Call(counted);
            })
            .SetEase(Engine::Ease::OutSine),
        infoHolder->OnFinish([this] { EndCountUp(); }),
    });
}

void Success::ShowCounted(int counted) {
    s_countedGain = counted - countFrom;
    totalText->SetText("= " + std::to_string(counted));
    // TRANSLATORS: the player's coins after the level's were paid in.
    const std::string_view caption = Tr("Balance: {coins}");
    balanceText->SetText(Tessel::Core::Format(
        caption, {{"coins", CoinsManager::GetCoinsCount() - GetUncountedCoins()}}));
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
