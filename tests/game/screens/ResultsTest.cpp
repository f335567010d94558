/*
 * Drives the success and lose screens with the game's own events and checks what they show, how
 * they animate in and when their buttons respond. The fixture builds both screens and three
 * managers in one world. PlayLevel feeds the managers a level, FinishWeight then shows the success
 * screen, GameLosed shows the lose screen, and Run moves time on in whole frames.
 * AfterGenerationPreReset hides the screen that is up, which the tests looping over cases need
 * before the next show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/Subscriptions.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/LevelsManager.h"
#include "game/ui/Lose.h"
#include "game/ui/Success.h"
#include "game/ui/TextWithImage.h"
#include "tests/game/screens/ScreensFixture.h"

using namespace Engine;
using namespace ScreensTest;
using Gulpo::CoinsManager;
using Gulpo::FoodManager;
using Gulpo::UI::Lose;
using Gulpo::UI::Success;
using Gulpo::UI::TextWithImage;
using Tessel::Events;

namespace {

// Eight whole frames of 1/16 s, so kShowTime + kFrame lands one frame after the show has ended.
constexpr float kShowTime = 0.5f;
// From the success screen's show to its count-up.
constexpr float kCountUpStart = kShowTime + Success::InfoDelay + Success::InfoPopTime;

// Both result screens, wired as the scene wires them, over the food and coin managers that
// fill the success screen's figures. Level 0 has 8 healthy and 4 junk items, level 1 twelve
// healthy ones.
struct ResultsTest : ScreensFixture {
    // The settings member is initialised before this body runs, so the levels are loaded by the
    // time the managers are created.
    ResultsTest() {
        {
            // The inner block closes the build scope before the first frame is stepped, with both
            // screens fully wired by then.
            World::BuildScope scope;
            GameObject* managers = GameObject::Create("managers");
            managers->AddComponent<Gulpo::LevelsManager>();
            managers->AddComponent<FoodManager>();
            managers->AddComponent<CoinsManager>();
            BuildSuccess();
            lose = BuildLose();
            lose->showTime = kShowTime;
            lose->hideTime = 0.25f;
            AddManager();
        }
        Steps(1);
    }
    // This body runs before the settings member and the base's world are destroyed, so the objects
    // go while the settings and the fixture their button handler captures still exist.
    ~ResultsTest() override { world.Clear(); }

    void BuildSuccess() {
        GameObject* screen = Ui("Success", canvas, {1080, 1920});
        success = screen->AddComponent<Success>();
        success->showTime = kShowTime;
        success->hideTime = 0.25f;
        success->background = Backdrop(screen);
        GameObject* banner = Ui("SuccessHolder", screen, {800, 200});
        success->successHolder = banner->AddComponent<Plain>();
        success->successText = TextOn("SuccessText", banner);
        GameObject* info = Ui("InfoHolder", screen, {800, 600});
        success->infoHolder = info->AddComponent<Plain>();
        success->infoText = UiWith<Text>("InfoText", info);
        success->multiplierText = TextOn("MultiplierText", info);
        GameObject* coins = Ui("CoinsCount", info);
        auto* pair = coins->AddComponent<TextWithImage>();
        pair->leftComponent = TextOn("CoinsText", coins);
        GameObject* coinImage = Ui("CoinImage", coins, {60, 60});
        coinImage->AddComponent<Image>();
        pair->rightComponent = coinImage->AddComponent<Plain>();
        pair->distanceBetween = 10.0f;
        success->coinsCountText = pair;
        success->distanceBetweenMultiplierAndCoins = 20.0f;
        success->totalText = UiWith<Text>("TotalText", info);
        success->balanceText = UiWith<Text>("BalanceText", info);
        success->nextButton = ButtonOn(screen);
        success->nextButton->onClick.AddListener([this] { success->OnNextClick(); });
    }

    // Plays level `levelIndex` up to the weigher: eats `eaten` ('h' healthy, 'j' junk), then
    // multiplies the level's coins.
    void PlayLevel(int levelIndex, const std::string& eaten, int multiplier) {
        // The index is stored before the events are raised, since none of them carries it.
        Prefs::SetInt("level", levelIndex);
        Events::AfterGenerationReset.Call();
        Events::GameStarted.Call();
        for (char kind : eaten) {
            Events::PlayerEatFood.Call(MakeFood(kind == 'h'));
        }
        // Comes after the eating because it scales what was collected: 12 coins and a multiplier
        // of 3 make 36.
        Events::MultiplyCoinsCountOnLevel.Call(multiplier);
    }
    // Builds a food that only carries the healthy flag to the PlayerEatFood listeners. It stays
    // inactive, so it takes no part in the frames stepped later.
    Gulpo::Food* MakeFood(bool healthy) {
        GameObject* object = GameObject::Create("food");
        object->SetActive(false);
        auto* food = object->AddComponent<Gulpo::Food000>();
        food->isHealhty = healthy;
        return food;
    }

    static float X(Tessel::Core::Base* b) { return b->GetAnchoredPositionX(); }
    static float Alpha(Tessel::Core::Base* b) { return b->GetFade(); }
    // Reads the scale of the button's target, the image that pops up, which ButtonOn puts on the
    // button's own object.
    static float ButtonScale(Tessel::UI::ButtonColor* button) {
        return button->target->transform()->localScale().x;
    }

    // The lengths here set the denominators of the tallies: 8 and 4 for level 0, 12 and 0 for
    // level 1.
    SettingsFolder settings{{"hhhhhhhhjjjj", "hhhhhhhhhhhh"}};
    Success* success = nullptr;
    Lose* lose = nullptr;
};

}  // namespace

// Eating 7 healthy and 1 junk is expected to leave 6 coins, yet "jh" leaves 1 and not 0, as the
// junk comes when there is no coin to lose. The captions do not follow the healthy count: 7 of 8
// at X2 is still hungry, 5 of 8 at X5 is a good meal.
TEST_F(ResultsTest, success_shows_the_tallies_the_coins_before_the_weigher_and_the_multiplier) {
    struct Case {
        int level;
        const char* eaten;
        int multiplier;
        const char* tallies;
        const char* coins;
        const char* multiplierText;
        const char* caption;
    };
    for (Case c : {
             Case{0, "hhhhhhhj", 2, "Healthy: 7/8\nJunk: 1/4", "6", "X2", "STILL HUNGRY!"},
             Case{1, "hhhhhhhhhhhh", 9, "Healthy: 12/12\nJunk: 0/0", "12", "X9", "WELL FED!"},
             Case{0, "jh", 1, "Healthy: 1/8\nJunk: 1/4", "1", "X1", "STILL HUNGRY!"},
             Case{0, "hhhhh", 5, "Healthy: 5/8\nJunk: 0/4", "5", "X5", "GOOD MEAL!"},
         }) {
        SCOPED_TRACE(c.tallies);
        PlayLevel(c.level, c.eaten, c.multiplier);
        Events::FinishWeight.Call();
        Run(kShowTime + kFrame);
        EXPECT_EQ(success->infoText->text(), c.tallies);
        EXPECT_EQ(success->multiplierText->GetTextComponent()->text(), c.multiplierText);
        EXPECT_EQ(success->successText->GetTextComponent()->text(), c.caption);
        // The pair holds its sides as plain components; the cast holds because BuildSuccess put a
        // BaseText on the left.
        auto* coinsText =
            static_cast<Tessel::UI::BaseText*>(success->coinsCountText->leftComponent);
        EXPECT_EQ(coinsText->GetTextComponent()->text(), c.coins);

        // One row centred on 0: coins group, the gap, the multiplier.
        const float c0 = X(success->coinsCountText) - success->coinsCountText->GetWidth() / 2;
        const float c1 = X(success->coinsCountText) + success->coinsCountText->GetWidth() / 2;
        const float m0 =
            X(success->multiplierText) - success->multiplierText->GetPreferredWidth() / 2;
        const float m1 =
            X(success->multiplierText) + success->multiplierText->GetPreferredWidth() / 2;
        // The coin image alone is 60 wide, so the group must also count the width of its digits.
        EXPECT_GT(c1 - c0, 60.0f);
        EXPECT_NEAR(m0 - c1, 20.0f, 1e-3f);
        // Equal distances from 0 mean a centred row. With a group 100 wide and a multiplier 60
        // wide, the row is 180 and runs from -90 to 90.
        EXPECT_NEAR(c0, -m1, 1e-3f);
        Events::AfterGenerationPreReset.Call();
        // Five frames: the 0.25 s hide and one more, so the next case starts from a hidden screen.
        Run(0.3125f);
    }
}

// The count starts from the coins collected, which the counter in play has shown, and adds what
// the multiplier made of them.
TEST_F(ResultsTest, success_counts_up_from_the_coins_collected_to_the_coins_times_the_multiplier) {
    PlayLevel(1, "hhhhhhhhhhhh", 3);
    // Read after the multiplying, so it already holds all 36 coins. The screen has to show it less
    // the 24 not yet counted.
    const int balance = CoinsManager::GetCoinsCount();
    ASSERT_EQ(CoinsManager::GetCoinsCountOnLevel(), 36);
    EXPECT_EQ(Success::GetUncountedCoins(), 24) << "multiplied, not yet counted";
    Events::FinishWeight.Call();
    Run(kShowTime + kFrame);
    EXPECT_EQ(success->totalText->text(), "= 12");
    EXPECT_EQ(success->balanceText->text(), "Balance: " + std::to_string(balance - 24));
    Run(kCountUpStart - kShowTime + Success::CountUpTime * 0.5f);  // the count under way
    // Skips the leading "= " to get the number.
    const int counted = std::stoi(success->totalText->text().substr(2));
    EXPECT_GT(counted, 12);
    EXPECT_LT(counted, 36);
    // The balance climbs in step with the total: balance - 24 at a total of 12, the full balance
    // at 36.
    EXPECT_EQ(success->balanceText->text(), "Balance: " + std::to_string(balance - 36 + counted));
    EXPECT_EQ(Success::GetUncountedCoins(), 36 - counted);
    Run(1.0f);
    EXPECT_EQ(success->totalText->text(), "= 36");
    EXPECT_EQ(success->balanceText->text(), "Balance: " + std::to_string(balance));
    EXPECT_EQ(Success::GetUncountedCoins(), 0);
    EXPECT_FLOAT_EQ(Success::GetCountUpProgress(), 1.0f);
}

// What the sound and the coin counter follow: one start, then one tick for each total shown.
TEST_F(ResultsTest, the_count_up_announces_its_start_and_each_total_it_shows) {
    PlayLevel(1, "hhhhhhhhhhhh", 2);
    std::vector<int> ticks;
    int started = 0;
    // Declared after the locals its handlers capture by reference, so it is destroyed before them.
    Tessel::Subscriptions listen;
    listen.Add(Events::CoinsCountUpStarted, [&] {
        ++started;
        EXPECT_EQ(success->totalText->text(), "= 12") << "announced as it starts";
    });
    listen.Add(Events::CoinsCountUpTicked, [&](int total) { ticks.push_back(total); });
    Events::FinishWeight.Call();
    Run(kCountUpStart - kFrame);
    EXPECT_EQ(started, 0) << "not before the panel is up";
    Run(1.0f);
    EXPECT_EQ(started, 1);
    ASSERT_FALSE(ticks.empty());
    // The starting total of 12 belongs to the start event, so the first tick must already be above
    // it.
    EXPECT_GT(ticks.front(), 12);
    EXPECT_EQ(ticks.back(), 24);
    // Sorted and without equal neighbours, the totals rise strictly.
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()));
    EXPECT_EQ(std::adjacent_find(ticks.begin(), ticks.end()), ticks.end()) << "no total twice";
}

TEST_F(ResultsTest, success_entrance_starts_from_scratch_after_a_hide_cut_it_short) {
    PlayLevel(0, "hh", 1);
    Events::FinishWeight.Call();
    Run(kCountUpStart + Success::CountUpTime * 0.5f);  // the total is still counting
    EXPECT_NEAR(Alpha(success->background), 0.5f, 1e-4f);
    EXPECT_GT(success->infoHolder->GetScaleX(), 0.0f);
    EXPECT_TRUE(success->infoHolder->IsAnySequenceRunning());
    Events::AfterGenerationPreReset.Call();
    Run(0.3125f);
    ASSERT_FALSE(success->gameObject()->activeSelf());

    // The checks that follow run before any frame is stepped, so the starting pose must be set by
    // the show itself and not by a tween's first update.
    Events::FinishWeight.Call();
    EXPECT_FLOAT_EQ(Alpha(success->background), 0.0f);
    EXPECT_FLOAT_EQ(success->successHolder->GetScaleY(), 0.0f);
    // The banner unfolds in height only, so its width scale is 1 from the start.
    EXPECT_FLOAT_EQ(success->successHolder->GetScaleX(), 1.0f);
    EXPECT_EQ(success->infoHolder->GetScale(), Vector3::zero());
    EXPECT_EQ(ButtonScale(success->nextButton), 0.0f);
    Run(kShowTime + kFrame);
    // The caption waits off screen: 200 wide at -1200, it ends at -1100, well past the canvas edge
    // at -540.
    EXPECT_FLOAT_EQ(X(success->successText), -1200.0f);

    Run(2.0f);
    EXPECT_NEAR(Alpha(success->background), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(success->successHolder->GetScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(X(success->successText), 0.0f);
    EXPECT_EQ(success->infoHolder->GetScale(), Vector3::one());
    EXPECT_FLOAT_EQ(ButtonScale(success->nextButton), 1.0f);
}

TEST_F(ResultsTest, lose_entrance_dims_the_view_and_pops_the_caption_up) {
    Events::GameLosed.Call();
    EXPECT_TRUE(lose->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(lose->background), 0.0f);
    EXPECT_EQ(lose->loseText->GetScale(), Vector3::zero());
    // Stops at 0.75 s, one frame before the caption's pop could show at 0.8 s.
    Run(kShowTime + 0.25f);
    EXPECT_EQ(lose->loseText->GetScale(), Vector3::zero());  // waits 0.3 s after the show
    Run(0.5f);
    EXPECT_NEAR(Alpha(lose->background), 0.5f, 1e-4f);
    EXPECT_EQ(lose->loseText->GetScale(), Vector3::one());
}

// Each next button pops up after its screen's entrance; until then a tap on it does nothing.
TEST_F(ResultsTest, next_buttons_ignore_taps_until_popped_up_then_ask_for_a_reset) {
    // The time poppedUp is counted in seconds from the call of the event in shows.
    struct Case {
        const char* screen;
        Tessel::Event<>* shows;
        float poppedUp;
    };
    // The success screen's button takes taps as the count ends.
    for (Case c : {Case{"Success", &Events::FinishWeight, kCountUpStart + Success::CountUpTime},
                   Case{"Lose", &Events::GameLosed, kShowTime + 0.9f}}) {
        SCOPED_TRACE(c.screen);
        // A fresh journal for each case, made before the show, so it also catches a reset asked
        // for too early.
        EventJournal journal;
        c.shows->Call();
        Tap(kScreenCentre);
        // Each Tap takes two frames. For the lose screen, popped up at 1.4 s, the second tap runs
        // from 1.25 to 1.375 s and the last one starts at 1.625 s.
        Run(c.poppedUp - 0.25f);
        Tap(kScreenCentre);  // midway through the pop
        EXPECT_EQ(journal.Count("ResetAvailable") + journal.Count("RequestReset"), 0);
        Run(0.25f);
        Tap(kScreenCentre);
        EXPECT_EQ(journal.Only({"ResetAvailable", "RequestReset"}),
                  (std::vector<std::string>{"ResetAvailable", "RequestReset"}));
        // Both buttons sit at the screen's centre, so the first screen must be hidden before the
        // other is tapped.
        Events::AfterGenerationPreReset.Call();
        Run(0.3125f);
    }
}
