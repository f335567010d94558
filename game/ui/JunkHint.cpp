#include "game/ui/JunkHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Events.h"
#include "game/presentation/InfoText.h"
#include "game/rules/Food.h"

namespace Gulpo::UI {

using Tessel::Events;

namespace {

// World units from the item's middle up to the hint's foot: clear of the largest food.
constexpr float kAboveItem = 0.4f;
// Screen pixels the words keep from the screen's sides.
constexpr float kSideMargin = 8.0f;

}  // namespace

bool JunkHint::IsLearnt() {
    // A missing key reads as 0, so a new player counts as not having learnt.
    return Engine::Prefs::GetInt(LearntKey, 0) == 1;
}

bool JunkHint::TakeLevel() {
    if (IsLearnt()) {
        return false;
    }
    const int played = Engine::Prefs::GetInt(LevelsKey, 0);
    if (played >= LevelsShown) {
        Engine::Prefs::SetInt(LearntKey, 1);
        return false;
    }
    Engine::Prefs::SetInt(LevelsKey, played + 1);
    return true;
}

bool JunkHint::IsVisible() const {
    return shownFor && holder->gameObject()->activeInHierarchy();
}

void JunkHint::Subscribe() {
    subscriptions.Add(Events::GameStarted, {this, &JunkHint::OnGameStarted});
    subscriptions.Add(Events::PlayerEyesStartTrackFood, {this, &JunkHint::OnStartTrack});
    subscriptions.Add(Events::PlayerEatFood, {this, &JunkHint::OnFoodDone});
    subscriptions.Add(Events::FoodPassedLastTrigger, {this, &JunkHint::OnFoodPassed});
    subscriptions.Add(Events::FoodPushedWhileVomiting, {this, &JunkHint::OnFoodDone});
    subscriptions.Add(Events::GameLosed, {this, &JunkHint::OnLevelOver});
    subscriptions.Add(Events::AfterGenerationPreReset, {this, &JunkHint::OnLevelOver});
}

void JunkHint::OnGameStarted() {
    shownThisLevel = TakeLevel();
}

// One item at a time: a junk item riding in behind the marked one waits for the next.
void JunkHint::OnStartTrack(Food* food) {
    if (food->isHealhty || shownFor || !shownThisLevel || IsLearnt()) {
        return;
    }
    shownFor = food;
    Show();
    Follow();
}

void JunkHint::OnFoodDone(Food* food) {
    // Other food may be eaten or pass while the hint is up; that must not hide it.
    if (food == shownFor) {
        shownFor = nullptr;
        Hide();
    }
}

// Letting junk ride past is what the hint teaches: once a player does it, it has been learnt.
void JunkHint::OnFoodPassed(Food* food) {
    if (!food->isHealhty) {
        Engine::Prefs::SetInt(LearntKey, 1);
    }
    OnFoodDone(food);
}

void JunkHint::OnLevelOver() {
    shownFor = nullptr;
    Hide();
}

// After the frame's praise has been raised, so a praise that appears this frame already hides
// the hint in the frame it is drawn.
void JunkHint::LateUpdate() {
    if (!shownFor) {
        return;
    }
    if (!shownFor->IsRidingToPusher()) {
        OnFoodDone(shownFor);
        return;
    }
    Follow();
    holder->gameObject()->SetActive(!InfoText::IsAnyShowing());
}

void JunkHint::Follow() {
    Engine::Vector3 above = shownFor->transform()->position();
    above.y += kAboveItem;
    holder->SetPosition(GetRectWorldSpacePositionFromWorldSpacePoint(above));
    KeepWordsOnScreen();
}

void JunkHint::KeepWordsOnScreen() {
    Engine::Vector2 at = words->anchoredPosition();
    at.x = 0.0f;
    words->SetAnchoredPosition(at);
    Engine::Vector3 corners[4];
    words->GetWorldCorners(corners);
    const float right = static_cast<float>(Engine::Screen::width()) - kSideMargin;
    float shift = 0.0f;
    if (corners[0].x < kSideMargin) {
        shift = kSideMargin - corners[0].x;
    } else if (corners[2].x > right) {
        shift = right - corners[2].x;
    }
    at.x = shift / words->lossyScale().x;
    words->SetAnchoredPosition(at);
}

}  // namespace Gulpo::UI
