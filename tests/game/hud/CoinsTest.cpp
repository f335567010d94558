/*
 * Checks the coins screen by firing the game's events and reading the components wired in the
 * constructor: the balance text, the plate behind it, the pulsing holder and the icons that fly
 * in. The canvas manager leaves the screen hidden, so each test first calls AfterGenerationReset
 * to bring it up. The balance enters through Prefs or CoinsManager. Text, plate and resting
 * position are checked straight after the call that changes them, while the pulse, the step down
 * in play and the flight need the world stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "framework/core/Extensions.h"
#include "game/rules/Coin.h"
#include "game/rules/CoinsManager.h"
#include "game/ui/Coins.h"
#include "tests/game/hud/HudFixture.h"

using namespace Engine;
using Gulpo::UI::Coins;
using Tessel::Events;
using Tessel::Core::PoolsManager;
using Tessel::UI::CoinImage;

namespace {

// The coins screen as a designer lays it out: a pulsing holder with the plate, the balance and
// the coin icon, in the top-right corner.
struct CoinsTest : testing::Test, HudTest::HudFixture {
    CoinsTest() {
        {
            // The inner block closes the scope before the constructor steps the world, so the
            // whole tree and the fields wired below are complete when the first frame runs.
            World::BuildScope scope;
            GameObject* screen = Child("coins");
            GameObject* holderObject = Child("holder", screen);
            holderObject->transform()->SetPosition({900, 1800, 0});
            GameObject* plate = Child("plate", holderObject);
            plate->AddComponent<Image>();
            // The width of 10 is only a start value that the reset has to overwrite; the height of
            // 90 has to survive it.
            plate->GetComponent<RectTransform>()->SetSizeDelta({10, 90});
            GameObject* label = Child("balance", holderObject);
            Text* text = label->AddComponent<Text>();
            text->SetFontSize(60);
            text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
            GameObject* icon = Child("icon", holderObject);
            icon->transform()->SetLocalPosition({-80, 0, 0});

            coins = screen->AddComponent<Coins>();
            coins->holder = holderObject->AddComponent<Tessel::Core::Base>();
            coins->text = text;
            coins->holderImage = plate->GetComponent<Image>();
            coins->coinImage = icon->AddComponent<Image>();
            // Added to the preferred width of the text to get the plate's width. The offset below
            // is how far the holder moves down once a level starts.
            coins->extendSize = 40;
            coins->playOffsetY = 100;
            Finish();
        }
        world.Step(HudTest::kFrame);
    }

    Vector2 PlateSize() { return coins->holderImage->rectTransform()->sizeDelta(); }

    Coins* coins = nullptr;
};

}  // namespace

// No frame runs between the reset and the checks, so text and plate have to be updated within the
// event call.
TEST_F(CoinsTest, the_reset_shows_the_abbreviated_balance_on_a_plate_sized_to_it) {
    ASSERT_FALSE(coins->gameObject()->activeSelf());
    struct Case {
        int balance;
        const char* shown;
    };
    // The balances go from a long text to a short one and back, so the plate has to shrink as well
    // as grow.
    for (Case c : {Case{1500, "1.5K"}, Case{7, "7"}, Case{2500000, "2.5M"}}) {
        Prefs::SetInt("coins", c.balance);
        Events::AfterGenerationReset.Call();
        EXPECT_TRUE(coins->gameObject()->activeSelf());
        EXPECT_EQ(coins->text->text(), c.shown);
        EXPECT_EQ(coins->text->text(), GetAbbreviation(c.balance));
        EXPECT_FLOAT_EQ(PlateSize().x, coins->text->preferredWidth() + 40) << c.shown;
        EXPECT_FLOAT_EQ(PlateSize().y, 90) << "the height is kept";
    }
    // Width for "2.5M". Adding 123456 to 2500000 gives 2623456, shown as "2.62M", one character
    // longer. The test fires no event here, so the increase itself has to lead to the refresh.
    const float narrow = PlateSize().x;
    Gulpo::CoinsManager::IncreaseCoins(123456);
    EXPECT_EQ(coins->text->text(), "2.62M");
    EXPECT_GT(PlateSize().x, narrow);
}

TEST_F(CoinsTest, the_screen_stays_up_in_play_a_step_lower_and_the_reset_brings_it_back) {
    Events::AfterGenerationReset.Call();
    RunFor(0.2f);
    EXPECT_TRUE(coins->gameObject()->activeSelf());
    const float restY = coins->holder->GetAnchoredPositionY();
    Events::GameStarted.Call();
    RunFor(0.5f);
    EXPECT_TRUE(coins->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(coins->holder->GetAnchoredPositionY(), restY - 100.0f);
    Events::AfterGenerationReset.Call();
    // Checked without a step in between: the reset has to place the holder at once, not animate it
    // back.
    EXPECT_FLOAT_EQ(coins->holder->GetAnchoredPositionY(), restY);
}

TEST_F(CoinsTest, balance_changes_within_a_pulse_give_one_pulse) {
    Events::AfterGenerationReset.Call();
    Tessel::Core::Base* holder = coins->holder;
    float peak = 0.0f;
    // Short frames, so that the top of the pulse is sampled.
    auto frames = [&](int count) {
        // Samples the scale after each step. The peak is captured by reference and so is kept over
        // all calls of the lambda.
        for (int i = 0; i < count; ++i) {
            world.Step(0.025f);
            peak = std::max(peak, holder->GetScaleX());
        }
    };
    Events::CoinsCountChanged.Call();
    frames(4);
    Events::CoinsCountChanged.Call();  // 0.1 s into the pulse
    EXPECT_GT(holder->GetScaleX(), 1.0f);
    frames(7);  // 0.275 s after the first change: a restarted pulse would still run
    EXPECT_FALSE(holder->IsAnySequenceRunning());
    EXPECT_FLOAT_EQ(holder->GetScaleX(), 1.0f);
    // A second pulse started from the enlarged scale would end above 1.21 and fail here.
    EXPECT_NEAR(peak, 1.2f, 0.01f) << "one pulse to 1.2, none stacked on top";

    Events::CoinsCountChanged.Call();
    frames(1);
    EXPECT_GT(holder->GetScaleX(), 1.0f) << "a change after the pulse pulses again";
}

// The reset comes 0.1 s into the pulse and the scale is read with no further frame, so the pulse
// has to be cut off, not left to run out.
TEST_F(CoinsTest, the_reset_puts_a_pulsing_holder_back_to_its_size) {
    Events::AfterGenerationReset.Call();
    Events::CoinsCountChanged.Call();
    RunFor(0.1f);
    Events::AfterGenerationReset.Call();
    EXPECT_FLOAT_EQ(coins->holder->GetScaleX(), 1.0f);
}

TEST_F(CoinsTest, a_picked_up_coin_flies_from_its_screen_spot_into_the_display) {
    Events::AfterGenerationReset.Call();
    GameObject* coinObject = GameObject::Create("coin");
    coinObject->transform()->SetPosition({0, 0, 10});  // the centre of the camera's view
    auto* coin = coinObject->AddComponent<Gulpo::Coin>();
    // Taken before the pick-up, as the fixed point the flight is measured against.
    const Vector3 landing = coins->coinImage->transform()->position();
    auto* canvasRect = canvas->GetComponent<RectTransform>();
    // Half the canvas size times its scale gives the middle of the canvas in world units, where a
    // coin on the camera's axis has to appear.
    const Vector3 centre{0.5f * canvasRect->sizeDelta().x * canvasRect->localScale().x,
                         0.5f * canvasRect->sizeDelta().y * canvasRect->localScale().y, 0};

    Events::CoinPickUp.Call(coin);
    std::vector<CoinImage*> flying = PoolsManager::GetActiveElements<CoinImage>();
    ASSERT_EQ(flying.size(), 1u);
    CoinImage* icon = flying[0];
    EXPECT_EQ(icon->transform()->parent(), coins->transform());
    EXPECT_FLOAT_EQ(icon->GetScaleX(), 1.0f);
    EXPECT_NEAR(Vector3::Distance(icon->GetPosition(), centre), 0.0f, 0.5f);

    RunFor(0.2f);
    const float halfway = Vector3::Distance(icon->GetPosition(), landing);
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, Vector3::Distance(centre, landing));
    // Brings the flight to 0.45 s in all, by which time the icon has landed and been returned. The
    // pool keeps the object, so its last position can still be read below.
    RunFor(0.25f);
    EXPECT_TRUE(PoolsManager::GetActiveElements<CoinImage>().empty()) << "back in its pool";
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_NEAR(Vector3::Distance(icon->GetPosition(), landing), 0.0f, 1e-3f);
}
