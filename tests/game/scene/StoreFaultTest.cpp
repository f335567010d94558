// The shipped game on a store that refuses to write, as on a full disk or in a browser that
// denies storage: every level still ends, and one notice says that progress isn't saved.
#include <gtest/gtest.h>

#include "engine/ui/UI.h"
#include "framework/ui/ButtonColor.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/LevelsManager.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/Success.h"
#include "tests/engine/platform/RefusingPrefs.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;

namespace {

constexpr float kResultTime = 2.5f;

struct StoreFaultTest : GameTest {
    StoreFaultTest() : store(Engine::Prefs::UseBackend(std::make_unique<RefusingPrefs>())) {}

    bool NoticeShown() const {
        const UI::SaveNotice* notice = Find<UI::SaveNotice>();
        return notice->notice->activeInHierarchy() &&
               notice->notice->GetComponentInChildren<Engine::Text>()->text() ==
                   "Progress can't be saved right now";
    }

    // Taps the level off and plays it cleanly to the weigher's verdict, then presses NEXT.
    void PlayLevelAndGoOn() {
        Tap();
        ASSERT_NO_FATAL_FAILURE(PlayCleanlyUntilWeighed());
        Run(kResultTime);
        TapOn(*Find<UI::Success>()->nextButton->target);
        RunWhileCovered();
    }

    RefusingPrefs& store;
};

}  // namespace

TEST_F(StoreFaultTest, a_store_that_refuses_every_write_never_stops_a_level_and_says_so_once) {
    Step();
    EXPECT_FALSE(NoticeShown());

    PlayLevelAndGoOn();
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(LevelsManager::GetLevel(), 2) << "the won level, kept in memory";
    const int coins = CoinsManager::GetCoinsCount();
    EXPECT_GT(coins, 0);
    EXPECT_EQ(log.Count(Engine::Log::Level::Error), 1) << "one line, not one per write";
    EXPECT_EQ(log.Count(Engine::Log::Level::Exception), 0);
    EXPECT_EQ(store.stored.Get("level"), std::nullopt);

    // The disk has room again: the next level's end writes everything that waited.
    store.refusing = false;
    PlayLevelAndGoOn();
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(store.stored.Get("level"), 2);
    EXPECT_GT(store.stored.Get("coins").value_or(0), coins);
}

TEST_F(StoreFaultTest, a_store_that_cannot_be_read_for_a_level_keeps_the_players_coins_and_levels) {
    store.refusing = false;
    store.stored.Set("coins", 500);
    store.stored.Set("level", 4);
    store.unreadable = true;
    PlayLevelAndGoOn();
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(store.stored.Get("coins"), 500) << "not the level's coins on a balance of 0";
    EXPECT_EQ(store.stored.Get("level"), 4);

    store.unreadable = false;
    PlayLevelAndGoOn();
    EXPECT_FALSE(NoticeShown());
    EXPECT_GT(store.stored.Get("coins").value_or(0), 500);
    EXPECT_EQ(store.stored.Get("level"), 5);
    EXPECT_EQ(log.Count(Engine::Log::Level::Exception), 0);
}
