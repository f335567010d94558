/*
 * Checks how eating changes the character's shape, mood and state over a level. Healthy items add
 * points to fatness, then smile, then head scale, each up to 100, while a junk item takes them
 * back in reverse order during a timed bout of vomiting. Tests bring the character to a known
 * point with Fed or VomitingRig, raise an event or feed it once more, step the world to exact
 * moments and read blend shapes, scales, animator and event log. State changes and events come at
 * once inside the call, whereas the shown values move over several frames.
 */
#include <cmath>

#include "tests/game/character/CharacterFixture.h"

using namespace CharacterTesting;
using Gulpo::Character;

namespace {

constexpr float kNear = 0.01f;

struct CharacterTest : GameFixture {
    // Resets and starts a level, then feeds `healthy` healthy items and lets each gain finish.
    CharacterRig Fed(const Tuning& t, int healthy) {
        Load(t);
        CharacterRig rig = BuildCharacter();
        ResetAndStart();
        for (int i = 0; i < healthy; ++i) {
            rig.character->OnEatFood(MakeFood(true));
            // A gain takes 0.15 s, so four frames finish it before the next item. The test of
            // gains cut short shows what happens otherwise.
            Run(0.2f);
        }
        return rig;
    }
    // Three healthy items at a junk impact of one half, then junk: half a second into vomiting.
    CharacterRig VomitingRig() {
        Tuning t;
        t.junkImpact = 0.5f;
        CharacterRig rig = Fed(t, 3);
        rig.character->OnEatFood(MakeFood(false));
        // A third of the 1.5 s delay: the face is fully in, the loss of fat is under way and the
        // end is still a second off.
        Run(0.5f);
        return rig;
    }
    // Steps until `seconds` have passed since `startFrame`.
    void RunUntil(int startFrame, float seconds) {
        // The target is counted from startFrame and not from the last call, so a series of checks
        // doesn't add up rounding errors. A moment already past runs no frames.
        int target = startFrame + static_cast<int>(std::lround(seconds / kFrame));
        while (world.clock().frameCount < target) {
            world.Step(kFrame);
        }
    }
    int Frame() { return world.clock().frameCount; }
};

}  // namespace

TEST_F(CharacterTest, healthy_food_fills_fatness_then_smile_then_head_scale) {
    // Four healthy items: a step of 25, a budget of 75 per item.
    struct Case {
        int eaten;
        float fatty, smile, headScale, coefficient;
    };
    // Each item brings 75 points. The second puts 25 into fatness and 50 into smile, the third 50
    // into smile and 25 into head scale, the fourth fills head scale, and the fifth finds
    // everything full. The coefficient is the sum over 300, for example 225 / 300 = 0.75 after
    // three.
    for (Case c :
         {Case{1, 75, 0, 0, 0.25f}, Case{2, 100, 50, 0, 0.5f}, Case{3, 100, 100, 25, 0.75f},
          Case{4, 100, 100, 100, 1.0f}, Case{5, 100, 100, 100, 1.0f}}) {
        SCOPED_TRACE(c.eaten);
        // Declared before Fed so that the items eaten there are counted.
        EventLog log;
        CharacterRig rig = Fed(Tuning{}, c.eaten);
        EXPECT_NEAR(rig.Fatty(), c.fatty, kNear);
        EXPECT_NEAR(rig.body->GetBlendShapeWeight(0), c.fatty, kNear);
        EXPECT_NEAR(rig.Smile(), c.smile, kNear);
        EXPECT_NEAR(rig.HeadScale(tuning.maxHeadScale), c.headScale, kNear);
        // The 0.5 is the default maxHeadScale minus 1, so a head scale of 25 gives 1.125. The head
        // grows along y while its x stays 1.
        float s = 1.0f + c.headScale / 100.0f * 0.5f;
        EXPECT_NEAR(rig.character->head->localScale().y, s, 1e-4f);
        EXPECT_NEAR(rig.character->head->localScale().x, 1.0f, 1e-6f);
        EXPECT_NEAR(rig.character->GetFatCoefficient(), c.coefficient, 1e-4f);
        EXPECT_EQ(log.Count("PlayerEatFood"), c.eaten);
        // Each case needs a level and a character of its own. SetUp also runs after the last case,
        // so that the framework's own TearDown has a fresh fixture to clear.
        TearDown();
        SetUp();
    }
}

TEST_F(CharacterTest, fatness_from_30_up_turns_on_the_mouth_and_vomiting_fixes) {
    // One healthy item of a level of n gives fatness 300 / n, with the mouth open (0).
    struct Case {
        int healthyOnLevel;
        float fatty, mouthFix, vomitingFix;
    };
    // The limit of 30 is inclusive: 300 / 11 is about 27.3 and leaves both fixes off, 300 / 10
    // turns them on. The mouth fix is the mean of mouth closure and fatness, here (0 + 30) / 2 =
    // 15, and the vomiting fix is a plain 0 or 1.
    for (Case c : {Case{11, 300.0f / 11.0f, 0, 0}, Case{10, 30, 15, 1}, Case{4, 75, 37.5f, 1}}) {
        SCOPED_TRACE(c.healthyOnLevel);
        Tuning t;
        t.healthy = c.healthyOnLevel;
        CharacterRig rig = Fed(t, 1);
        EXPECT_NEAR(rig.Fatty(), c.fatty, kNear);
        EXPECT_NEAR(rig.head->GetBlendShapeWeight(2), c.mouthFix, kNear);
        EXPECT_FLOAT_EQ(rig.head->GetBlendShapeWeight(5), c.vomitingFix);
        TearDown();
        SetUp();
    }
}

TEST_F(CharacterTest, junk_food_takes_back_head_scale_then_smile_then_fatness) {
    // A level of one junk item: its step is junkFoodFinalResultImpact x 100, the budget 3 steps.
    struct Case {
        int healthyEaten;
        float junkImpact;
        float fatty, smile, headScale;
    };
    // Three healthy items leave 100, 100 and 25. An impact of 0.25 costs 75: 25 from head scale
    // and 50 from smile. An impact of 0.5 costs 150 and reaches fatness, leaving 75. In the fourth
    // case 300 points are due but only 75 are there, and the values stop at 0. An impact of 0
    // still starts vomiting and takes nothing.
    for (Case c : {Case{3, 0.05f, 100, 100, 10}, Case{3, 0.25f, 100, 50, 0},
                   Case{3, 0.5f, 75, 0, 0}, Case{1, 1.0f, 0, 0, 0}, Case{3, 0.0f, 100, 100, 25}}) {
        SCOPED_TRACE(testing::Message() << c.healthyEaten << " eaten, impact " << c.junkImpact);
        Tuning t;
        t.junkImpact = c.junkImpact;
        CharacterRig rig = Fed(t, c.healthyEaten);
        rig.character->OnEatFood(MakeFood(false));
        // The smile shown settles only shortly after vomiting ends, so the wait goes 0.2 s beyond
        // the delay.
        Run(tuning.vomitingDelay + 0.2f);
        EXPECT_FALSE(rig.character->IsVomiting());
        EXPECT_NEAR(rig.Fatty(), c.fatty, kNear);
        EXPECT_NEAR(rig.Smile(), c.smile, kNear);
        EXPECT_NEAR(rig.HeadScale(tuning.maxHeadScale), c.headScale, kNear);
        EXPECT_NEAR(rig.character->GetFatCoefficient(), (c.fatty + c.smile + c.headScale) / 300,
                    1e-4f);
        TearDown();
        SetUp();
    }
}

TEST_F(CharacterTest, vomiting_follows_its_timeline) {
    // From fatness 100, smile 100, head scale 25, a budget of 150 ends at 75, 0, 0; d = 1.5 s.
    Tuning t;
    t.junkImpact = 0.5f;
    CharacterRig rig = Fed(t, 3);
    // Created after feeding, so the log holds the events of the vomiting alone.
    EventLog log;
    int start = Frame();
    rig.character->OnEatFood(MakeFood(false));
    EXPECT_TRUE(rig.character->IsVomiting());
    // Both events are raised inside OnEatFood, before any frame has run, and the start of vomiting
    // comes first.
    EXPECT_EQ(log.names, (std::vector<std::string>{"PlayerStartVomiting", "PlayerEatFood"}));
    EXPECT_TRUE(rig.animator->GetBool("isVomiting"));

    struct Point {
        float time;
        float smile, face;
        bool vomiting;
    };
    const int impact = Engine::Shader::PropertyToID("_Texture2Impact");
    // The face comes in over the first 0.35 s and goes out over the last 0.35 s before 1.5 s: at
    // 1.25 s there are 0.25 s left, which gives about 71. The smile is gone by 0.2 s, shows 50
    // again just after the end and has dropped to its new value of 0 by 1.7 s.
    for (Point p :
         {Point{0.05f, 50, 100 * 0.05f / 0.35f, true}, Point{0.2f, 0, 100 * 0.2f / 0.35f, true},
          Point{0.75f, 0, 100, true}, Point{1.25f, 0, 100 * 0.25f / 0.35f, true},
          Point{1.45f, 0, 100 * 0.05f / 0.35f, true}, Point{1.55f, 50, 0, false},
          Point{1.7f, 0, 0, false}}) {
        SCOPED_TRACE(p.time);
        RunUntil(start, p.time);
        EXPECT_NEAR(rig.Smile(), p.smile, 0.1f);
        EXPECT_NEAR(rig.Vomiting(), p.face, 0.1f);
        EXPECT_NEAR(rig.mouth->GetBlendShapeWeight(1), p.face, 0.1f);
        // The material value runs from 0 to 1 and the blend shapes from 0 to 100, hence the
        // division and the tighter tolerance.
        EXPECT_NEAR(rig.material->GetFloat(impact), p.face / 100, 1e-3f);
        EXPECT_EQ(rig.character->IsVomiting(), p.vomiting);
        // Comparing floats for equality works because the table holds the very same literals. If a
        // time is changed in the table alone, its extra checks are silently skipped.
        if (p.time == 0.2f) {  // the body waits for the face to be fully in
            EXPECT_NEAR(rig.Fatty(), 100, kNear);
            EXPECT_NEAR(rig.HeadScale(tuning.maxHeadScale), 25, kNear);
        } else if (p.time == 0.75f) {
            // Only proves that the loss is in progress, with a margin at both ends, and doesn't
            // fix the curve of the motion.
            EXPECT_GT(rig.Fatty(), 75.5f);
            EXPECT_LT(rig.Fatty(), 99.5f);
            EXPECT_GT(rig.HeadScale(tuning.maxHeadScale), 0.5f);
            EXPECT_LT(rig.HeadScale(tuning.maxHeadScale), 24.5f);
        } else if (p.time == 1.25f) {
            EXPECT_NEAR(rig.Fatty(), 75, kNear);
            EXPECT_NEAR(rig.HeadScale(tuning.maxHeadScale), 0, kNear);
        }
    }
    EXPECT_EQ(log.Count("PlayerStopVomiting"), 1);
    EXPECT_FALSE(rig.animator->GetBool("isVomiting"));
    EXPECT_NEAR(rig.character->GetFatCoefficient(), 0.25f, 1e-4f);
}

// Junk eaten while vomiting must not start a second bout or prolong the first. Either would show
// as a different count of PlayerStopVomiting or as fatness below 75.
TEST_F(CharacterTest, food_while_vomiting_is_reported_and_changes_nothing) {
    CharacterRig rig = VomitingRig();
    EventLog log;
    Gulpo::Food* healthy = MakeFood(true);
    Gulpo::Food* junk = MakeFood(false);
    rig.character->OnEatFood(healthy);
    rig.character->OnEatFood(junk);
    EXPECT_EQ(log.names, (std::vector<std::string>{"PlayerEatFood", "PlayerEatFood"}));
    EXPECT_EQ(log.eaten, (std::vector<Gulpo::Food*>{healthy, junk}));
    // Vomiting is already 0.5 s old, so this reaches 2 s, well past its end.
    Run(tuning.vomitingDelay);
    EXPECT_EQ(log.Count("PlayerStopVomiting"), 1);
    EXPECT_NEAR(rig.character->GetFatCoefficient(), 0.25f, 1e-4f);
    EXPECT_NEAR(rig.Fatty(), 75, kNear);
}

// Food is ignored without any event in three situations: before the first reset, after a reset but
// before the first tap, and once the level has been won.
TEST_F(CharacterTest, food_arriving_in_start_or_weight_raises_nothing) {
    Load(Tuning{});
    CharacterRig rig = BuildCharacter();
    EventLog log;
    rig.character->OnEatFood(MakeFood(false));  // before the first reset: no state yet
    Events::AfterGenerationReset.Call();
    rig.character->OnEatFood(MakeFood(true));
    rig.character->OnEatFood(MakeFood(false));
    Run(0.5f);
    Events::GameStarted.Call();
    // Follows GameStarted with no frame between, so the character leaves the eating state before
    // anything can be eaten.
    Events::GameSucceed.Call();
    rig.character->OnEatFood(MakeFood(true));
    rig.character->OnEatFood(MakeFood(false));
    Run(2.0f);
    EXPECT_EQ(log.Count("PlayerEatFood"), 0);
    EXPECT_EQ(log.Count("PlayerStartVomiting"), 0);
    EXPECT_FLOAT_EQ(rig.character->GetFatCoefficient(), 0);
    EXPECT_FLOAT_EQ(rig.Fatty(), 0);
}

TEST_F(CharacterTest, the_turn_to_the_weigher_closes_the_mouth_and_finishes_after_turn_delay) {
    CharacterRig rig = Fed(Tuning{}, 1);
    EventLog log;
    int start = Frame();
    Events::GameSucceed.Call();
    EXPECT_EQ(log.names, (std::vector<std::string>{"PlayerStartTurning"}));
    // The turn was requested by a trigger, and the animator needs one frame to act on it.
    Run(kFrame);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Turn"));
    RunUntil(start, tuning.turnDelay);
    EXPECT_NEAR(rig.MouthClose(), 0, kNear);
    // The mouth stays open for the whole turn delay and then closes over 0.3 s: 0.15 s in it
    // stands at 50. The finish event is raised only once the mouth is closed, so it hasn't come
    // yet here and has come by 0.35 s.
    RunUntil(start, tuning.turnDelay + 0.15f);
    EXPECT_NEAR(rig.MouthClose(), 50, 0.1f);
    EXPECT_EQ(log.Count("PlayerFinishTurning"), 0);
    RunUntil(start, tuning.turnDelay + 0.35f);
    EXPECT_NEAR(rig.MouthClose(), 100, kNear);
    EXPECT_NEAR(rig.mouth->GetBlendShapeWeight(0), 100, kNear);
    EXPECT_EQ(log.Count("PlayerFinishTurning"), 1);
    EXPECT_NEAR(rig.character->GetFatCoefficient(), 0.25f, 1e-4f);
}

// Winning ends the vomiting state at once, yet the points were already taken, so fatness and head
// scale still move on to 75 and 0 and the face fades out.
TEST_F(CharacterTest, game_succeed_while_vomiting_turns_and_the_fat_loss_runs_on) {
    CharacterRig rig = VomitingRig();
    EventLog log;
    Events::GameSucceed.Call();
    EXPECT_FALSE(rig.character->IsVomiting());
    EXPECT_FALSE(rig.animator->GetBool("isVomiting"));
    EXPECT_EQ(log.names, (std::vector<std::string>{"PlayerStopVomiting", "PlayerStartTurning"}));
    // The old timer would have run out 1 s into this wait. A second PlayerStopVomiting below would
    // betray it.
    Run(tuning.vomitingDelay + 0.5f);
    EXPECT_NEAR(rig.Fatty(), 75, kNear);
    EXPECT_NEAR(rig.HeadScale(tuning.maxHeadScale), 0, kNear);
    EXPECT_NEAR(rig.Vomiting(), 0, kNear);
    // The vomiting timer was cancelled: still turning, so food is ignored.
    rig.character->OnEatFood(MakeFood(true));
    EXPECT_EQ(log.Count("PlayerEatFood"), 0);
    EXPECT_EQ(log.Count("PlayerStopVomiting"), 1);
    EXPECT_EQ(log.Count("PlayerFinishTurning"), 1);
}

TEST_F(CharacterTest, a_reset_during_the_turn_cancels_the_finish) {
    CharacterRig rig = Fed(Tuning{}, 1);
    EventLog log;
    Events::GameSucceed.Call();
    // Stops at the moment the mouth would begin to close, with the finish still to come.
    Run(tuning.turnDelay);
    Events::AfterGenerationReset.Call();
    Run(2.0f);
    EXPECT_EQ(log.Count("PlayerFinishTurning"), 0);
    EXPECT_NEAR(rig.MouthClose(), 100, kNear);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(CharacterTest, a_reset_restores_the_start_pose_once) {
    CharacterRig rig = VomitingRig();
    Events::AfterGenerationReset.Call();
    EXPECT_FALSE(rig.character->IsVomiting());
    EXPECT_FALSE(rig.animator->GetBool("isVomiting"));  // rebound
    Run(2.0f);                                          // nothing of the old level runs on
    EXPECT_FLOAT_EQ(rig.MouthClose(), 100);
    EXPECT_FLOAT_EQ(rig.mouth->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(rig.Fatty(), 0);
    EXPECT_FLOAT_EQ(rig.Smile(), 0);
    EXPECT_FLOAT_EQ(rig.Vomiting(), 0);
    EXPECT_FLOAT_EQ(rig.character->body->localScale().x, 1);
    EXPECT_FLOAT_EQ(rig.material->GetFloat(Character::GetVomitingTextureImpact()), 0);
    EXPECT_FLOAT_EQ(rig.character->GetFatCoefficient(), 0);

    // Already in Start: a second reset neither rebinds nor resets.
    rig.animator->SetBool("isVomiting", true);
    rig.head->SetBlendShapeWeight(3, 40);
    Events::AfterGenerationReset.Call();
    EXPECT_TRUE(rig.animator->GetBool("isVomiting"));
    EXPECT_FLOAT_EQ(rig.Smile(), 40);
}

TEST_F(CharacterTest, a_gain_cut_short_catches_up_fatness_and_smile_but_loses_part_of_head_scale) {
    CharacterRig rig = Fed(Tuning{}, 0);
    rig.character->OnEatFood(MakeFood(true));
    Run(kFrame);  // a third of the way to fatness 75
    EXPECT_NEAR(rig.Fatty(), 25, kNear);
    // The second item arrives with fatness shown at 25 but due to reach 75. Its budget is still
    // split as if 75 had been reached: 25 to fatness and 50 to smile.
    rig.character->OnEatFood(MakeFood(true));
    Run(0.2f);
    EXPECT_NEAR(rig.Fatty(), 100, kNear);
    EXPECT_NEAR(rig.Smile(), 50, kNear);

    rig.character->OnEatFood(MakeFood(true));  // smile to 100, head scale to 25
    Run(kFrame);
    EXPECT_NEAR(rig.HeadScale(tuning.maxHeadScale), 25.0f / 3, kNear);
    // Head scale adds to what is shown instead, so the 16.7 points not yet shown are lost: 8.3 +
    // 75 = 83.3. The coefficient counts the lower value too, about 283.3 / 300.
    rig.character->OnEatFood(MakeFood(true));  // head scale from 8.3 by 75, not to 100
    Run(0.2f);
    EXPECT_NEAR(rig.Smile(), 100, kNear);
    EXPECT_NEAR(rig.HeadScale(tuning.maxHeadScale), 75 + 25.0f / 3, kNear);
    EXPECT_NEAR(rig.character->GetFatCoefficient(), (275 + 25.0f / 3) / 300, 1e-4f);
}

TEST_F(CharacterTest, healthy_food_while_the_mouth_opens_leaves_it_partly_closed) {
    Load(Tuning{});
    CharacterRig rig = BuildCharacter();
    Events::AfterGenerationReset.Call();
    Events::GameStarted.Call();
    // Two frames of an opening that takes 0.3 s, so a third is done and closure stands at 66.7.
    Run(0.1f);
    EXPECT_NEAR(rig.MouthClose(), 100 * 2.0f / 3, 0.1f);
    // Eating stops the opening where it is, and nothing resumes it in the second that follows.
    rig.character->OnEatFood(MakeFood(true));
    Events::GameStarted.Call();  // already ready to eat: no second opening
    Run(1.0f);
    EXPECT_NEAR(rig.MouthClose(), 100 * 2.0f / 3, 0.1f);
    // The fatness fix follows the mouth as it is shown.
    EXPECT_NEAR(rig.head->GetBlendShapeWeight(2), (rig.MouthClose() + 75) / 2, 0.1f);

    rig.character->OnEatFood(MakeFood(false));  // ready to eat again after vomiting opens it
    Run(tuning.vomitingDelay + 0.4f);
    EXPECT_NEAR(rig.MouthClose(), 0, kNear);
}
