#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/players/ScriptedPlayer.h"
#include "game/rules/CoinsManager.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/LevelsManager.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using Tessel::Events;

namespace {

// The common tall phone, in CSS pixels.
constexpr int kWidth = 390;
constexpr int kHeight = 844;
constexpr Engine::Vector2 kMiddle{kWidth * 0.5f, kHeight * 0.5f};

// The shipped game on a 390 x 844 screen, where any level can be played again from its start
// by a human player of any skill.
struct HumanPlayerTest : SceneTests::GameTest {
    HumanPlayerTest() {
        Engine::Screen::SetResolution(kWidth, kHeight);
        Step();
    }
    ~HumanPlayerTest() override { Engine::Screen::SetResolution(1080, 1920); }

    // How a level went for the player.
    struct Outcome {
        // 0 for a lost level.
        int multiplier = 0;
        int healthyEaten = 0;
        int junkEaten = 0;
        int strokes = 0;
    };

    // Leaves the last level as the player would, which counts a won one; then sets `level`
    // (from 1) up afresh, with nothing left to count, and starts it.
    void StartLevel(int level) {
        Events::ResetAvailable.Call();
        Events::RequestReset.Call();
        RunWhileCovered();
        Engine::Prefs::SetInt("level", level - 1);
        Events::RequestForceReset.Call();
        EXPECT_EQ(LevelsManager::GetLevel(), level);
        Engine::Input::PointerDown(kMiddle);
        Step();
        Engine::Input::PointerUp(kMiddle);
    }

    Outcome Play(int level, float skill, std::uint32_t seed,
                 PlayerPolicy policy = PlayerPolicy::Human) {
        ScriptedPlayer player(kFrame, policy, seed, skill);
        // A level ends on the weigher's verdict, or lost to too much junk.
        SceneTests::Raised weighed(Events::FinishWeight);
        SceneTests::Raised lost(Events::GameLosed);
        StartLevel(level);
        for (int frame = 0; weighed.count + lost.count == 0 && frame < 120 * 60; ++frame) {
            player.PlayFrame(kMiddle);
            Step();
        }
        player.EndPress(kMiddle);
        EXPECT_EQ(weighed.count + lost.count, 1) << "level " << level << " never finished";
        return {lost.count ? 0 : CoinsManager::GetCoinsMultiplierOnLevel(),
                FoodManager::GetEatenHealhtyFoodCount(), FoodManager::GetEatenJunkFoodCount(),
                player.strokes};
    }

    // Seconds a player of `skill` takes to press for the first item of level 1 once it is
    // already where a press pushes it: all reaction, nothing to wait for.
    float ReactionTime(float skill, std::uint32_t seed) {
        StartLevel(1);
        ScriptedPlayer aim(kFrame);
        for (int frame = 0; !aim.WantsToTap() && frame < 30 * 60; ++frame) {
            Step();
        }
        ScriptedPlayer player(kFrame, PlayerPolicy::Human, seed, skill);
        SceneTests::Raised pressed(Events::PointerDown);
        const float seen = Engine::Time::time();
        for (int frame = 0; pressed.count == 0 && frame < 5 * 60; ++frame) {
            player.PlayFrame(kMiddle);
            Step();
        }
        player.EndPress(kMiddle);
        EXPECT_EQ(pressed.count, 1) << "the player never pressed";
        return Engine::Time::time() - seen;
    }

    std::vector<int> PlaySeeds(int level, float skill, int seeds) {
        std::vector<int> multipliers;
        for (int seed = 1; seed <= seeds; ++seed) {
            multipliers.push_back(Play(level, skill, static_cast<std::uint32_t>(seed)).multiplier);
        }
        return multipliers;
    }
};

}  // namespace

// Skill is a share of practice: outside 0 to 1 it is a caller's mistake, told at once.
TEST(HumanSkillTest, a_skill_outside_0_to_1_is_refused) {
    for (float skill : {-0.01f, 1.01f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW(ScriptedPlayer(1.0f / 60.0f, PlayerPolicy::Human, 1, skill),
                     std::invalid_argument)
            << skill;
    }
    for (float skill : {0.0f, 1.0f}) {
        EXPECT_NO_THROW(ScriptedPlayer(1.0f / 60.0f, PlayerPolicy::Human, 1, skill)) << skill;
    }
}

TEST_F(HumanPlayerTest, the_same_seed_plays_the_same_level_and_another_seed_may_not) {
    const int first = Play(6, 0.3f, 11).multiplier;
    EXPECT_EQ(Play(6, 0.3f, 11).multiplier, first);
    std::vector<int> others;
    for (std::uint32_t seed = 12; seed < 16; ++seed) {
        others.push_back(Play(6, 0.3f, seed).multiplier);
    }
    others.push_back(first);
    EXPECT_NE(*std::min_element(others.begin(), others.end()),
              *std::max_element(others.begin(), others.end()))
        << "a clumsy player's seed changes nothing";
}

namespace {

int Median(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) / 2];
}

}  // namespace

// The curve table of scripts/balance, reduced to a few levels of each stretch and five seeds,
// each level a first try and a lost one counted as x0. Fair: the perfect player ends every level
// on x10, a practised player (0.9) gets x10 from the first levels and never drops below a x7
// median, a new one (0.3) loses no first try of the first levels and keeps a x6 median through
// level 10. Challenging: the practised player's median falls to x9 on the last levels, and a
// middling one (0.6) loses some of the first tries of levels 11 to 20, but not most.
TEST_F(HumanPlayerTest, the_curve_is_fair_to_a_new_player_and_busies_a_practised_one) {
    constexpr int kSeeds = 5;
    const auto multipliers = [this](int level, float skill, PlayerPolicy policy) {
        std::vector<int> values;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            values.push_back(
                Play(level, skill, static_cast<std::uint32_t>(seed), policy).multiplier);
        }
        return values;
    };
    const auto lost = [](const std::vector<int>& values) {
        return static_cast<int>(std::count(values.begin(), values.end(), 0));
    };
    int practisedBelowTop = 0;
    int middlingLost = 0;
    int middlingPlayed = 0;
    for (int level : {1, 3, 5, 8, 10, 13, 15, 17, 19, 20}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const std::vector<int> perfect = multipliers(level, 1.0f, PlayerPolicy::Perfect);
        EXPECT_EQ(*std::min_element(perfect.begin(), perfect.end()), 10);
        const std::vector<int> practised = multipliers(level, 0.9f, PlayerPolicy::Human);
        EXPECT_GE(Median(practised), level <= 5 ? 10 : 7);
        EXPECT_LE(lost(practised), 1);
        practisedBelowTop += level >= 16 && Median(practised) <= 9;
        if (level <= 10) {
            const std::vector<int> novice = multipliers(level, 0.3f, PlayerPolicy::Human);
            EXPECT_GE(Median(novice), 6);
            if (level <= 5) {
                EXPECT_EQ(lost(novice), 0);
            }
        } else {
            middlingLost += lost(multipliers(level, 0.6f, PlayerPolicy::Human));
            middlingPlayed += kSeeds;
        }
    }
    EXPECT_GE(practisedBelowTop, 2) << "the last levels ask nothing of a practised player";
    EXPECT_GE(middlingLost, 1) << "levels 11 to 20 never cost a middling player a first try";
    EXPECT_LE(middlingLost * 100, 30 * middlingPlayed) << "levels 11 to 20 beat a middling player";
}

// What skill is for, over the same seeds on a slow, a middling and the fastest level: a more
// practised player takes junk for healthy food less often, lands more strokes on an item (its
// taps are timed closer to the push window) and reacts in time for more of the healthy food.
TEST_F(HumanPlayerTest, more_skill_eats_more_healthy_food_less_junk_and_wastes_fewer_strokes) {
    constexpr float kSkills[] = {0.0f, 0.5f, 1.0f};
    struct Tally {
        int healthy = 0;
        int junk = 0;
        // Strokes that fed the character nothing: the tap was off the push window.
        int wasted = 0;
    } tallies[3];
    for (int s = 0; s < 3; ++s) {
        for (int level : {5, 10, 20}) {
            for (std::uint32_t seed = 1; seed <= 4; ++seed) {
                const Outcome outcome = Play(level, kSkills[s], seed);
                tallies[s].healthy += outcome.healthyEaten;
                tallies[s].junk += outcome.junkEaten;
                tallies[s].wasted += outcome.strokes - outcome.healthyEaten - outcome.junkEaten;
            }
        }
    }
    for (int s = 1; s < 3; ++s) {
        SCOPED_TRACE(kSkills[s]);
        EXPECT_GT(tallies[s].healthy, tallies[s - 1].healthy);
        EXPECT_LT(tallies[s].junk, tallies[s - 1].junk);
        EXPECT_LE(tallies[s].wasted, tallies[s - 1].wasted);
    }
    EXPECT_LT(tallies[2].wasted, tallies[0].wasted);
}

// Relaxed mode's promise, reduced: a new player loses about half of the first tries of levels 11
// to 20 in normal play, and none on those levels in relaxed mode. Each level is a first try: the
// level set up afresh, as the headless run's --level gives it.
TEST_F(HumanPlayerTest, relaxed_mode_loses_no_first_try_of_a_new_player_on_levels_11_to_20) {
    Engine::Prefs::SetInt("relaxed", 1);
    for (int level = 11; level <= 20; ++level) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            const Outcome outcome = Play(level, 0.3f, seed);
            EXPECT_GT(outcome.multiplier, 0) << "level " << level << " seed " << seed << " lost";
        }
    }
}

// A person answers what they see after a delay, longer the less practised; even the quickest
// needs a tenth of a second or so.
TEST_F(HumanPlayerTest, a_less_practised_player_reacts_later) {
    constexpr int kSeeds = 6;
    float total[2] = {0.0f, 0.0f};
    const float skills[2] = {0.0f, 1.0f};
    for (int s = 0; s < 2; ++s) {
        for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
            const float reaction = ReactionTime(skills[s], seed);
            EXPECT_GE(reaction, 0.1f) << "skill " << skills[s] << " seed " << seed;
            total[s] += reaction;
        }
    }
    EXPECT_GT(total[0] / kSeeds, total[1] / kSeeds + 0.15f);
}
