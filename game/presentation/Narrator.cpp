/*
 * Puts the level's events into English sentences and passes them to the callback given at
 * construction. The handlers fill the templates' fields through Fill, reading level and coins from
 * the managers when the event arrives. The one thing counted between events is the junk eaten,
 * which starts again from zero with the level.
 */
#include "game/presentation/Narrator.h"

#include <utility>

#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Food.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"

namespace Gulpo {

using Tessel::Events;

Narrator::Narrator(Say say) : say(std::move(say)) {
    subscriptions.Add(Events::GameStarted, {this, &Narrator::OnGameStarted});
    subscriptions.Add(Events::PlayerEatFood, {this, &Narrator::OnPlayerEatFood});
    subscriptions.Add(Events::FinishWeight, {this, &Narrator::OnFinishWeight});
    subscriptions.Add(Events::GameLosed, {this, &Narrator::OnGameLosed});
}

std::string Narrator::Fill(std::string_view text, std::string_view name, int value) {
    const std::string field = "{" + std::string(name) + "}";
    std::string filled(text);
    // The search resumes at the number just written; digits cannot contain the braced field, so
    // the loop ends. Fields with other names stay for a later call, which is how OnFinishWeight
    // fills four in turn.
    for (std::size_t at = filled.find(field); at != std::string::npos;
         at = filled.find(field, at)) {
        filled.replace(at, field.size(), std::to_string(value));
    }
    return filled;
}

std::string Narrator::JunkEaten(int left, int junkToLose) {
    // With junkToLose 3, the first bite leaves 2 and names the number, the second leaves 1 and
    // gets the "one more" sentence, and the third leaves 0 and gets the plain one.
    if (junkToLose <= 0 || left <= 0) {
        return std::string(kJunkEaten);
    }
    return left == 1 ? std::string(kJunkEatenOneLeft) : Fill(kJunkEatenSomeLeft, "left", left);
}

void Narrator::OnGameStarted() {
    junkEaten = 0;
    say(Fill(kLevelStarted, "level", LevelsManager::GetLevel()));
}

// Counted here rather than read from the food manager, which may hear of the bite after us.
void Narrator::OnPlayerEatFood(Food* food) {
    if (food->isHealhty) {
        return;
    }
    ++junkEaten;
    const int junkToLose =
        Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>()->junkToLose;
    say(JunkEaten(junkToLose - junkEaten, junkToLose));
}

// The weigher has multiplied the level's coins into the balance by the time it settles.
void Narrator::OnFinishWeight() {
    std::string text = Fill(kLevelWon, "level", LevelsManager::GetLevel());
    text = Fill(text, "multiplier", CoinsManager::GetCoinsMultiplierOnLevel());
    text = Fill(text, "coins", CoinsManager::GetCoinsCountOnLevel());
    say(Fill(text, "balance", CoinsManager::GetCoinsCount()));
}

void Narrator::OnGameLosed() {
    say(Fill(kLevelLost, "level", LevelsManager::GetLevel()));
}

}  // namespace Gulpo
