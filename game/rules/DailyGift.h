#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "framework/core/Subscriptions.h"

namespace Gulpo {

// The first level won on a calendar day the gift has not paid for gives coins that grow with the
// streak of consecutive days played: day 1 to day 7, then day 7 again; a missed day starts again
// at 1. The coins are LooksSettings::giftCoins'.
//
// The day is the Calendar's; with no day known there is no gift. A clock set back never pays a
// day again: the gift pays only for a day after the last one it paid for. A clock jumped ahead
// pays one gift and starts the streak again, so the streak moves on by one day at most per gift.
//
// The gift's day and streak and its coins are stored in one transaction, so a gift is stored
// whole or not at all; a store that refuses it keeps it in memory, paid, until it takes writes.
class DailyGift : public Engine::Behaviour {
public:
    static constexpr const char* DayKey = "giftDay";
    static constexpr const char* StreakKey = "giftStreak";

    struct Gift {
        // Streak day, from 1.
        int day = 0;
        int coins = 0;
    };

    // The streak day the first win of `today` reaches after a gift paid on `paidDay` at streak
    // day `streak`; nothing when `today` is not after `paidDay`.
    static std::optional<int> NextStreakDay(std::optional<int> paidDay, int streak, int today);
    // The gift the current level gave; nothing before its win, or when it gave none. Cleared
    // when a level starts, so the success screen can read it.
    static std::optional<Gift> GetGiftOnLevel() { return giftOnLevel; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnGameStarted();
    void OnGameSucceed();

    Tessel::Subscriptions subscriptions;
    static inline std::optional<Gift> giftOnLevel;
};

}  // namespace Gulpo
