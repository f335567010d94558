#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/Prefs.h"
#include "framework/core/Events.h"
#include "game/rules/CoinsManager.h"
#include "game/scene/ScriptedPlayer.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using Tessel::Events;

namespace {

// The common tall phone, in CSS pixels.
constexpr int kWidth = 390;
constexpr int kHeight = 844;

// The shipped game on a 390 x 844 screen, where any level can be played again from its start
// by a human player of any skill.
struct HumanPlayerTest : SceneTests::GameTest {
    HumanPlayerTest() {
        Engine::Screen::SetResolution(kWidth, kHeight);
        Step();
    }
    ~HumanPlayerTest() override { Engine::Screen::SetResolution(1080, 1920); }

    // The multiplier the player ends `level` (from 1) on; 0 for a lost level.
    int Play(int level, float skill, std::uint32_t seed) {
        // A won level is in the store from its win on: the reset after it adds nothing.
        Engine::Prefs::SetInt("level", level - 1);
        Events::ResetAvailable.Call();
        Events::RequestReset.Call();
        RunWhileCovered();
        ScriptedPlayer player(kFrame, PlayerPolicy::Human, seed, skill);
        // A level ends on the weigher's verdict, or lost to too much junk.
        SceneTests::Raised weighed(Events::FinishWeight);
        SceneTests::Raised lost(Events::GameLosed);
        const Engine::Vector2 centre{kWidth * 0.5f, kHeight * 0.5f};
        Engine::Input::PointerDown(centre);
        Step();
        Engine::Input::PointerUp(centre);
        for (int frame = 0; weighed.count + lost.count == 0 && frame < 120 * 60; ++frame) {
            player.PlayFrame(centre);
            Step();
        }
        player.EndPress(centre);
        EXPECT_EQ(weighed.count + lost.count, 1) << "level " << level << " never finished";
        return lost.count ? 0 : CoinsManager::GetCoinsMultiplierOnLevel();
    }

    std::vector<int> PlaySeeds(int level, float skill, int seeds) {
        std::vector<int> multipliers;
        for (int seed = 1; seed <= seeds; ++seed) {
            multipliers.push_back(Play(level, skill, static_cast<std::uint32_t>(seed)));
        }
        return multipliers;
    }
};

}  // namespace

TEST(HumanSkillTest, a_less_practised_player_is_slower_looser_and_more_often_wrong) {
    const HumanSkill low = HumanSkill::At(0.0f);
    const HumanSkill mid = HumanSkill::At(0.5f);
    const HumanSkill high = HumanSkill::At(1.0f);
    EXPECT_GT(low.reactionTime, mid.reactionTime);
    EXPECT_GT(mid.reactionTime, high.reactionTime);
    EXPECT_GT(low.timingSpread, mid.timingSpread);
    EXPECT_GT(mid.timingSpread, high.timingSpread);
    EXPECT_GT(low.mistakeChance, mid.mistakeChance);
    EXPECT_GT(mid.mistakeChance, high.mistakeChance);
    // A phone player of middling skill: a reaction of 250 to 350 ms, taps within 40 to 80 ms.
    EXPECT_GE(mid.reactionTime, 0.25f);
    EXPECT_LE(mid.reactionTime, 0.35f);
    EXPECT_GE(mid.timingSpread, 0.04f);
    EXPECT_LE(mid.timingSpread, 0.08f);
    // Skill outside 0..1 is held to its ends.
    EXPECT_EQ(HumanSkill::At(-1.0f).reactionTime, low.reactionTime);
    EXPECT_EQ(HumanSkill::At(2.0f).timingSpread, high.timingSpread);
}

TEST_F(HumanPlayerTest, the_same_seed_plays_the_same_level_and_another_seed_may_not) {
    const int first = Play(6, 0.3f, 11);
    EXPECT_EQ(Play(6, 0.3f, 11), first);
    std::vector<int> others;
    for (std::uint32_t seed = 12; seed < 16; ++seed) {
        others.push_back(Play(6, 0.3f, seed));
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

int Sum(const std::vector<int>& values) {
    int sum = 0;
    for (int v : values) {
        sum += v;
    }
    return sum;
}

}  // namespace

// The difficulty curve on a few levels and seeds: a practised player ends every level on the
// top multiplier, a middling one keeps x5 or more through level 10, and more skill never earns
// less on average.
TEST_F(HumanPlayerTest, the_curve_rises_gently_and_skill_pays) {
    constexpr int kSeeds = 3;
    constexpr float kSkills[] = {0.3f, 0.5f, 0.9f};
    int totals[3] = {0, 0, 0};
    for (int level : {1, 5, 10, 20}) {
        for (int s = 0; s < 3; ++s) {
            const std::vector<int> multipliers = PlaySeeds(level, kSkills[s], kSeeds);
            totals[s] += Sum(multipliers);
            if (kSkills[s] == 0.9f) {
                EXPECT_EQ(Median(multipliers), 10) << "level " << level;
            }
            if (kSkills[s] == 0.5f && level <= 10) {
                EXPECT_GE(Median(multipliers), 5) << "level " << level;
            }
        }
    }
    EXPECT_LE(totals[0], totals[1]);
    EXPECT_LE(totals[1], totals[2]);
}
