/*
 * Checks how the character's body value becomes a coin multiplier from 1 to 10, and how the
 * weigher's arrow, scale and stand show it over time. WeigherScene loads settings, builds the
 * managers and a weigher with its parts, and then drives it: StartLevelAndEat fills the body,
 * Weigh raises the two turning events, and Run steps the world. MultiplierProbe catches the
 * announced multiplier. The level must be reset and started before eating, and the body filled
 * before the turn ends, because the weigher reads it then. The last test leaves the turn to the
 * character itself.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "framework/core/Events.h"
#include "framework/core/Subscriptions.h"
#include "game/rules/FoodManager.h"
#include "game/rules/LevelsManager.h"
#include "game/rules/Weigher.h"
#include "tests/game/flow/CharacterRig.h"
#include "tests/game/flow/FlowFixture.h"

using namespace Gulpo;
using Tessel::Events;

namespace {

// The arrow's height at multiplier 10. Lower ones get their share of it: x5 stops at 4 x 5 / 10 =
// 2.
constexpr float kEndY = 4.0f;
// Both times are written into the settings and also decide when the tests look at the arrow, so
// changing one here moves both sides together.
constexpr float kDelay = 0.5f;
constexpr float kTime = 2.0f;

// Builds the inside of the spawn list, with commas between entries and none at the end; 0 items
// give an empty string.
std::string HealthyLevel(int items) {
    std::string spawns;
    for (int i = 0; i < items; ++i) {
        // Far in the future: nothing is spawned while the weigher works.
        spawns += std::string(i ? ", " : "") + R"({"delay": 1000, "foodIndex": 0})";
    }
    return spawns;
}

// A level of `healthyItems` healthy entries, with its character, food manager and weigher,
// reset and started.
struct WeigherScene {
    // The flag's text opens with a comma because it is joined directly behind the animation time
    // in the settings.
    WeigherScene(int healthyItems, bool dependsOnFatty)
        : WeigherScene(HealthyLevel(healthyItems),
                       std::string(", \"weigherAnimationDependsOnFatty\": ") +
                           (dependsOnFatty ? "true" : "false"),
                       R"("vomitingDelay": 1, "turnDelay": 0.5)") {}
    // `gameFields` follow the weigher's delay and time in the game settings.
    WeigherScene(const std::string& spawns, const std::string& gameFields,
                 const std::string& playerFields)
        : settings(spawns,
                   "\"weigherAnimationDelay\": " + std::to_string(kDelay) +
                       ", \"weigherAnimationTime\": " + std::to_string(kTime) + gameFields,
                   playerFields) {
        Engine::GameObject::Create("levels")->AddComponent<LevelsManager>();
        Engine::GameObject::Create("food")->AddComponent<FoodManager>();
        // The weigher's parts can be assigned only after it has been added, so the build scope
        // stays open to the end of the constructor, when all four fields are set.
        Engine::World::BuildScope scope;
        Engine::GameObject* object = Engine::GameObject::Create("weigher");
        weigher = object->AddComponent<Weigher>();
        weigher->arrow = Child(object, "arrow");
        weigher->coefficient = Child(object, "coefficient");
        weigher->stand = Child(object, "stand");
        weigher->endPositionY = kEndY;
    }
    // Clears the objects while the settings and the rig still exist, as members are destroyed
    // after this body has run.
    ~WeigherScene() { world.Clear(); }

    static Tessel::Core::Base* Child(Engine::GameObject* parent, const char* name) {
        Engine::GameObject* child = Engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child->AddComponent<Tessel::Core::Base>();
    }
    void StartLevelAndEat(int healthyEaten) {
        Events::AfterGenerationReset.Call();
        Events::GameStarted.Call();
        // Food is handed straight to the character, so no time passes. Eating fewer items than the
        // level holds leaves the body partly filled: 1 of 2 gives a sum of 150.
        for (int i = 0; i < healthyEaten; ++i) {
            rig.character->OnEatFood(rig.MakeFood(true));
        }
    }
    // The character's turn, as its weight state announces it.
    void Weigh() {
        // Nothing is stepped between the two events, so the body is weighed exactly as the eating
        // left it.
        Events::PlayerStartTurning.Call();
        Events::PlayerFinishTurning.Call();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step: 0.48 / 0.01 may come out just under 48 in float,
        // and truncation alone would then lose a step.
        for (int i = 0; i < static_cast<int>(seconds / 0.01f + 0.5f); ++i) {
            world.Step(0.01f);
        }
    }
    float ArrowY() const { return weigher->arrow->GetLocalPositionY(); }

    Engine::World world;
    FlowTest::SettingsFolder settings;
    FlowTest::CharacterRig rig;
    Weigher* weigher = nullptr;
};

// Holds the last multiplier announced. It stays empty until the event arrives, and an empty
// optional equals no number, so a missing announcement fails the comparison.
struct MultiplierProbe {
    MultiplierProbe() {
        subscriptions.Add(Events::MultiplyCoinsCountOnLevel, [this](int m) { multiplier = m; });
    }
    std::optional<int> multiplier;
    Tessel::Subscriptions subscriptions;
};

}  // namespace

TEST(WeigherMultiplier, one_more_for_every_thirty_points_of_body_value_from_one_to_ten) {
    struct Case {
        float sum;
        int multiplier;
    };
    // Sums are out of 300, and each full 30 counts one: 59.9 still gives 1, 60 gives 2. Below 30
    // the result is held at 1. A quotient such as 210 / 300 has no exact float, yet it must land
    // on 7 and not 6, while 269.9 must not be rounded up to 9.
    for (Case c : {Case{0.0f, 1}, Case{30.0f, 1}, Case{59.9f, 1}, Case{60.0f, 2}, Case{89.9f, 2},
                   Case{90.0f, 3}, Case{150.0f, 5}, Case{210.0f, 7}, Case{269.9f, 8},
                   Case{270.0f, 9}, Case{299.9f, 9}, Case{300.0f, 10}}) {
        EXPECT_EQ(Weigher::CoinsMultiplierFor(c.sum / 300.0f), c.multiplier) << c.sum;
    }
}

TEST(WeigherMultiplier, a_perfect_level_gives_ten_whatever_its_number_of_healthy_items) {
    // Counts such as 7 do not divide 300 evenly, so the summed shares may carry rounding error,
    // which must not drop a full body to x9.
    for (int items : {1, 2, 3, 6, 7, 12, 18, 26, 29}) {
        WeigherScene scene(items, true);
        MultiplierProbe probe;
        scene.StartLevelAndEat(items);
        scene.Weigh();
        EXPECT_EQ(probe.multiplier, 10) << items << " healthy items";
    }
}

TEST(WeigherArrow, rises_to_its_share_of_the_scale_in_its_share_of_the_time) {
    struct Case {
        const char* name;
        int items;
        int eaten;
        bool dependsOnFatty;
        int multiplier;
        float moveTime;
    };
    // When the time depends on the body, it shrinks with the multiplier: x5 moves for 2 x 5 / 10 =
    // 1 s and x1 for 0.2 s. With a fixed time the arrow takes the full 2 s however low it stops.
    const Case cases[] = {
        {"all eaten", 3, 3, true, 10, kTime},
        {"nothing eaten", 3, 0, true, 1, kTime / 10},
        {"sum 150", 2, 1, true, 5, kTime / 2},
        {"sum 150, fixed time", 2, 1, false, 5, kTime},
        {"nothing eaten, fixed time", 3, 0, false, 1, kTime},
    };
    for (const Case& c : cases) {
        WeigherScene scene(c.items, c.dependsOnFatty);
        MultiplierProbe probe;
        FlowTest::EventJournal journal;
        scene.StartLevelAndEat(c.eaten);
        scene.Weigh();
        // Announced at once, so the coins are multiplied before the arrow moves.
        EXPECT_EQ(probe.multiplier, c.multiplier) << c.name;
        EXPECT_FLOAT_EQ(scene.ArrowY(), 0.0f) << c.name;

        // Stops 0.02 s before the delay ends. Running moveTime after that leaves the arrow 0.02 s
        // short of its goal, and the final 0.04 s carries it 0.02 s past, so the finish is pinned
        // down from both sides.
        scene.Run(kDelay - 0.02f);
        EXPECT_FLOAT_EQ(scene.ArrowY(), 0.0f) << c.name << ": waits before it moves";
        scene.Run(c.moveTime);
        EXPECT_EQ(journal.Count("FinishWeight"), 0) << c.name << ": still moving";
        scene.Run(0.04f);
        EXPECT_EQ(journal.Count("FinishWeight"), 1) << c.name;
        EXPECT_NEAR(scene.ArrowY(), kEndY * static_cast<float>(c.multiplier) / 10.0f, 1e-4f)
            << c.name;
    }
}

TEST(WeigherArrow, shown_at_the_turn_and_hidden_again_by_the_reset) {
    WeigherScene scene(3, true);
    Tessel::Core::Base* arrow = scene.weigher->arrow;
    Tessel::Core::Base* scale = scene.weigher->coefficient;
    Tessel::Core::Base* stand = scene.weigher->stand;
    scene.StartLevelAndEat(0);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_FALSE(stand->gameObject()->activeSelf()) << "nothing of the weigher shows in play";
    EXPECT_FLOAT_EQ(scale->GetScaleY(), 0.0f);

    // Leaves the hidden arrow at height 3, so the check after the turn starts proves that it is
    // put back to 0 and was not simply there already.
    arrow->Activate();
    arrow->SetLocalPositionY(3.0f);
    arrow->Deactivate();
    Events::PlayerStartTurning.Call();
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(scene.ArrowY(), 0.0f);
    EXPECT_TRUE(stand->gameObject()->activeSelf());
    scene.Run(0.6f);
    EXPECT_FLOAT_EQ(scale->GetScaleY(), 1.0f);
    EXPECT_EQ(stand->GetScale(), Engine::Vector3::one());

    // A reset while the scale still grows stops it at nothing.
    Events::AfterGenerationReset.Call();
    Events::PlayerStartTurning.Call();
    scene.Run(0.2f);
    Events::AfterGenerationReset.Call();
    // With the 0.2 s before the reset this makes 0.7 s, longer than the 0.6 s in which the scale
    // reached full size above, so growth that had not been stopped would show.
    scene.Run(0.5f);
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_FALSE(stand->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(scale->GetScaleY(), 0.0f);
}

// Three healthy items fill the body to 300; the last item, junk with a loss budget of 45
// (impact 0.15 x 100 x 3), shrinks the head scale from 100 to 55 over the vomiting: the
// settled sum 255 gives x8. The weigher reads the body at the end of the turn, turnDelay + 0.3 s
// after the level ends: before the shrink has begun (the loss starts 0.35 s into the
// vomiting), or while it runs.
TEST(WeigherMultiplier, a_level_ending_on_junk_is_weighed_as_the_body_will_settle) {
    // The turn ends at 0.3 s or at 1.3 s, and the 1.4 s run below covers both. At 0.3 s the body
    // still stands at 300, which would give x10 if it were read as it is; the settled 255 / 300 =
    // 0.85 gives x8.
    for (const char* turnDelay : {"0", "1"}) {
        SCOPED_TRACE(std::string("turnDelay ") + turnDelay);
        WeigherScene scene(HealthyLevel(3) + R"(, {"delay": 1000, "foodIndex": 100})",
                           R"(, "weigherAnimationDependsOnFatty": true,
                              "junkFoodFinalResultImpact": 0.15)",
                           std::string(R"("vomitingDelay": 3, "turnDelay": )") + turnDelay);
        MultiplierProbe probe;
        scene.StartLevelAndEat(3);
        scene.rig.character->OnEatFood(scene.rig.MakeFood(false));
        // Ends the level through the game's own event; the character then turns by itself, so
        // Weigh is not used here.
        Events::GameSucceed.Call();
        scene.Run(1.4f);
        // Stops the test if nothing was announced, since reading an empty optional on the next
        // line would be undefined.
        ASSERT_TRUE(probe.multiplier.has_value());
        EXPECT_EQ(*probe.multiplier, 8);

        scene.Run(3.0f);  // the vomiting is over
        // Compares the forecast with the outcome: the body that has really settled must give the
        // same multiplier that was announced earlier.
        EXPECT_EQ(Weigher::CoinsMultiplierFor(scene.rig.character->GetFatCoefficient()), 8);
    }
}
