#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/StateMachineCamera.h"
#include "game/presentation/InfoText.h"
#include "game/presentation/PushWindowStrip.h"
#include "game/rules/Conveyor.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/RelaxedMode.h"
#include "game/ui/FeedHint.h"
#include "game/ui/Finger.h"
#include "game/ui/JunkHint.h"
#include "game/ui/JunkStrikes.h"
#include "game/ui/Lose.h"
#include "tests/game/scene/GameFixture.h"

using namespace Gulpo;
using SceneTests::GameTest;

namespace {

struct Box {
    float left, bottom, right, top;
};

Box BoxOf(const Engine::Component& component) {
    Engine::Vector3 corners[4];
    static_cast<const Engine::RectTransform*>(component.transform())->GetWorldCorners(corners);
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Where an item is drawn on the screen: its meshes' boxes, seen through the camera.
Box ScreenBoxOf(const Food& food) {
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (auto* filter : food.gameObject()->GetComponentsInChildren<Engine::MeshFilter>()) {
        const Engine::Vector3 lo = filter->sharedMesh()->bounds().min();
        const Engine::Vector3 hi = filter->sharedMesh()->bounds().max();
        for (int corner = 0; corner < 8; ++corner) {
            const Engine::Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                        corner & 4 ? hi.z : lo.z};
            const Engine::Vector3 screen =
                Tessel::Core::StateMachineCamera::Camera()->WorldToScreenPoint(
                    filter->transform()->TransformPoint(local));
            box = {std::min(box.left, screen.x), std::min(box.bottom, screen.y),
                   std::max(box.right, screen.x), std::max(box.top, screen.y)};
        }
    }
    return box;
}

// Lightness as a greyscale print shows it (Rec. 709 weights).
float Lightness(Engine::Color color) {
    return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
}

struct TeachingTest : GameTest {
    std::vector<Food*> OnTheBelt() const {
        std::vector<Food*> foods;
        for (Engine::GameObject* root : world.roots()) {
            root->GetComponentsInChildren(foods);
        }
        return foods;
    }
    // Whether some item's place on the path lies between the window's triggers.
    bool ItemBetweenWindowTriggers() const {
        const auto& triggers = Conveyor::GetConveyor()->spline->triggers();
        const double open = triggers[Conveyor::PushWindowOpenTrigger].percent;
        const double close = triggers[Conveyor::PushWindowCloseTrigger].percent;
        for (Food* food : OnTheBelt()) {
            const double at = food->GetPathPercent();
            if (food->IsRidingToPusher() && at >= open && at < close) {
                return true;
            }
        }
        return false;
    }
    GameSettings& Settings() {
        return const_cast<GameSettings&>(
            *Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>());
    }
    // The level `level` set up behind the cover, as a returning player meets it.
    void StartOnLevel(int level) {
        LevelsManager::SetLevel(level);
        Tessel::Events::RequestForceReset.Call();
        RunWhileCovered();
    }
    ~TeachingTest() override { RelaxedMode::SetRelaxed(false); }
};

}  // namespace

// In both modes the strip lies over the window the triggers place, and it is lit on exactly the
// frames an item rides between them, brighter by far than when it is dim.
TEST_F(TeachingTest, the_strip_lights_exactly_while_an_item_is_in_the_push_window) {
    for (const bool relaxed : {false, true}) {
        SCOPED_TRACE(relaxed ? "relaxed" : "normal");
        RelaxedMode::SetRelaxed(relaxed);
        StartOnLevel(1);
        Tap();
        auto* strip = Find<PushWindowStrip>();
        const auto& triggers = Conveyor::GetConveyor()->spline->triggers();
        const Engine::Spline& path = *Conveyor::GetConveyor()->spline;
        const float open =
            path.EvaluatePosition(triggers[Conveyor::PushWindowOpenTrigger].percent).x;
        const float close =
            path.EvaluatePosition(triggers[Conveyor::PushWindowCloseTrigger].percent).x;
        const auto& drawn = strip->GetComponent<Engine::MeshFilter>()->sharedMesh()->bounds();
        const float left = strip->transform()->TransformPoint(drawn.min()).x;
        const float right = strip->transform()->TransformPoint(drawn.max()).x;
        EXPECT_NEAR(std::min(left, right), std::min(open, close), 1e-3f);
        EXPECT_NEAR(std::max(left, right), std::max(open, close), 1e-3f);

        int litFrames = 0;
        int dimFrames = 0;
        for (float t = 0.0f; t < 12.0f; t += kFrame) {
            Step();
            ASSERT_EQ(strip->IsLit(), ItemBetweenWindowTriggers()) << "at " << t << " s";
            const Engine::Color shown = strip->material->color();
            (strip->IsLit() ? litFrames : dimFrames) += 1;
            EXPECT_EQ(shown, strip->IsLit() ? PushWindowStrip::kLit : PushWindowStrip::kDim);
        }
        EXPECT_GT(litFrames, 0);
        EXPECT_GT(dimFrames, 0);
    }
    EXPECT_GT(Lightness(PushWindowStrip::kLit) - Lightness(PushWindowStrip::kDim), 0.4f);
}

// On the first level the hand comes back after the start tap and presses when a press feeds the
// first item: copying it feeds, and the press lands with the item in the window. It then goes.
// Relaxed mode's slower belt and wider window move the moment, and the hand follows.
TEST_F(TeachingTest, on_level_one_the_hand_taps_inside_the_window_and_copying_it_feeds) {
    for (const bool relaxed : {false, true}) {
        SCOPED_TRACE(relaxed ? "relaxed" : "normal");
        RelaxedMode::SetRelaxed(relaxed);
        StartOnLevel(1);
        auto* hint = Find<UI::FeedHint>();
        Tap();
        ASSERT_TRUE(hint->gameObject()->activeSelf()) << "no hand after the start tap";
        Finger* hand = hint->hand;
        float t = 0.0f;
        for (; t < 10.0f && hand->transform()->localScale().x > hand->scale + 1e-3f; t += kFrame) {
            Step();
        }
        ASSERT_LT(t, 10.0f) << "the hand never pressed";
        EXPECT_TRUE(Find<PushWindowStrip>()->IsLit()) << "pressed with no item in the window";
        Tap();
        Run(1.0f);
        EXPECT_EQ(FoodManager::GetEatenHealhtyFoodCount(), 1) << "a press with the hand missed";
        EXPECT_EQ(FoodManager::GetEatenJunkFoodCount(), 0);
        EXPECT_FALSE(hint->gameObject()->activeSelf()) << "the hand stays after the player's tap";
    }
}

TEST_F(TeachingTest, after_level_one_the_hand_stays_away) {
    StartOnLevel(2);
    auto* hint = Find<UI::FeedHint>();
    Tap();
    for (float t = 0.0f; t < 8.0f; t += kFrame) {
        Step();
        ASSERT_FALSE(hint->gameObject()->activeSelf()) << "at " << t << " s";
    }
}

// The hint rides over its junk item, never on it, and steps aside on every frame a praise or a
// "+1" floats; it goes once the item is past the pusher, and a player who let junk ride past
// has learnt it.
TEST_F(TeachingTest, the_junk_hint_rides_above_its_item_and_never_shares_a_frame_with_praise) {
    auto* hint = Find<UI::JunkHint>();
    ScriptedPlayer player(kFrame);
    Tap();
    PlayUntil(player, 30.0f, [hint] { return hint->GetShownFor() != nullptr; });
    const Food* food = hint->GetShownFor();
    ASSERT_NE(food, nullptr) << "no hint for the first junk item";
    ASSERT_FALSE(food->isHealhty);
    int visibleFrames = 0;
    int asideFrames = 0;
    float lastX = 1e9f;
    while (hint->GetShownFor() == food) {
        player.WantsToTap() ? Tap() : Step();
        if (hint->GetShownFor() != food) {
            break;
        }
        ASSERT_TRUE(food->IsRidingToPusher());
        if (InfoText::IsAnyShowing()) {
            ASSERT_FALSE(hint->IsVisible()) << "the hint shares a frame with a praise";
            ++asideFrames;
            continue;
        }
        ASSERT_TRUE(hint->IsVisible());
        ++visibleFrames;
        const Box item = ScreenBoxOf(*food);
        const Box ring = BoxOf(*hint->holder->GetChild(0));
        EXPECT_GE(ring.bottom, item.top) << "the hint covers its item";
        EXPECT_NEAR((ring.left + ring.right) * 0.5f, (item.left + item.right) * 0.5f,
                    (item.right - item.left) * 0.5f)
            << "the ring is not over its item";
        const Box words = BoxOf(*hint->words);
        EXPECT_GE(words.left, 0.0f);
        EXPECT_LE(words.right, static_cast<float>(Engine::Screen::width()));
        EXPECT_NE(ring.left, lastX) << "the hint does not ride with the item";
        lastX = ring.left;
    }
    EXPECT_GT(visibleFrames, 30);
    EXPECT_GT(asideFrames, 0) << "no praise came while the hint showed: the case is untested";
    EXPECT_FALSE(food->IsRidingToPusher());
    PlayUntil(player, 20.0f, [] { return FoodManager::GetPassedFoodCount() > 0; });
    EXPECT_TRUE(UI::JunkHint::IsLearnt()) << "letting junk pass teaches it";
}

// WCAG's relative luminance of a colour given in sRGB.
float Luminance(Engine::Color c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The ring and the words stand out from their backings by lightness alone, over the lightest
// scene there could be behind them: they read in greyscale and to a player who does not see red.
TEST_F(TeachingTest, the_junk_hint_reads_by_lightness_over_any_backdrop) {
    auto* hint = Find<UI::JunkHint>();
    auto colourOf = [](Engine::Transform* at) {
        return at->GetComponent<Engine::Graphic>()->color();
    };
    Engine::Transform* holder = hint->holder;
    const struct {
        Engine::Color mark;
        Engine::Color backing;
    } pairs[] = {
        {colourOf(holder->GetChild(1)), colourOf(holder->GetChild(0))},
        {colourOf(hint->words->GetChild(0)), colourOf(hint->words)},
    };
    for (const auto& pair : pairs) {
        const float a = pair.backing.a;
        const Engine::Color overWhite{pair.backing.r * a + (1 - a), pair.backing.g * a + (1 - a),
                                      pair.backing.b * a + (1 - a), 1.0f};
        const float ratio = (Luminance(pair.mark) + 0.05f) / (Luminance(overWhite) + 0.05f);
        EXPECT_GE(ratio, 4.5f);
    }
}

// Shown on the first two levels a player plays; a player who learnt it, by the old store's flag
// or by two levels, never meets it.
TEST_F(TeachingTest, the_junk_hint_shows_on_the_first_two_levels_played_only) {
    struct Case {
        const char* story;
        int levelsPlayed;
        int learntFlag;
        bool shown;
    };
    for (const Case& c :
         {Case{"a new player", 0, 0, true}, Case{"a second level", 1, 0, true},
          Case{"a third level", 2, 0, false}, Case{"a player stored as learnt", 0, 1, false}}) {
        SCOPED_TRACE(c.story);
        Engine::Prefs::SetInt("junkHintLevels", c.levelsPlayed);
        Engine::Prefs::SetInt("junkHint", c.learntFlag);
        StartOnLevel(1);
        auto* hint = Find<UI::JunkHint>();
        ScriptedPlayer player(kFrame, PlayerPolicy::None);
        Tap();
        bool seen = false;
        PlayUntil(player, 12.0f, [&] { return seen = seen || hint->GetShownFor() != nullptr; });
        EXPECT_EQ(seen, c.shown);
        if (!c.shown) {
            EXPECT_TRUE(UI::JunkHint::IsLearnt());
        }
    }
}

// Each junk item eaten breaks one heart, as a hollow struck-through one, with the junk bite's
// haptic; the last one loses the level, and the lose screen says how many lost it.
TEST_F(TeachingTest, each_junk_eaten_strikes_a_heart_and_the_lose_screen_counts_them) {
    auto& haptics = Engine::Haptics::UseBackend(std::make_unique<Engine::HapticsRecorder>());
    auto* strikes = Find<UI::JunkStrikes>();
    const int stakes = Settings().junkToLose;
    ASSERT_GT(stakes, 0);
    ScriptedPlayer player(kFrame, PlayerPolicy::JunkOnly);
    Tap();
    ASSERT_TRUE(strikes->gameObject()->activeSelf());
    ASSERT_EQ(strikes->GetShown(), stakes);
    EXPECT_EQ(strikes->GetLeft(), stakes);
    for (int eaten = 1; eaten <= stakes; ++eaten) {
        SCOPED_TRACE(eaten);
        const size_t hapticsBefore = haptics.played.size();
        PlayUntil(player, 30.0f, [eaten] { return FoodManager::GetEatenJunkFoodCount() == eaten; });
        ASSERT_EQ(FoodManager::GetEatenJunkFoodCount(), eaten);
        EXPECT_EQ(strikes->GetLeft(), stakes - eaten);
        for (int i = 0; i < stakes; ++i) {
            const Engine::Image* mark = strikes->marks[i];
            EXPECT_TRUE(mark->gameObject()->activeSelf());
            EXPECT_EQ(mark->sprite(), i < eaten ? strikes->broken : strikes->whole) << i;
        }
        const std::vector<Engine::HapticPattern> felt(haptics.played.begin() + hapticsBefore,
                                                      haptics.played.end());
        EXPECT_NE(std::find(felt.begin(), felt.end(), Engine::HapticPattern::Failure), felt.end());
    }
    EXPECT_FALSE(strikes->marks[stakes]->gameObject()->activeSelf());
    ASSERT_TRUE(GameManager::IsGameLosed());
    Run(1.5f);
    auto* lose = Find<UI::Lose>();
    ASSERT_TRUE(lose->gameObject()->activeSelf());
    EXPECT_EQ(lose->junkCountText->text(), UI::Lose::JunkCountLine(stakes));
    EXPECT_NE(lose->junkCountText->text().find(std::to_string(stakes)), std::string::npos);
    Engine::Haptics::UseNoBackend();
}

TEST(LoseLine, names_the_count_in_the_singular_and_the_plural) {
    EXPECT_EQ(UI::Lose::JunkCountLine(1), "1 junk item eaten");
    EXPECT_EQ(UI::Lose::JunkCountLine(3), "3 junk items eaten");
}

TEST_F(TeachingTest, with_no_stakes_no_hearts_show_and_junk_strikes_nothing) {
    Settings().junkToLose = 0;
    auto* strikes = Find<UI::JunkStrikes>();
    ScriptedPlayer player(kFrame, PlayerPolicy::JunkOnly);
    Tap();
    PlayUntil(player, 30.0f, [] { return FoodManager::GetEatenJunkFoodCount() >= 3; });
    ASSERT_GE(FoodManager::GetEatenJunkFoodCount(), 3);
    EXPECT_FALSE(strikes->gameObject()->activeSelf());
    EXPECT_EQ(strikes->GetLeft(), 0);
    EXPECT_FALSE(GameManager::IsGameLosed());
}
