#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/Subscriptions.h"
#include "framework/ui/ButtonColor.h"
#include "game/players/ScriptedPlayer.h"
#include "game/rules/CoinsManager.h"
#include "game/ui/Coins.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;
using Tessel::Events;

namespace {

// The shipped first level played without a mistake, so that it ends on the weigher's x10, the
// longest climb of its arrow, frame by frame with the seconds since the level's last item was
// done with. A level that ends on a bite wins in the frame of that bite; the first level ends
// on junk riding past, and the wait for it is the level's own.
struct PaceTest : GameTest {
    PaceTest() {
        listen.Add(Events::GameSucceed, [this] { sinceLevelEnd = 0.0f; });
        listen.Add(Events::CoinsCountUpStarted, [this] { countStarted = true; });
        listen.Add(Events::RequestSplash, [this] { ledOn = true; });
    }
    void Step() override {
        GameRun::Step();
        sinceLevelEnd += kFrame;
        onStep();
    }
    void PlayToTheWeigher() {
        Tap();
        PlayCleanlyUntilWeighed();
    }
    // NEXT would lead on if tapped now: up, taking taps, the count over.
    bool NextIsTappable() const {
        const UI::Success* success = Find<UI::Success>();
        return success->gameObject()->activeSelf() && success->nextButton->IsInteractable() &&
               !success->IsSettling();
    }
    void TapNext() { TapOn(*Find<UI::Success>()->nextButton->target); }
    static int Shown(const Engine::Text* text) {
        const std::string& s = text->text();
        return std::stoi(s.substr(s.find_first_of("0123456789")));
    }

    Tessel::Subscriptions listen;
    std::function<void()> onStep = [] {};
    float sinceLevelEnd = 1e9f;
    bool countStarted = false;
    bool ledOn = false;
};

}  // namespace

TEST_F(PaceTest, next_can_be_tapped_within_three_seconds_of_the_last_bite) {
    PlayToTheWeigher();
    ASSERT_EQ(CoinsManager::GetCoinsMultiplierOnLevel(), 10);
    while (!NextIsTappable() && sinceLevelEnd < 10.0f) {
        Step();
    }
    std::printf("from the last item to a NEXT that leads on: %.2f s\n", sinceLevelEnd);
    EXPECT_LE(sinceLevelEnd, 3.0f);
    TapNext();
    EXPECT_TRUE(ledOn);
}

// The tap lands where NEXT is coming up: it ends the count at its total, and only the next tap
// leads on.
TEST_F(PaceTest, a_tap_during_the_count_up_ends_it_at_its_total_without_leading_on) {
    PlayToTheWeigher();
    while (!countStarted && sinceLevelEnd < 10.0f) {
        Step();
    }
    ASSERT_TRUE(countStarted);
    Step();
    UI::Success* success = Find<UI::Success>();
    const int total = CoinsManager::GetCoinsCountOnLevel();
    ASSERT_LT(Shown(success->totalText), total) << "the count is under way";

    const Engine::Vector3 next = success->nextButton->transform()->position();
    Engine::Input::PointerDown({next.x, next.y});
    Step();
    EXPECT_EQ(Shown(success->totalText), total);
    EXPECT_EQ(Shown(success->balanceText), CoinsManager::GetCoinsCount());
    EXPECT_EQ(Shown(Find<UI::Coins>()->text), CoinsManager::GetCoinsCount());
    EXPECT_FALSE(success->IsSettling());
    Engine::Input::PointerUp({next.x, next.y});
    Step();
    EXPECT_FALSE(ledOn) << "the tap that skipped pressed NEXT as well";

    ASSERT_TRUE(NextIsTappable());
    TapNext();
    EXPECT_TRUE(ledOn);
}

// The counter in play never runs ahead of the results: until they count, it shows the balance
// before the weigher; while they count, what they have counted.
TEST_F(PaceTest, the_coin_counter_shows_no_more_than_the_results_have_counted) {
    const int before = CoinsManager::GetCoinsCount();
    const Engine::Text* counter = Find<UI::Coins>()->text;
    UI::Success* success = Find<UI::Success>();
    int highest = 0;
    int frames = 0;
    onStep = [&] {
        const int collected =
            CoinsManager::GetCoinsCountOnLevel() / CoinsManager::GetCoinsMultiplierOnLevel();
        const int shown = Shown(counter);
        highest = std::max(highest, shown);
        if (!countStarted) {
            EXPECT_LE(shown, before + collected) << "frame " << frames;
        } else if (success->IsSettling()) {
            EXPECT_EQ(shown, Shown(success->balanceText)) << "frame " << frames;
        }
        ++frames;
    };
    PlayToTheWeigher();
    ASSERT_GT(CoinsManager::GetCoinsMultiplierOnLevel(), 1);
    while (!NextIsTappable() && sinceLevelEnd < 10.0f) {
        Step();
    }
    EXPECT_TRUE(countStarted);
    EXPECT_EQ(Shown(counter), CoinsManager::GetCoinsCount());
    EXPECT_EQ(highest, CoinsManager::GetCoinsCount());
}
