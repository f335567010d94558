#include "game/ui/JunkHint.h"

#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/rules/Food.h"

namespace Gulpo::UI {

using Tessel::Events;

bool JunkHint::IsLearnt() {
    return Engine::Prefs::GetInt(LearntKey, 0) == 1;
}

void JunkHint::Subscribe() {
    subscriptions.Add(Events::PlayerEyesStartTrackFood, {this, &JunkHint::OnStartTrack});
    subscriptions.Add(Events::PlayerEatFood, {this, &JunkHint::OnFoodDone});
    subscriptions.Add(Events::FoodPassedLastTrigger, {this, &JunkHint::OnFoodDone});
    subscriptions.Add(Events::FoodPushedWhileVomiting, {this, &JunkHint::OnFoodDone});
    subscriptions.Add(Events::AfterGenerationPreReset,
                      {this, &JunkHint::OnAfterGenerationPreReset});
}

// Stored as soon as it shows: a player who closes the game now has still seen it.
void JunkHint::OnStartTrack(Food* food) {
    if (food->isHealhty || shownFor || IsLearnt()) {
        return;
    }
    shownFor = food;
    Engine::Prefs::SetInt(LearntKey, 1);
    Show();
}

void JunkHint::OnFoodDone(Food* food) {
    if (food == shownFor) {
        shownFor = nullptr;
        Hide();
    }
}

void JunkHint::OnAfterGenerationPreReset() {
    shownFor = nullptr;
    Hide();
}

}  // namespace Gulpo::UI
