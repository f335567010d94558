/*
 * Checks when a tap fires the pusher and how its arm and gear move. The fixture adds a game
 * manager and a pusher with two bare models to the usual character, and tests work by raising
 * PointerDown and stepping the world. A reset followed by one tap starts the level; later taps are
 * strokes, which raise PusherTriggered at the end of the forward swing. Vomiting, a won level or a
 * swing still going forward makes a tap count for nothing.
 */
#include "framework/core/PoolsManager.h"
#include "game/rules/GameManager.h"
#include "game/rules/Pusher.h"
#include "game/rules/PusherAnimation.h"
#include "tests/game/character/CharacterFixture.h"

using namespace CharacterTesting;
using Engine::Quaternion;
using Tessel::Core::Base;

namespace {

// An empty component, enough to give the animation a transform to rotate.
struct Model : Base {};

struct PusherTest : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        Load(Tuning{});
        rig = BuildCharacter();
        Engine::World::BuildScope scope;
        Tessel::Core::PoolsManager::initializer().Rearm();
        GameObject::Create("game")->AddComponent<Gulpo::GameManager>();
        pusherObject = GameObject::Create("pusher");
        Gulpo::Pusher* pusher = pusherObject->AddComponent<Gulpo::Pusher>();
        auto* animation = pusherObject->AddComponent<Gulpo::PusherAnimation>();
        pusher->pusherAnimation = animation;
        animation->pusherModel = arm = ModelUnder("arm", pusherObject);
        animation->pusherGearModel = gear = ModelUnder("gear", pusherObject);
    }
    // The level reset behind the splash, then the first tap, which starts the level.
    void ResetAndTapToStart() {
        Events::RequestForceReset.Call();
        Press();
    }
    void Press() { Events::PointerDown.Call(); }
    static float Angle(Base* model) {
        // The size of the rotation without its direction, between 0 and 180 degrees. The gear's
        // 170 still fits; a turn beyond 180 would read as a smaller angle.
        return Quaternion::Angle(Quaternion::identity(), model->GetLocalRotation());
    }

    CharacterRig rig;
    GameObject* pusherObject = nullptr;
    Base* arm = nullptr;
    Base* gear = nullptr;

private:
    static Base* ModelUnder(const char* name, GameObject* parent) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetParent(parent->transform());
        return object->AddComponent<Model>();
    }
};

}  // namespace

TEST_F(PusherTest, the_tap_that_starts_the_level_fires_no_stroke) {
    EventLog log;
    ResetAndTapToStart();
    Run(1.0f);
    EXPECT_EQ(log.Count("PusherTriggered"), 0);
    EXPECT_FLOAT_EQ(Angle(arm), 0);
    // With a swing of 0.2 s, the trigger must fall between the checks at 0.15 s and 0.25 s.
    Press();
    Run(0.15f);
    EXPECT_EQ(log.Count("PusherTriggered"), 0);
    Run(0.1f);
    EXPECT_EQ(log.Count("PusherTriggered"), 1);
}

TEST_F(PusherTest, presses_in_the_forward_swing_are_ignored_and_in_the_return_swing_accepted) {
    ResetAndTapToStart();
    EventLog log;
    // pusherAnimationTime 0.2: forward 0 .. 0.2, trigger, return 0.2 .. 0.4.
    struct Moment {
        float time;
        bool press;
        int triggers;
    };
    // The press at 0.1 is dropped and not saved for later, as the unchanged count at 0.45 shows.
    // The press at 0.3 starts a new forward swing that ends at 0.5, so the second trigger is seen
    // at 0.55 and no third by 1.2.
    const Moment timeline[] = {{0.0f, true, 0},   {0.1f, true, 0}, {0.15f, false, 0},
                               {0.25f, false, 1}, {0.3f, true, 1}, {0.45f, false, 1},
                               {0.55f, false, 2}, {1.2f, false, 2}};
    float now = 0.0f;
    for (const Moment& m : timeline) {
        SCOPED_TRACE(m.time);
        // Table times count from the first press, so only the difference is run. The times must
        // rise and be multiples of kFrame.
        Run(m.time - now);
        now = m.time;
        if (m.press) {
            Press();
        }
        EXPECT_EQ(log.Count("PusherTriggered"), m.triggers);
        if (m.time == 0.3f) {  // the new stroke starts from the arm's way back
            EXPECT_GT(Angle(arm), 1);
            EXPECT_LT(Angle(arm), 89);
        }
    }
    EXPECT_NEAR(Angle(arm), 0, 0.01f);
    EXPECT_NEAR(Angle(gear), 0, 0.01f);
}

TEST_F(PusherTest, a_stroke_swings_the_arm_to_90_degrees_and_turns_the_gear_forth_and_back) {
    ResetAndTapToStart();
    Press();
    Run(0.1f);
    EXPECT_GT(Angle(gear), 1);
    // Ends exactly at the turning point, the one moment when both parts are at their furthest.
    Run(0.1f);
    EXPECT_NEAR(Angle(arm), 90, 0.5f);
    EXPECT_NEAR(Angle(gear), 170, 0.5f);
    // The return swing needs 0.2 s; the rest is margin.
    Run(0.3f);
    EXPECT_NEAR(Angle(arm), 0, 0.01f);
    EXPECT_NEAR(Angle(gear), 0, 0.01f);
}

TEST_F(PusherTest, presses_while_the_character_vomits_are_ignored) {
    ResetAndTapToStart();
    EventLog log;
    rig.character->OnEatFood(MakeFood(false));
    Press();
    Run(1.0f);
    Press();
    // Brings the total to one frame past the vomiting delay, so the next press is the first that
    // can count.
    Run(tuning.vomitingDelay - 1.0f + kFrame);
    EXPECT_EQ(log.Count("PusherTriggered"), 0);
    Press();
    Run(0.25f);
    EXPECT_EQ(log.Count("PusherTriggered"), 1);
}

TEST_F(PusherTest, presses_after_the_level_is_won_do_nothing_until_the_next_level_starts) {
    ResetAndTapToStart();
    EventLog log;
    Events::GameSucceed.Call();
    Press();
    Run(1.0f);
    EXPECT_EQ(log.Count("PusherTriggered"), 0);
    ResetAndTapToStart();
    Press();
    Run(0.25f);
    // Exactly one: neither the press after the win nor the tap that started the new level has
    // fired a stroke.
    EXPECT_EQ(log.Count("PusherTriggered"), 1);
}

TEST_F(PusherTest, a_level_reset_puts_the_arm_and_the_gear_back_at_rest) {
    ResetAndTapToStart();
    Press();
    // In the middle of the return swing. The assertions make sure both parts are away from rest,
    // since otherwise the reset would prove nothing.
    Run(0.3f);
    ASSERT_GT(Angle(arm), 1);
    ASSERT_GT(Angle(gear), 1);
    Events::RequestForceReset.Call();
    EXPECT_FLOAT_EQ(Angle(arm), 0);
    EXPECT_FLOAT_EQ(Angle(gear), 0);
    // Shows that the interrupted swing doesn't go on and move the parts again.
    Run(1.0f);
    EXPECT_FLOAT_EQ(Angle(arm), 0);
    EXPECT_FLOAT_EQ(Angle(gear), 0);
}

TEST_F(PusherTest, a_pusher_destroyed_while_pushable_leaves_no_press_handler_behind) {
    Events::RequestForceReset.Call();
    // Counted after the reset, so the one handler added by the starting tap is the pusher's.
    int before = Events::PointerDown.subscriberCount();
    Press();
    EXPECT_EQ(Events::PointerDown.subscriberCount(), before + 1);
    GameObject::Destroy(pusherObject);
    // Steps a frame after the destroy call before the handlers are counted again.
    Run(kFrame);
    EXPECT_EQ(Events::PointerDown.subscriberCount(), before);
}
