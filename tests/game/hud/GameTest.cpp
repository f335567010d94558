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

const Phrases kHealthy{"Yummy!", "Awesome!", "Unbelievable!", "Delicious!"};
const Phrases kJunk{"No-no!", "Awful!", "Bad!"};

// The praise screen with a time-out of one second and its spot for the texts, and a pool of
// floating texts like the game's.
struct GameTest : testing::Test, HudTest::HudFixture {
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
            shown.push_back(Shown(Texts().back()));
            RunFor(1.1f);
        }
        return shown;
    }

    FlowTest::CharacterRig rig;
    Game* game = nullptr;
};

}  // namespace

TEST_F(GameTest, meals_within_the_time_out_give_one_praise_and_the_next_comes_after_it) {
    Events::GameStarted.Call();
    Eat(true);
    ASSERT_EQ(Texts().size(), 1u);
    InfoText* first = Texts()[0];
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
    EXPECT_NE(Shown(Texts()[0]), firstPhrase) << "the bag does not repeat itself";
}

TEST_F(GameTest, each_bag_shows_all_its_phrases_once_before_any_comes_again) {
    struct Case {
        bool healthy;
        const Phrases& phrases;
    };
    Events::GameStarted.Call();
    for (Case c : {Case{true, kHealthy}, Case{false, kJunk}}) {
        const int n = static_cast<int>(c.phrases.size());
        Phrases shown = Praise(c.healthy, n);
        std::sort(shown.begin(), shown.end());
        Phrases expected = c.phrases;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        const Phrases again = Praise(c.healthy, 1);
        EXPECT_NE(std::find(expected.begin(), expected.end(), again[0]), expected.end());
    }
}

TEST_F(GameTest, the_phrases_come_in_random_order) {
    Events::GameStarted.Call();
    std::set<Phrases> orders;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        Random::InitState(seed);
        orders.insert(Praise(true, 4));
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(GameTest, the_screen_is_up_from_the_start_until_the_level_ends) {
    for (Tessel::Event<>* end :
         {&Events::GameSucceed, &Events::GameLosed, &Events::AfterGenerationPreReset}) {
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
        const Vector2 at = info->GetAnchoredPosition();
        (info->*c.animate)();
        float shownAtHalfASecond = 0.0f;
        for (float t = 0.0f; t < c.lasts - 0.02f; t += HudTest::kFrame) {
            world.Step(HudTest::kFrame);
            EXPECT_EQ(info->GetScale(), Vector3::one());
            EXPECT_EQ(info->GetAnchoredPosition(), at);
            if (std::abs(t - 0.5f) < HudTest::kFrame / 2) {
                shownAtHalfASecond = info->GetFade();
            }
        }
        EXPECT_FLOAT_EQ(shownAtHalfASecond, 1.0f) << "fully shown";
        EXPECT_LT(info->GetFade(), 0.5f) << "fading out at the end";
        RunFor(0.1f);
        EXPECT_TRUE(Texts().empty()) << "back in the pool on time";
    }
    Tessel::Core::ReducedMotion::SetSystemPreference(false);
}
