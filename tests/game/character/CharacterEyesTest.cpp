/*
 * Checks where the character's eye looks as food comes and goes. The fixture builds a character
 * and a separate eyes object, and the tests drive them through global events or by feeding the
 * character. They then read the current target, the single queued food and the eye's local angles.
 * Targets can be compared straight after an event, while angles are read after a stepped frame.
 */
#include "framework/core/Extensions.h"
#include "game/character/CharacterEyes.h"
#include "tests/game/character/CharacterFixture.h"

using namespace CharacterTesting;
using Engine::Vector3;
using Gulpo::CharacterEyes;
using Gulpo::Food;

namespace {

struct EyesTest : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        Load(Tuning{});
        rig = BuildCharacter();
        // The eye and the home target are assigned while the scope is open, so the component is
        // fully wired when SetUp returns.
        Engine::World::BuildScope scope;
        GameObject* object = GameObject::Create("eyes");
        eyes = object->AddComponent<CharacterEyes>();
        GameObject* eye = GameObject::Create("eye");
        eye->transform()->SetParent(object->transform());
        GameObject* home = GameObject::Create("look at");
        // Home lies straight ahead on z, so a food at the same point must leave both angles at 0,
        // as the first case of the limits test expects.
        home->transform()->SetPosition({0, 0, 10});
        eyes->eye = eye->transform();
        eyes->defaultLookAtTarget = home->transform();
    }
    void StartLevel() {
        Events::AfterGenerationReset.Call();
        Events::GameStarted.Call();
    }
    Food* FoodAt(Vector3 position) {
        Food* food = MakeFood(true);
        food->transform()->SetPosition(position);
        return food;
    }
    // The eye's local angles, each in (-180, 180].
    Vector3 EyeAngles() const {
        Vector3 e = eyes->eye->localEulerAngles();
        // Wrapping lets a turn to the left compare as -24 where an unwrapped angle could read 336.
        return {GetWrappedAngle(e.x), GetWrappedAngle(e.y), GetWrappedAngle(e.z)};
    }

    CharacterRig rig;
    CharacterEyes* eyes = nullptr;
};

}  // namespace

TEST_F(EyesTest, foods_are_followed_one_at_a_time_with_one_waiting) {
    StartLevel();
    Food* foods[4] = {FoodAt({-2, 0, 5}), FoodAt({-1, 0, 5}), FoodAt({1, 0, 5}), FoodAt({2, 0, 5})};
    enum Action { Start, Stop };
    constexpr int kHome = -1;
    // One event and the state expected right after it. The rows share one pair of eyes and build
    // on each other, so a row can't be moved or dropped without recomputing those below it.
    struct Step {
        Action action;
        int food;
        int target;  // index of the food looked at, or kHome
        int queued;  // index of the waiting food, or kHome for none
    };
    const Step script[] = {
        {Start, 0, 0, kHome},  // the first is followed at once
        {Start, 1, 0, 1},      // the second waits
        {Start, 2, 0, 2},      // a third takes its place in the queue
        {Stop, 0, 2, kHome},   // the end of the first turns the eye to the waiting one
        {Start, 3, 2, 3},
        {Stop, 3, kHome, kHome},  // the waiting one ends: home, although 2 is still followed
        {Start, 1, 1, kHome},
        {Stop, 1, kHome, kHome},  // after the last, home
    };
    for (const Step& s : script) {
        SCOPED_TRACE(testing::Message() << (s.action == Start ? "start " : "stop ") << s.food);
        if (s.action == Start) {
            Events::PlayerEyesStartTrackFood.Call(foods[s.food]);
        } else {
            Events::PlayerEyesStopTrackFood.Call(foods[s.food]);
        }
        // Home is compared as a transform, so kHome needs its own branch here and must never be
        // used as an index into foods.
        Engine::Transform* target =
            s.target == kHome ? eyes->defaultLookAtTarget : foods[s.target]->transform();
        EXPECT_EQ(eyes->GetCurrentTarget(), target);
        EXPECT_EQ(eyes->GetNextLookAtFood(), s.queued == kHome ? nullptr : foods[s.queued]);
    }
}

// Starting to vomit turns the eye home at once, even from a food it was following. Start events
// that come meanwhile only fill the single queue slot, so the second food pushes out the first.
TEST_F(EyesTest, while_the_character_vomits_every_food_waits_in_the_queue) {
    StartLevel();
    Food* first = FoodAt({-1, 0, 5});
    Food* second = FoodAt({1, 0, 5});
    Events::PlayerEyesStartTrackFood.Call(first);
    rig.character->OnEatFood(MakeFood(false));
    EXPECT_EQ(eyes->GetCurrentTarget(), eyes->defaultLookAtTarget);
    Events::PlayerEyesStartTrackFood.Call(first);
    Events::PlayerEyesStartTrackFood.Call(second);
    EXPECT_EQ(eyes->GetCurrentTarget(), eyes->defaultLookAtTarget);
    EXPECT_EQ(eyes->GetNextLookAtFood(), second);
    // One frame past the vomiting delay, 1.55 s or 31 frames, so the end of vomiting has certainly
    // been handled.
    Run(tuning.vomitingDelay + kFrame);
    EXPECT_EQ(eyes->GetCurrentTarget(), second->transform());
    EXPECT_EQ(eyes->GetNextLookAtFood(), nullptr);

    // With nothing waiting the end of vomiting sends the eye home.
    rig.character->OnEatFood(MakeFood(false));
    Run(tuning.vomitingDelay + kFrame);
    EXPECT_EQ(eyes->GetCurrentTarget(), eyes->defaultLookAtTarget);
}

// Winning the level changes only the target. The waiting food survives until the next level reset,
// which empties the queue.
TEST_F(EyesTest, the_turn_to_the_weigher_looks_home_and_keeps_the_queue) {
    StartLevel();
    Food* first = FoodAt({-1, 0, 5});
    Food* second = FoodAt({1, 0, 5});
    Events::PlayerEyesStartTrackFood.Call(first);
    Events::PlayerEyesStartTrackFood.Call(second);
    Events::GameSucceed.Call();
    EXPECT_EQ(eyes->GetCurrentTarget(), eyes->defaultLookAtTarget);
    EXPECT_EQ(eyes->GetNextLookAtFood(), second);
    Events::AfterGenerationReset.Call();
    EXPECT_EQ(eyes->GetNextLookAtFood(), nullptr);
}

TEST_F(EyesTest, the_eye_stays_within_its_limits_and_never_rolls) {
    eyes->lerp = 100;  // snaps every frame
    StartLevel();
    struct Case {
        Vector3 target;
        float x, y;
    };
    // The limits are 24 degrees sideways and 14 up or down, with up negative. {-100, 0, 1} lies
    // about 89 degrees to the left and gives -24. The last case is behind the eye, about 179
    // degrees to the right and 45 down, and still gives 24 and 14.
    for (Case c : {Case{{0, 0, 10}, 0, 0}, Case{{-100, 0, 1}, 0, -24}, Case{{100, 0, 1}, 0, 24},
                   Case{{0, 100, 1}, -14, 0}, Case{{0, -100, 1}, 14, 0},
                   Case{{-100, 100, 1}, -14, -24}, Case{{1, -100, -100}, 14, 24}}) {
        SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y << ", " << c.target.z);
        Food* food = FoodAt(c.target);
        Events::PlayerEyesStartTrackFood.Call(food);
        Run(kFrame);
        Vector3 angles = EyeAngles();
        EXPECT_NEAR(angles.x, c.x, 0.05f);
        EXPECT_NEAR(angles.y, c.y, 0.05f);
        EXPECT_NEAR(angles.z, 0, 0.05f);
        // Without this stop the next case's food would wait in the queue and the eye would keep
        // its old aim.
        Events::PlayerEyesStopTrackFood.Call(food);
    }
}

TEST_F(EyesTest, the_eye_eases_towards_its_aim_and_a_long_frame_snaps) {
    StartLevel();
    Events::PlayerEyesStartTrackFood.Call(FoodAt({-10, 0, 10}));  // 45 degrees left: clamped
    struct Case {
        float lerp, deltaTime, y;
    };
    // One frame covers lerp x deltaTime of the way; 4 x 0.3 >= 1 arrives.
    for (Case c : {Case{2, 0.05f, -2.4f}, Case{4, 0.3f, -24}}) {
        SCOPED_TRACE(c.lerp);
        // Both cases start from a straight look, so the result depends on one frame alone: 2 x
        // 0.05 is a tenth of the way to -24, which is -2.4.
        eyes->eye->SetLocalRotation(Engine::Quaternion::identity());
        eyes->lerp = c.lerp;
        world.Step(c.deltaTime);
        EXPECT_NEAR(EyeAngles().y, c.y, 0.05f);
    }
}
