/*
 * Tests the daily gift: which days pay, how the streak moves, and what reaches the stored
 * preferences. The fixture replaces the calendar's day source with its own `today` value, so a
 * test sets the day, raises a level start and a success, and reads the gift of that level. The
 * streak rule is also tested alone as a pure function of paid day, streak and today. The end
 * checks how dates turn into the day numbers used throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/Subscriptions.h"
#include "game/rules/Calendar.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/DailyGift.h"
#include "tests/engine/platform/RefusingPrefs.h"
#include "tests/game/rules/ShopFixture.h"

using namespace Gulpo;
using Engine::Prefs;
using Tessel::Events;

namespace {

constexpr int kFirstDay = 20000;

// A scene of one gift, on a calendar the test turns.
struct DailyGiftTest : RulesTests::LooksFixture {
    void SetUp() override {
        LooksFixture::SetUp();
        // The source reads `today` at each call, so assigning the member is enough to turn the
        // calendar.
        Calendar::UseDaySource([this] { return today; });
        Engine::GameObject::Create("gift")->AddComponent<DailyGift>();
        subscriptions.Add(Events::DailyGiftGiven, [this](int day, int coins) {
            gifts.push_back({day, coins});
        });
    }
    void TearDown() override {
        // The source holds a pointer to this fixture, so it is taken out before the fixture goes
        // away.
        Calendar::UseDaySource({});
        LooksFixture::TearDown();
    }
    // A level won on `day`: the gift it gave, if any.
    std::optional<DailyGift::Gift> WinOn(std::optional<int> day) {
        // The day is set before the events, since the gift is decided while they run. A win that
        // pays nothing returns empty, not the gift of an earlier level.
        today = day;
        Events::GameStarted.Call();
        Events::GameSucceed.Call();
        return DailyGift::GetGiftOnLevel();
    }

    Engine::World world;
    std::optional<int> today;
    std::vector<std::pair<int, int>> gifts;
    Tessel::Subscriptions subscriptions;
};

}  // namespace

TEST(DailyGiftRule, the_streak_grows_by_one_a_day_and_only_for_a_day_not_paid) {
    struct Case {
        const char* what;
        std::optional<int> paidDay;
        int streak;
        int today;
        std::optional<int> next;
    };
    // The gap between today and the paid day decides. One day adds 1 to the streak, up to 7; a
    // longer gap starts again at 1; zero or a negative gap gives nothing, so turning the clock
    // back never pays.
    const Case cases[] = {
        {"the first day", std::nullopt, 0, kFirstDay, 1},
        {"the same day again", kFirstDay, 1, kFirstDay, std::nullopt},
        {"the next day", kFirstDay, 1, kFirstDay + 1, 2},
        {"the day after day 7", kFirstDay, 7, kFirstDay + 1, 7},
        {"a missed day", kFirstDay, 4, kFirstDay + 2, 1},
        {"the clock set back a day", kFirstDay, 4, kFirstDay - 1, std::nullopt},
        {"the clock set back a year", kFirstDay, 4, kFirstDay - 365, std::nullopt},
        {"the clock jumped ahead a year", kFirstDay, 4, kFirstDay + 365, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyGift::NextStreakDay(c.paidDay, c.streak, c.today), c.next) << c.what;
    }
}

TEST_F(DailyGiftTest, the_first_win_of_each_new_day_pays_its_streak_day_once) {
    Prefs::SetInt("coins", 5);
    ASSERT_TRUE(WinOn(kFirstDay));
    EXPECT_EQ(DailyGift::GetGiftOnLevel()->day, 1);
    EXPECT_EQ(DailyGift::GetGiftOnLevel()->coins, 10);
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 15);
    EXPECT_EQ(CoinsManager::GetCoinsCountOnLevel(), 0) << "the gift is not the level's coins";

    EXPECT_FALSE(WinOn(kFirstDay)) << "the same day again";
    ASSERT_TRUE(WinOn(kFirstDay + 1));
    EXPECT_EQ(DailyGift::GetGiftOnLevel()->day, 2);
    EXPECT_FALSE(WinOn(kFirstDay)) << "the clock set back";
    EXPECT_FALSE(WinOn(kFirstDay + 1));
    // The last paid day is kFirstDay + 1, so the gap is 29 days and the streak falls back to 1.
    ASSERT_TRUE(WinOn(kFirstDay + 30)) << "the clock far ahead pays once";
    EXPECT_EQ(DailyGift::GetGiftOnLevel()->day, 1) << "and does not move the streak on";
    // The paid day is now kFirstDay + 30, and day 2 lies before it, though day 2 itself was never
    // paid.
    EXPECT_FALSE(WinOn(kFirstDay + 2)) << "nor does setting it back again pay";

    EXPECT_EQ(gifts, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {1, 10}}));
    // The starting 5 plus the gifts 10, 20 and 10.
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 45);
    EXPECT_EQ(Prefs::GetInt(DailyGift::DayKey), kFirstDay + 30);
    EXPECT_EQ(Prefs::GetInt(DailyGift::StreakKey), 1);
}

TEST_F(DailyGiftTest, a_week_of_days_reaches_day_seven_and_stays_there) {
    std::vector<int> coins;
    for (int day = 0; day < 9; ++day) {
        // Each of the nine days must pay: value() throws on a missing gift and so fails the test.
        // Coins are ten times the streak day, and days 8 and 9 repeat the 70 of day 7.
        coins.push_back(WinOn(kFirstDay + day).value().coins);
    }
    EXPECT_EQ(coins, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 70, 70}));
}

TEST_F(DailyGiftTest, no_day_known_gives_no_gift) {
    EXPECT_FALSE(WinOn(std::nullopt));
    // Without a day nothing is written, so a later known day still counts as the first.
    EXPECT_FALSE(Prefs::HasKey(DailyGift::DayKey));
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 0);
}

TEST_F(DailyGiftTest, a_refused_gift_is_paid_in_memory_once_and_stored_whole_later) {
    // Takes the place of the fixture's store and turns writes down until `refusing` is cleared,
    // while reads through Prefs still see the new values.
    auto& store = Prefs::UseBackend(std::make_unique<RefusingPrefs>());
    ASSERT_TRUE(WinOn(kFirstDay));
    EXPECT_FALSE(WinOn(kFirstDay)) << "the day is paid, though not stored yet";
    EXPECT_EQ(CoinsManager::GetCoinsCount(), 10);
    EXPECT_EQ(store.stored.Get("coins"), std::nullopt);

    store.refusing = false;
    // One retry has to bring over all three keys. Coins stored without the day would let the same
    // day pay again after a restart.
    EXPECT_TRUE(Prefs::Retry());
    EXPECT_EQ(store.stored.Get("coins"), 10);
    EXPECT_EQ(store.stored.Get(DailyGift::DayKey), kFirstDay);
    EXPECT_EQ(store.stored.Get(DailyGift::StreakKey), 1);
}

TEST(CalendarTest, dates_are_read_only_when_they_exist) {
    EXPECT_EQ(Calendar::ParseDate("1970-01-01"), 0);
    // Dates count in days from 1970-01-01: 19723 days to the start of 2024, then 31 for January
    // and 28 more to reach 29 February.
    EXPECT_EQ(Calendar::ParseDate("2024-02-29"), 19782);
    // Covers days and months that do not exist as well as wrong shapes: missing zero padding, a
    // short year, other separators, nothing at all and a trailing character.
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-04-31", "2027-00-10", "2027-1-05",
                            "27-01-05", "2027/01/05", "", "2027-01-05x"}) {
        EXPECT_EQ(Calendar::ParseDate(bad), std::nullopt) << bad;
    }
    EXPECT_EQ(Calendar::FormatDate(19782), "2024-02-29");
}
