/*
 * Checks how the in-game screen answers meals with floating phrases, and how those phrases animate
 * when motion is reduced. The fixture puts the screen on a test canvas; the tests raise game
 * events, step the world in 0.05 s frames and read back the texts active in the pool. Whether a
 * meal gets a phrase depends on the waits between events, measured against the screen's time-out.
 * The meal tests raise GameStarted first, because the screen starts hidden.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ReducedMotion.h"
#include "game/presentation/InfoText.h"
#include "game/ui/Game.h"
#include "tests/game/flow/CharacterRig.h"
#include "tests/game/hud/HudFixture.h"

using namespace Engine;
using Gulpo::InfoText;
using Gulpo::UI::Game;
using Tessel::Events;
using Tessel::Core::PoolsManager;

namespace {

using Phrases = std::vector<std::string>;

// Both lists must match the phrases in the tier test's cases exactly, or its last comparison
// fails. Their order is free, since they are only searched or sorted.
const Phrases kHealthy{"Yummy!", "Awesome!", "Unbelievable!", "Delicious!"};
const Phrases kJunk{"No-no!", "Awful!", "Bad!"};

// The praise screen with a time-out of one second and its spot for the texts, and a pool of
// floating texts like the game's.
struct GameTest : testing::Test, HudTest::HudFixture {
    // The base fixture has already reset the templates and built its pools when this body runs, so
    // the text template is registered here and the pools are built a second time to include it.
    GameTest() {
        Templates::Register("InfoText", [] {
            GameObject* o = GameObject::CreateWith<RectTransform>("info");
            o->AddComponent<Text>();
            o->AddComponent<InfoText>();
            return o;
        });
        BuildPools();
        {
            World::BuildScope scope;
            GameObject* screen = Child("game");
            GameObject* spot = Child("perfect", screen);
            spot->transform()->SetPosition({540, 1200, 0});
            game = screen->AddComponent<Game>();
            // The waits in the tests are sized against this value: 0.5 s falls inside the
            // time-out, 1.1 s just past it.
            game->excelentTextTimeOut = 1.0f;
            game->perfectPosition = spot->transform();
            Finish();
        }
        world.Step(HudTest::kFrame);
    }

    void Eat(bool healthy) { Events::PlayerEatFood.Call(rig.MakeFood(healthy)); }
    std::vector<InfoText*> Texts() { return PoolsManager::GetActiveElements<InfoText>(); }
    static std::string Shown(InfoText* info) { return info->GetComponent<Text>()->text(); }
    bool Up() { return game->gameObject()->activeSelf(); }
    // Phrases of `count` meals, each after the time-out of the one before.
    Phrases Praise(bool healthy, int count) {
        Phrases shown;
        for (int i = 0; i < count; ++i) {
            Eat(healthy);
            // Needs a text on screen, as back() on an empty list is undefined. So the time-out
            // must be over on entry, and the wait below ensures that for the next meal and the
            // next call.
            shown.push_back(Shown(Texts().back()));
            RunFor(1.1f);
        }
        return shown;
    }

    // Built after the base fixture's world and canvas but before the constructor body, and
    // destroyed before the base clears that world.
    FlowTest::CharacterRig rig;
    Game* game = nullptr;
};

}  // namespace

TEST_F(GameTest, meals_within_the_time_out_give_one_praise_and_the_next_comes_after_it) {
    Events::GameStarted.Call();
    Eat(true);
    ASSERT_EQ(Texts().size(), 1u);
    InfoText* first = Texts()[0];
    // Copied now because the pooled text may later be handed out again with another phrase.
    const std::string firstPhrase = Shown(first);
    EXPECT_NE(std::find(kHealthy.begin(), kHealthy.end(), firstPhrase), kHealthy.end());
    EXPECT_EQ(first->transform()->parent(), game->transform());
    EXPECT_NEAR(Vector3::Distance(first->GetPosition(), {540, 1200, 0}), 0.0f, 1e-3f);

    RunFor(0.5f);
    Eat(true);
    Eat(false);
    EXPECT_EQ(Texts().size(), 1u) << "inside the time-out";
    EXPECT_GT(first->GetPositionY(), 1200.0f) << "the first one rises";

    RunFor(0.6f);
    EXPECT_TRUE(Texts().empty()) << "the first went back to its pool";
    Eat(true);
    ASSERT_EQ(Texts().size(), 1u);
    // The run is short enough here to stay in the mildest tier, which holds two phrases, so the
    // new one has to be the other of the two.
    EXPECT_NE(Shown(Texts()[0]), firstPhrase) << "the bag does not repeat itself";
}

// Which words answer a meal: the mildest for a routine bite, the strongest only for a long run of
// good bites; scolding grows with the junk the level has eaten. Every phrase of the two bags
// speaks somewhere.
TEST_F(GameTest, the_tier_table_gives_mild_praise_to_routine_bites_and_the_strongest_to_long_runs) {
    struct Case {
        // Read twice: as the run of good bites for the healthy tiers and as the junk eaten for the
        // junk tiers. The cases sit on the borders, such as 3 and 4 or 7 and 8.
        int count;
        Phrases healthy;
        Phrases junk;
    };
    Phrases used;
    for (const Case& c : {
             Case{1, {"Yummy!", "Delicious!"}, {"No-no!"}},
             Case{3, {"Yummy!", "Delicious!"}, {"Awful!"}},
             Case{4, {"Awesome!"}, {"Awful!"}},
             Case{7, {"Awesome!"}, {"Awful!"}},
             Case{8, {"Unbelievable!"}, {"Awful!"}},
             Case{30, {"Unbelievable!"}, {"Awful!"}},
             Case{2, {"Yummy!", "Delicious!"}, {"Bad!"}},
         }) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Game::kHealthyTiers[Game::TierFor(Game::kHealthyTiers, c.count)].phrases,
                  c.healthy);
        EXPECT_EQ(Game::kJunkTiers[Game::TierFor(Game::kJunkTiers, c.count)].phrases, c.junk);
        used.insert(used.end(), c.healthy.begin(), c.healthy.end());
        used.insert(used.end(), c.junk.begin(), c.junk.end());
    }
    std::sort(used.begin(), used.end());
    // unique drops only neighbouring duplicates, hence the sort before it. Phrases such as
    // "Awful!" recur across the cases, and seven distinct ones must remain.
    used.erase(std::unique(used.begin(), used.end()), used.end());
    Phrases all = kHealthy;
    all.insert(all.end(), kJunk.begin(), kJunk.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(used, all);
}

// The run counts every good bite, praised or not; junk eaten ends it, and so does a healthy
// item let past, while junk let past does not.
TEST_F(GameTest, praise_follows_the_run_of_good_bites_and_scolding_the_junk_eaten) {
    Events::GameStarted.Call();
    const Phrases mild{"Yummy!", "Delicious!"};
    auto in = [](const Phrases& phrases, const std::string& phrase) {
        return std::find(phrases.begin(), phrases.end(), phrase) != phrases.end();
    };
    const Phrases first = Praise(true, 3);
    for (const std::string& phrase : first) {
        EXPECT_TRUE(in(mild, phrase)) << phrase;
    }
    Events::FoodPassedLastTrigger.Call(rig.MakeFood(false));
    EXPECT_EQ(Praise(true, 1)[0], "Awesome!") << "the 4th good bite; junk let past keeps the run";
    Eat(true);  // inside the time-out: unseen, but the 5th of the run
    RunFor(1.1f);
    // Bites 6, 7 and 8 of the run: 6 and 7 are still in the middle tier, and 8 reaches the
    // strongest.
    EXPECT_EQ(Praise(true, 3), (Phrases{"Awesome!", "Awesome!", "Unbelievable!"}));
    EXPECT_EQ(Praise(false, 1)[0], "No-no!") << "the level's first junk item";
    EXPECT_TRUE(in(mild, Praise(true, 1)[0])) << "junk eaten ends the run";
    Praise(true, 2);
    // The run stands at 3 here, so without this event the next bite would be the 4th and give
    // "Awesome!".
    Events::FoodPassedLastTrigger.Call(rig.MakeFood(true));
    EXPECT_TRUE(in(mild, Praise(true, 1)[0])) << "a healthy item let past ends the run";
    // The level's 2nd and 3rd junk items: the good bites in between did not reset the junk count.
    EXPECT_EQ(Praise(false, 2), (Phrases{"Bad!", "Awful!"}));

    Events::GameStarted.Call();
    EXPECT_EQ(Praise(false, 1)[0], "No-no!") << "a new level counts its junk afresh";
}

TEST_F(GameTest, the_screen_is_up_from_the_start_until_the_level_ends) {
    for (Tessel::Event<>* end :
         {&Events::GameSucceed, &Events::GameLosed, &Events::AfterGenerationPreReset}) {
        // On the first pass this checks the state the fixture leaves; on later passes, that the
        // previous end event hid the screen.
        EXPECT_FALSE(Up());
        Events::GameStarted.Call();
        RunFor(0.1f);
        EXPECT_TRUE(Up());
        end->Call();
        RunFor(0.1f);
        EXPECT_FALSE(Up()) << end->eventName();
    }
}

TEST_F(GameTest, hiding_the_screen_ends_a_pending_time_out) {
    Events::GameStarted.Call();
    Eat(true);
    Events::GameSucceed.Call();
    world.Step(HudTest::kFrame);
    ASSERT_FALSE(Up());
    // Clears the first meal's text, so that the count below sees only the new one. Barely a frame
    // has passed since that meal, so a surviving time-out would still silence the next.
    PoolsManager::ReturnAllElements();

    Events::GameStarted.Call();
    Eat(false);
    ASSERT_EQ(Texts().size(), 1u) << "a new level praises its first meal at once";
    EXPECT_NE(std::find(kJunk.begin(), kJunk.end(), Shown(Texts()[0])), kJunk.end());
}

// With motion reduced a floating text neither moves nor changes size; it only fades, and leaves
// when it would have.
TEST_F(GameTest, with_motion_reduced_floating_texts_only_fade) {
    struct Case {
        const char* animation;
        void (InfoText::*animate)();
        float lasts;
    };
    Tessel::Core::ReducedMotion::SetSystemPreference(true);
    for (Case c : {Case{"rise", &InfoText::AnimateTranslateFade, 0.8f},
                   Case{"pop", &InfoText::AnimateScaleFade, 1.2f}}) {
        SCOPED_TRACE(c.animation);
        auto* info = PoolsManager::RetrieveElement<InfoText>();
        // Taken before the animation starts, as the reference for every frame.
        const Vector2 at = info->GetAnchoredPosition();
        (info->*c.animate)();
        float shownAtHalfASecond = 0.0f;
        // The 0.02 s margin keeps rounding in t from adding a frame: for 0.8 s, t runs from 0 to
        // 0.75, which makes 16 steps.
        for (float t = 0.0f; t < c.lasts - 0.02f; t += HudTest::kFrame) {
            world.Step(HudTest::kFrame);
            EXPECT_EQ(info->GetScale(), Vector3::one());
            EXPECT_EQ(info->GetAnchoredPosition(), at);
            // Summed floats may miss 0.5 exactly, so the nearest frame within half a step is
            // taken. If none matched, the initial 0 would fail the check below.
            if (std::abs(t - 0.5f) < HudTest::kFrame / 2) {
                shownAtHalfASecond = info->GetFade();
            }
        }
        EXPECT_FLOAT_EQ(shownAtHalfASecond, 1.0f) << "fully shown";
        EXPECT_LT(info->GetFade(), 0.5f) << "fading out at the end";
        RunFor(0.1f);
        EXPECT_TRUE(Texts().empty()) << "back in the pool on time";
    }
    // The preference outlives the fixture's objects, so it is put back for later tests. The checks
    // above are EXPECTs, which let a failing run still get here.
    Tessel::Core::ReducedMotion::SetSystemPreference(false);
}
