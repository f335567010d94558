/*
 * Turns game events into analytics reports. Awake subscribes a handler to each event, and every
 * handler builds a parameter list that starts with the shared level fields, appends its own,
 * reports it and then flushes the buffer, in that order so the flush covers the new event. Two
 * pieces of state feed the reports: a start count kept in the preferences, raised only when a
 * level starts, and the play time that Update gathers frame by frame.
 */
#include "game/presentation/AnalyticsManagerKestrel.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/LooksSettings.h"
#include "game/rules/ProgressManager.h"
#include "game/rules/RelaxedMode.h"

namespace Gulpo {

using Tessel::Events;

// A device with no stored count reads as 0, so its first level start is reported as 1.
int AnalyticsManagerKestrel::GetStartLevelCount() {
    return Engine::Prefs::GetInt(StartLevelCountKey, 0);
}

void AnalyticsManagerKestrel::IncreaseStartLevelCount() {
    // A count edited up to the int limit stays there rather than wrapping to a negative one.
    const int count = GetStartLevelCount();
    if (count < std::numeric_limits<int>::max()) {
        Engine::Prefs::SetInt(StartLevelCountKey, count + 1);
    }
}

// Reads the level and the start count at the moment of the call, so a report describes the state
// when its event fires. A finish carries the same "level_count" as the start before it, since only
// a start raises the count.
Engine::AnalyticsParameters AnalyticsManagerKestrel::GetBaseParameters() {
    const int level = LevelsManager::GetLevel();
    // Levels count from 1, so the shift by one keeps the last level of a loop in place: level 20
    // gives number 20 in loop 1, and level 21 gives number 1 in loop 2.
    const int levelNumber = (level - 1) % LevelCount + 1;
    // "level_{0}", written in place: the reports run inside the frame and use no heap.
    char name[24] = "level_";
    constexpr std::size_t prefix = std::char_traits<char>::length("level_");
    // to_chars writes no terminator, so the name's length comes from the end pointer it returns.
    char* end = std::to_chars(name + prefix, name + sizeof name, levelNumber).ptr;
    return {
        {"level_number", levelNumber},
        {"level_name", std::string_view(name, static_cast<std::size_t>(end - name))},
        {"level_count", GetStartLevelCount()},
        {"level_diff", "normal"},
        {"level_loop", (level - 1) / LevelCount + 1},
        {"level_random", 0},
        {"level_type", "normal"},
        // Which of the two ways of playing the level is in: the relaxed mode's slower belt, or
        // the normal one.
        {"mode", RelaxedMode::GetModeName()},
    };
}

// The handlers are bound to this object, so OnDestroy must drop them before it goes away.
void AnalyticsManagerKestrel::Awake() {
    subscriptions.Add(Events::GameStarted, {this, &AnalyticsManagerKestrel::OnGameStarted});
    subscriptions.Add(Events::GameLosed, {this, &AnalyticsManagerKestrel::OnGameLose});
    subscriptions.Add(Events::GameSucceed, {this, &AnalyticsManagerKestrel::OnGameSuccess});
    subscriptions.Add(Events::ItemBought, {this, &AnalyticsManagerKestrel::OnItemBought});
    subscriptions.Add(Events::ItemEquipped, {this, &AnalyticsManagerKestrel::OnItemEquipped});
    subscriptions.Add(Events::DailyGiftGiven, {this, &AnalyticsManagerKestrel::OnDailyGiftGiven});
}

void AnalyticsManagerKestrel::OnDestroy() {
    subscriptions.Clear();
}

void AnalyticsManagerKestrel::Update() {
    // Time before the start and after a win or a loss is left out.
    if (GameManager::IsGameStarted() && !GameManager::IsGameSucceed() &&
        !GameManager::IsGameLosed()) {
        elapsedTime += Engine::Time::deltaTime();
    }
}

void AnalyticsManagerKestrel::OnGameStarted() {
    // Counted first, so the report's "level_count" includes this start.
    IncreaseStartLevelCount();
    Engine::Analytics::ReportEvent("level_start", GetBaseParameters());
    Engine::Analytics::SendBufferedEvents();
}

void AnalyticsManagerKestrel::OnGameLose() {
    // The fraction becomes a whole percentage, cut rather than rounded: 0.459 is reported as 45.
    ReportLevelFinish("lose", static_cast<int>(ProgressManager::GetProgress() * 100.0f));
}

void AnalyticsManagerKestrel::OnGameSuccess() {
    ReportLevelFinish("win", 100);
}

void AnalyticsManagerKestrel::ReportLevelFinish(const char* result, int progress) {
    Engine::AnalyticsParameters parameters = GetBaseParameters();
    parameters.push_back({"result", result});
    // Whole seconds, with the fraction dropped.
    parameters.push_back({"time", static_cast<int>(elapsedTime)});
    parameters.push_back({"progress", progress});
    parameters.push_back({"continue", 0});
    Engine::Analytics::ReportEvent("level_finish", parameters);
    Engine::Analytics::SendBufferedEvents();
}

// The level the player is at when they shop, then what they picked.
Engine::AnalyticsParameters AnalyticsManagerKestrel::GetItemParameters(const ShopItem& item) {
    Engine::AnalyticsParameters parameters = GetBaseParameters();
    // Any shelf other than Looks is reported as a theme, so a new shelf needs its own case here.
    parameters.push_back({"item_kind", item.shelf == ShopShelf::Looks ? "look" : "theme"});
    parameters.push_back({"item_id", item.id});
    parameters.push_back({"item_name", item.name});
    return parameters;
}

// The item is dereferenced unchecked, here and in OnItemEquipped, so the events must pass a real
// one.
void AnalyticsManagerKestrel::OnItemBought(const ShopItem* item) {
    Engine::AnalyticsParameters parameters = GetItemParameters(*item);
    parameters.push_back({"price", item->price});
    parameters.push_back({"balance", CoinsManager::GetCoinsCount()});
    Engine::Analytics::ReportEvent("shop_purchase", parameters);
    Engine::Analytics::SendBufferedEvents();
}

void AnalyticsManagerKestrel::OnItemEquipped(const ShopItem* item) {
    Engine::Analytics::ReportEvent("shop_equip", GetItemParameters(*item));
    Engine::Analytics::SendBufferedEvents();
}

void AnalyticsManagerKestrel::OnDailyGiftGiven(int day, int coins) {
    Engine::AnalyticsParameters parameters = GetBaseParameters();
    parameters.push_back({"streak_day", day});
    parameters.push_back({"coins", coins});
    // The balance is read as the handler runs, not carried by the event.
    parameters.push_back({"balance", CoinsManager::GetCoinsCount()});
    Engine::Analytics::ReportEvent("daily_gift", parameters);
    Engine::Analytics::SendBufferedEvents();
}

}  // namespace Gulpo
