/*
 * Pays a coin gift on a level win, at most once per calendar day. The win handler reads the last
 * paid day and the streak from Prefs, lets NextStreakDay decide, stores the result and then
 * announces it. giftOnLevel keeps the gift until the next level starts.
 */
#include "game/rules/DailyGift.h"

#include <algorithm>

#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/rules/Calendar.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/LooksSettings.h"
#include "game/rules/Shop.h"

namespace Gulpo {

using Tessel::Events;

std::optional<int> DailyGift::NextStreakDay(std::optional<int> paidDay, int streak, int today) {
    if (!paidDay) {
        return 1;
    }
    // With paidDay 10, a win on day 10 or day 8 gives nothing, day 11 continues the streak and day
    // 12 restarts it.
    if (today <= *paidDay) {
        return std::nullopt;
    }
    if (today == *paidDay + 1) {
        return std::clamp(streak + 1, 1, LooksSettings::kStreakDays);
    }
    return 1;
}

void DailyGift::Awake() {
    giftOnLevel.reset();
    subscriptions.Add(Events::GameStarted, {this, &DailyGift::OnGameStarted});
    subscriptions.Add(Events::GameSucceed, {this, &DailyGift::OnGameSucceed});
}

void DailyGift::OnDestroy() {
    subscriptions.Clear();
}

void DailyGift::OnGameStarted() {
    giftOnLevel.reset();
}

void DailyGift::OnGameSucceed() {
    const std::optional<int> today = Calendar::GetToday();
    if (!today) {
        return;
    }
    std::optional<int> paidDay;
    if (Engine::Prefs::HasKey(DayKey)) {
        paidDay = Engine::Prefs::GetInt(DayKey);
    }
    const std::optional<int> day =
        NextStreakDay(paidDay, Engine::Prefs::GetInt(StreakKey, 0), *today);
    if (!day) {
        return;
    }
    const Gift gift{*day, Shop::GetSettings().GetGiftCoins(*day)};
    {
        // The block closes the transaction before the event below is raised, so its handlers run
        // outside it.
        Engine::Prefs::Transaction paid;
        Engine::Prefs::SetInt(DayKey, *today);
        Engine::Prefs::SetInt(StreakKey, gift.day);
        CoinsManager::ChangeBalance(gift.coins);
    }
    // Set before the event, so a handler can already read the gift through GetGiftOnLevel.
    giftOnLevel = gift;
    Events::DailyGiftGiven.Call(gift.day, gift.coins);
}

}  // namespace Gulpo
