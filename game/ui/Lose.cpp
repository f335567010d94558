#include "game/ui/Lose.h"

#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/core/ReducedMotion.h"
#include "framework/core/Translation.h"
#include "framework/ui/BaseText.h"
#include "framework/ui/ButtonColor.h"
#include "game/rules/FoodManager.h"

namespace Gulpo::UI {

namespace ReducedMotion = Tessel::Core::ReducedMotion;
using Tessel::Events;

namespace {
constexpr float kBackgroundAlpha = 0.5f;
constexpr float kBackgroundFadeTime = 0.3f;
constexpr float kTextDelay = 0.3f;
constexpr float kTextPopTime = 0.3f;
// The button pops up once the caption has settled.
constexpr float kNextButtonDelay = kTextDelay + kTextPopTime;
constexpr float kNextButtonPopTime = 0.3f;
}  // namespace

void Lose::Subscribe() {
    subscriptions.Add(Events::GameLosed, {this, &Lose::Show});
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &Lose::Hide});
}

std::string Lose::JunkCountLine(int eaten) {
    // TRANSLATORS: under TOO MUCH JUNK! on the lose screen.
    return Tessel::Core::Format(TrN("{count} junk item eaten", "{count} junk items eaten", eaten),
                                {{"count", eaten}});
}

// The game manager grants the reset only when it was armed first.
void Lose::OnNextButtonClick() {
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
}

void Lose::OnStartShowing() {
    ResetBackground();
    ResetLoseText();
    ShowNextButtonWithDelay();
}

void Lose::OnFinishShowing() {
    ShowBackground();
    ShowLoseText();
}

void Lose::ResetBackground() {
    background->SetFade(0.0f);
}

void Lose::ShowBackground() {
    background->Sequence(
        {background->Fade(kBackgroundAlpha, kBackgroundFadeTime).SetEase(Engine::Ease::InSine)});
}

// The count is the level's own, read as the screen comes up: the bite that lost the level has
// been counted by then.
void Lose::ResetLoseText() {
    loseText->SetScale(0.0f);
    junkCountText->SetText(JunkCountLine(FoodManager::GetEatenJunkFoodCount()));
}

void Lose::ShowLoseText() {
    loseText->Sequence({
        loseText->Delay(kTextDelay),
        loseText->Scale(1.0f, ReducedMotion::DecorTime(kTextPopTime))
            .SetEase(Engine::Ease::OutBack),
    });
}

// Counted from the start of the show, so the button waits for the whole entrance.
void Lose::ShowNextButtonWithDelay() {
    nextButton->AnimateScaleShow(showTime + kNextButtonDelay, kNextButtonPopTime);
}

}  // namespace Gulpo::UI
