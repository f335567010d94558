/*
 * Drives an Animator through a small three-state controller and checks the current state, the
 * parameters and the resulting local transforms. The fixture builds a character with a body and a
 * head, binds the controller to it and steps its world by a fixed amount, so expected poses can be
 * worked out by hand. Tests set parameters first and then step, because a transition is taken
 * during a step, not in the setter. Two tests at the end work without the fixture, one on binding
 * a clip to missing objects and one on curve evaluation alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

using namespace Engine;

namespace {

// An eighth of a second is exact in binary floating point, so adding it up gives no rounding error
// and tests can count on whole steps.
constexpr float kStep = 0.125f;
const int kIsVomiting = Animator::StringToHash("isVomiting");
const int kTurn = Animator::StringToHash("turn");

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A seated character: Idle bobs the body (looping), Vomiting leans the head forward while the
// bool is set, Turn swings the whole character round once per "turn" trigger and returns to
// Idle when its clip has played.
std::shared_ptr<AnimatorController> CharacterController() {
    // The second argument makes the clip loop. The other two clips leave it out and hold their
    // last key once they have played.
    auto idle = std::make_shared<AnimationClip>("Idle", true);
    idle->SetCurve("Body", AnimatedProperty::LocalPosition,
                   {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1.0f, {0, 0, 0}}});
    auto vomit = std::make_shared<AnimationClip>("Vomit");
    // Paths are relative to the object that holds the animator, so this one needs a child named
    // Body with a child named Head. The empty path used by the Turn clip is the animator's own
    // object.
    vomit->SetCurve("Body/Head", AnimatedProperty::LocalEulerAngles,
                    {{0.0f, {0, 0, 0}}, {0.5f, {40, 0, 0}}});
    vomit->SetCurve("Body/Head", AnimatedProperty::LocalScale,
                    {{0.0f, {1, 1, 1}}, {0.5f, {1, 2, 1}}});
    auto turn = std::make_shared<AnimationClip>("Turn");
    turn->SetCurve("", AnimatedProperty::LocalEulerAngles, {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}});

    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("isVomiting", AnimatorControllerParameterType::Bool);
    controller->AddParameter("turn", AnimatorControllerParameterType::Trigger);
    // Idle is the first state added, and the controller starts in it without any call here that
    // names a default.
    AnimatorState* idleState = controller->AddState("Idle", idle);
    AnimatorState* vomitState = controller->AddState("Vomiting", vomit);
    AnimatorState* turnState = controller->AddState("Turn", turn);
    idleState->AddTransition(vomitState).AddCondition(AnimatorConditionMode::If, "isVomiting");
    vomitState->AddTransition(idleState).AddCondition(AnimatorConditionMode::IfNot, "isVomiting");
    idleState->AddTransition(turnState).AddCondition(AnimatorConditionMode::If, "turn");
    // This transition has no condition. Its exit time alone brings the character back, after the
    // one second that the Turn clip lasts.
    AnimatorStateTransition& back = turnState->AddTransition(idleState);
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return controller;
}

struct AnimatorTest : testing::Test {
    void SetUp() override {
        // Far longer than the few seconds a test plays, so fixed steps stay out of the way of the
        // frame steps.
        Time::SetFixedDeltaTime(1000.0f);
        Log::SetEcho(false);
        World::BuildScope scope;
        character = GameObject::Create("character");
        body = GameObject::Create("Body")->transform();
        head = GameObject::Create("Head")->transform();
        body->SetParent(character->transform());
        head->SetParent(body);
        // The resting pose differs on purpose from the clips' keys: scale 1.5 against 1 and 2,
        // body height -0.4 against 0 and 1. A test can therefore tell a restored pose from a
        // sampled one.
        head->SetLocalPosition({0, 3, 0});
        head->SetLocalScale({1.5f, 1.5f, 1.5f});
        body->SetLocalPosition({0, -0.4f, 0});
        animator = character->AddComponent<Animator>();
        animator->SetController(CharacterController());
    }
    // The echo setting is shared by the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { Log::SetEcho(true); }
    // Steps until the summed time reaches the given length: 1.0 takes 8 steps, and a length
    // between steps rounds up, so 0.3 would take 3. The step that takes a transition leaves the
    // new state at time zero, so a run that begins with one plays one step less of the new clip.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            world.Step(kStep);
        }
    }
    bool In(const char* state) const {
        return animator->GetCurrentAnimatorStateInfo().IsName(state);
    }

    World world;
    GameObject* character = nullptr;
    Transform* body = nullptr;
    Transform* head = nullptr;
    Animator* animator = nullptr;
};

// Sets a trigger in its own Update, which runs before the animator's update of the frame.
struct TurnInUpdate : Behaviour {
    Animator* animator = nullptr;
    void Update() override {
        animator->SetTrigger(kTurn);
        animator = nullptr;
    }
};

}  // namespace

TEST_F(AnimatorTest, starts_in_the_default_state_with_default_parameters) {
    EXPECT_TRUE(In("Idle"));
    EXPECT_FALSE(animator->GetBool(kIsVomiting));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().shortNameHash,
              Animator::StringToHash("Idle"));
}

TEST_F(AnimatorTest, a_trigger_moves_to_its_state_once_because_the_transition_consumes_it) {
    animator->SetTrigger(kTurn);
    world.Step(kStep);
    EXPECT_TRUE(In("Turn"));
    // Eight steps bring Turn from zero to its exit time of 1.0, so the last of them is back in
    // Idle. The further second would enter Turn again if the trigger were still set.
    Run(1.0f);
    EXPECT_TRUE(In("Idle"));
    Run(1.0f);
    EXPECT_TRUE(In("Idle"));

    animator->SetTrigger("turn");
    world.Step(kStep);
    EXPECT_TRUE(In("Turn"));
}

TEST_F(AnimatorTest, a_trigger_waits_for_a_transition_that_uses_it_unless_it_is_reset) {
    animator->SetBool(kIsVomiting, true);
    world.Step(kStep);
    // Vomiting has no transition on this trigger, so it stays pending. Each step takes one
    // transition at most: the first after the bool is cleared reaches Idle, and the next one uses
    // the trigger.
    animator->SetTrigger(kTurn);
    Run(0.5f);
    EXPECT_TRUE(In("Vomiting"));
    animator->SetBool(kIsVomiting, false);
    world.Step(kStep);
    EXPECT_TRUE(In("Idle"));
    world.Step(kStep);
    EXPECT_TRUE(In("Turn"));

    Run(1.25f);
    ASSERT_TRUE(In("Idle"));
    animator->SetTrigger(kTurn);
    animator->ResetTrigger(kTurn);
    Run(0.5f);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, a_bool_transition_goes_and_comes_back) {
    animator->SetBool(kIsVomiting, true);
    EXPECT_TRUE(animator->GetBool("isVomiting"));
    world.Step(kStep);
    EXPECT_TRUE(In("Vomiting"));
    Run(1.0f);
    EXPECT_TRUE(In("Vomiting"));
    animator->SetBool(kIsVomiting, false);
    world.Step(kStep);
    EXPECT_TRUE(In("Idle"));
    Run(1.0f);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, clips_drive_position_rotation_and_scale_of_named_descendants) {
    Run(0.25f);
    ExpectNear(body->localPosition(), {0, 0.5f, 0});
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-6f);

    animator->SetBool(kIsVomiting, true);
    world.Step(kStep);
    // Vomiting was entered at time zero, so two steps reach 0.25 s, halfway to the key at 0.5 s:
    // 20 of 40 degrees, and a scale of 1.5 between 1 and 2.
    Run(0.25f);
    ExpectNear(head->localEulerAngles(), {20, 0, 0});
    ExpectNear(head->localScale(), {1, 1.5f, 1});
    Run(1.0f);
    ExpectNear(head->localEulerAngles(), {40, 0, 0});
    ExpectNear(head->localScale(), {1, 2, 1});
    ExpectNear(head->localPosition(), {0, 3, 0});
}

TEST_F(AnimatorTest, a_looping_clip_wraps_while_its_normalized_time_counts_the_loops) {
    Run(1.25f);
    // Time 1.25 wraps to 0.25 in the one-second clip, halfway up to the key at 0.5 s.
    ExpectNear(body->localPosition(), {0, 0.5f, 0});
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_NEAR(info.normalizedTime, 1.25f, 1e-5f);
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
}

TEST_F(AnimatorTest, speed_scales_how_fast_the_state_plays) {
    animator->speed = 2.0f;
    Run(0.25f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-6f);
    ExpectNear(body->localPosition(), {0, 1, 0});
}

TEST_F(AnimatorTest, values_the_current_clip_does_not_animate_go_back_to_the_recorded_pose) {
    animator->SetBool(kIsVomiting, true);
    Run(1.0f);
    ExpectNear(head->localScale(), {1, 2, 1});
    animator->SetBool(kIsVomiting, false);
    world.Step(kStep);
    ExpectNear(head->localScale(), {1.5f, 1.5f, 1.5f});
    ExpectNear(head->localEulerAngles(), {0, 0, 0});
}

TEST_F(AnimatorTest, rebind_returns_to_the_default_state_parameters_and_recorded_pose) {
    Run(0.25f);
    animator->SetBool(kIsVomiting, true);
    Run(0.75f);
    ASSERT_TRUE(In("Vomiting"));
    ExpectNear(head->localScale(), {1, 2, 1});
    // Vomiting does not animate the body, so leaving Idle has already put it back at -0.4.
    ExpectNear(body->localPosition(), {0, -0.4f, 0});
    // Still pending when the animator is rebound. If it survived, the run at the end would leave
    // Idle for Turn.
    animator->SetTrigger(kTurn);

    animator->Rebind();

    EXPECT_TRUE(In("Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_FALSE(animator->GetBool(kIsVomiting));
    ExpectNear(head->localScale(), {1.5f, 1.5f, 1.5f});
    ExpectNear(head->localEulerAngles(), {0, 0, 0});
    Run(1.0f);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, rebind_mid_clip_puts_the_animated_values_back) {
    animator->SetTrigger(kTurn);
    // One step enters Turn and three play it, so the angle is 0.375 of 90 degrees, about 34.
    Run(0.5f);
    ASSERT_GT(character->transform()->localEulerAngles().y, 10.0f);
    Run(0.25f);
    animator->SetTrigger(kTurn);
    animator->Rebind();
    ExpectNear(character->transform()->localEulerAngles(), {0, 0, 0});
    // The body is at its recorded height, not at 0 where Idle's first key would put it: rebinding
    // restores the pose without sampling the default clip.
    ExpectNear(body->localPosition(), {0, -0.4f, 0});
}

TEST_F(AnimatorTest, a_destroyed_descendant_is_no_longer_animated_and_the_rest_goes_on) {
    animator->SetBool(kIsVomiting, true);
    world.Step(kStep);
    // Destroyed while the current clip is animating it. The later state change and the rebind must
    // then cope with curves whose target is gone.
    GameObject::Destroy(head->gameObject());
    Run(0.5f);
    animator->SetBool(kIsVomiting, false);
    Run(0.5f);
    animator->Rebind();
    Run(0.25f);
    ExpectNear(body->localPosition(), {0, 0.5f, 0});
    EXPECT_EQ(body->childCount(), 0);
}

TEST_F(AnimatorTest, a_parameter_set_in_update_takes_effect_in_the_same_frame) {
    character->AddComponent<TurnInUpdate>()->animator = animator;
    world.Step(kStep);
    EXPECT_TRUE(In("Turn"));
}

TEST_F(AnimatorTest, unknown_parameters_and_parameters_of_the_other_type_warn_and_change_nothing) {
    Log::Sink sink;
    // Three mismatches, one warning each: an unknown hash, a trigger set as a bool and a bool set
    // as a trigger. The second must not arm the trigger, or the step below would enter Turn.
    animator->SetBool(Animator::StringToHash("isHappy"), true);
    animator->SetBool(kTurn, true);
    animator->SetTrigger(kIsVomiting);
    EXPECT_FALSE(animator->GetBool(kIsVomiting));
    world.Step(kStep);
    EXPECT_TRUE(In("Idle"));
    EXPECT_EQ(sink.Count(Log::Level::Warning), 3);
    EXPECT_TRUE(sink.Contains("animator on \"character\" has no bool parameter"));
}

TEST_F(AnimatorTest, re_enabling_starts_over_unless_it_keeps_its_state) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeps its state" : "starts over");
        // Clears what the previous pass left behind, so both passes begin in Idle with the bool
        // unset.
        animator->Rebind();
        animator->keepAnimatorStateOnDisable = keep;
        animator->SetBool(kIsVomiting, true);
        Run(1.0f);
        character->SetActive(false);
        character->SetActive(true);
        // Checked without a step in between, so the reset has to come from switching the object
        // off and on, not from a later update.
        EXPECT_EQ(In("Vomiting"), keep);
        EXPECT_EQ(animator->GetBool(kIsVomiting), keep);
    }
}

TEST_F(AnimatorTest, a_disabled_animator_holds_its_pose) {
    animator->SetBool(kIsVomiting, true);
    Run(0.25f);
    animator->SetEnabled(false);
    // A copy taken at 0.125 s into the clip, at 10 degrees. Were the animator still running, the
    // next second would carry the head to 40.
    const Vector3 held = head->localEulerAngles();
    Run(1.0f);
    ExpectNear(head->localEulerAngles(), held);
}

TEST(AnimatorBindingTest, a_clip_path_with_nothing_below_warns_and_animates_the_rest) {
    World world;
    Log::SetEcho(false);
    // Created before the controller is set, so it catches the warning whether that comes on
    // binding or on the first step.
    Log::Sink sink;
    auto clip = std::make_shared<AnimationClip>("Wave");
    clip->SetCurve("Arm", AnimatedProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}});
    clip->SetCurve("", AnimatedProperty::LocalScale, {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Wave", clip);
    GameObject* go = GameObject::Create("robot");
    go->AddComponent<Animator>()->SetController(controller);
    world.Step(0.25f);
    EXPECT_TRUE(sink.Contains("clip \"Wave\" animates \"Arm\", which is not below it"));
    // A quarter of the way from 1 to 3 gives 1.5, which shows that the missing Arm did not stop
    // the clip's other curve.
    ExpectNear(go->transform()->localScale(), {1.5f, 1.5f, 1.5f});
    Log::SetEcho(true);
}

TEST(AnimationClipTest, curves_interpolate_linearly_and_hold_outside_their_keys) {
    AnimationClip clip("Slide");
    // The keys are given out of order, so the checks below also depend on the clip sorting them by
    // time.
    clip.SetCurve("", AnimatedProperty::LocalPosition,
                  {{2.0f, {4, 0, 0}}, {0.0f, {0, 0, 0}}, {1.0f, {1, 2, 0}}});
    const AnimationClip::Curve& curve = clip.curves()[0];
    struct Case {
        float time;
        Vector3 value;
    };
    // At 1.75 the value lies three quarters of the way from (1, 2, 0) to (4, 0, 0), which is
    // (3.25, 0.5, 0). Times -1 and 3 fall outside the keys and give the first and the last value.
    for (Case c : {Case{-1.0f, {0, 0, 0}}, Case{0.5f, {0.5f, 1, 0}}, Case{1.0f, {1, 2, 0}},
                   Case{1.75f, {3.25f, 0.5f, 0}}, Case{3.0f, {4, 0, 0}}}) {
        SCOPED_TRACE(c.time);
        ExpectNear(AnimationClip::Evaluate(curve, c.time), c.value);
    }
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    // Past the end, a clip that does not loop stays at its length of 2. Once looping, time 3 wraps
    // to 1.
    EXPECT_FLOAT_EQ(clip.ClipTime(3.0f), 2.0f);
    clip.SetLooping(true);
    EXPECT_FLOAT_EQ(clip.ClipTime(3.0f), 1.0f);
}
