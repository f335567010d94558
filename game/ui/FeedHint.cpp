#include "game/ui/FeedHint.h"

#include "engine/core/Time.h"
#include "engine/spline/Spline.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/Conveyor.h"
#include "game/rules/Food.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"
#include "game/ui/Finger.h"

namespace Gulpo::UI {

using Tessel::Events;

void FeedHint::Subscribe() {
    subscriptions.Add(Events::GameStarted, {this, &FeedHint::OnGameStarted});
    subscriptions.Add(Events::PointerDown, {this, &FeedHint::OnPointerDown});
    subscriptions.Add(Events::PlayerEyesStartTrackFood, {this, &FeedHint::OnStartTrack});
    subscriptions.Add(Events::PlayerEyesStopTrackFood, {this, &FeedHint::OnFoodGone});
    subscriptions.Add(Events::PlayerEatFood, {this, &FeedHint::OnFoodEaten});
    subscriptions.Add(Events::GameLosed, {this, &FeedHint::Leave});
    subscriptions.Add(Events::GameSucceed, {this, &FeedHint::Leave});
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &FeedHint::Leave});
}

// A screen subscribes before its object first wakes, so the settings are fetched here.
void FeedHint::OnGameStarted() {
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    taughtFood = nullptr;
    tapped = false;
    if (LevelsManager::GetLevel() == TeachingLevel) {
        startFrame = Engine::Time::frameCount();
        Show();
    }
}

void FeedHint::OnPointerDown() {
    if (Engine::Time::frameCount() != startFrame) {
        Leave();
    }
}

// Junk is never taught: the hand waits for the next healthy item.
void FeedHint::OnStartTrack(Food* food) {
    if (!taughtFood && food->isHealhty) {
        taughtFood = food;
        tapped = false;
    }
}

// An item that rode past untouched leaves the hand to the next one.
void FeedHint::OnFoodGone(Food* food) {
    if (food == taughtFood) {
        taughtFood = nullptr;
    }
}

void FeedHint::OnFoodEaten(Food* /*food*/) {
    Leave();
}

void FeedHint::Leave() {
    taughtFood = nullptr;
    Hide();
}

void FeedHint::Update() {
    if (taughtFood && !tapped && taughtFood->GetPathPercent() >= TapPercent()) {
        tapped = true;
        hand->Tap();
    }
}

// The press lands hand->TimeToPress() after the tap starts and the stroke ends
// pusherAnimationTime after that, by when the item should reach the window's middle.
double FeedHint::TapPercent() const {
    const Engine::Spline* path = Conveyor::GetConveyor()->spline;
    const auto& triggers = path->triggers();
    const double middle = (triggers[Conveyor::PushWindowOpenTrigger].percent +
                           triggers[Conveyor::PushWindowCloseTrigger].percent) *
                          0.5;
    const double lead = hand->TimeToPress() + settings->pusherAnimationTime;
    return middle - lead * settings->GetFoodSpeed() / path->length();
}

}  // namespace Gulpo::UI
