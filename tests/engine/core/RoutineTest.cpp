/*
 * Tests routines, functions a behaviour calls once per frame for as long as they return true.
 * StartRoutine takes the first step at once, and later steps come after Update in each frame, so a
 * count of steps is one ahead of the frames since the start. The tests count steps or journal them
 * beside the updates of Host.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace Engine;

namespace {

struct Host : Behaviour {
    int updates = 0;
    std::vector<std::string>* journal = nullptr;
    void Update() override {
        ++updates;
        if (journal) {
            journal->push_back("Update");
        }
    }
};

// Mirrors a delayed action: subtract the frame's time, wait while time is left, then act.
Routine CountDown(float delay, int* fired) {
    float remaining = delay;
    return [remaining, fired]() mutable {
        // With a delay of 0 the first step still passes and takes the frame's time off; the next
        // one finds a negative rest and fires.
        if (remaining >= 0.0f) {
            remaining -= Time::deltaTime();
            return true;
        }
        ++*fired;
        return false;
    };
}

}  // namespace

TEST(Routine, a_zero_delay_runs_one_frame_later_never_in_the_frame_of_its_start) {
    World world;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    // Gives deltaTime a value above zero; with zero the first step would leave the rest at 0 and
    // wait a frame longer.
    world.Step(0.1f);
    int fired = 0;
    host->StartRoutine(CountDown(0.0f, &fired));
    EXPECT_EQ(fired, 0);
    world.Step(0.1f);
    EXPECT_EQ(fired, 1);
    world.Step(0.1f);
    EXPECT_EQ(fired, 1);
}

TEST(Routine, steps_after_update_once_per_frame) {
    World world;
    std::vector<std::string> journal;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    host->journal = &journal;
    world.Step(0.1f);
    journal.clear();
    int steps = 0;
    host->StartRoutine([&] {
        journal.push_back("step");
        // False on the third step ends the routine, so the last frame journals only its Update.
        return ++steps < 3;
    });
    world.Step(0.1f);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"step", "Update", "step", "Update", "step", "Update"}));
}

TEST(Routine, deactivation_and_destroy_stop_routines_but_disabling_does_not) {
    struct Case {
        const char* name;
        void (*stop)(Host*);
        int stepsAfterTwoFrames;
    };
    // Two steps are done before the stop, one at the start and one in the first frame; the
    // expected numbers include them. A null `stop` means stopping by handle.
    const Case cases[] = {
        {"deactivate", [](Host* h) { h->gameObject()->SetActive(false); }, 2},
        // The object lives to the end of the frame, so its routine still steps in it.
        {"destroy", [](Host* h) { GameObject::Destroy(h->gameObject()); }, 3},
        {"disable component", [](Host* h) { h->SetEnabled(false); }, 4},
        {"stop by handle", nullptr, 2},
    };
    for (const Case& c : cases) {
        World world;
        auto* host = GameObject::Create("h")->AddComponent<Host>();
        int steps = 0;
        RoutineHandle handle = host->StartRoutine([&] {
            ++steps;
            return true;
        });
        world.Step(0.1f);
        ASSERT_EQ(steps, 2) << c.name;
        if (c.stop) {
            c.stop(host);
        } else {
            host->StopRoutine(handle);
        }
        world.Step(0.1f);
        world.Step(0.1f);
        EXPECT_EQ(steps, c.stepsAfterTwoFrames) << c.name;
    }
}

TEST(Routine, routines_started_and_stopped_by_routines_stay_consistent) {
    World world;
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    int inner = 0;
    int outer = 0;
    // Declared ahead of the routine that captures it, and not yet assigned during the first step,
    // which runs inside StartRoutine. That is why the routine stops itself only on its second
    // step.
    RoutineHandle self;
    self = host->StartRoutine([&] {
        ++outer;
        if (outer == 2) {
            host->StartRoutine([&] { return ++inner < 100; });
            host->StopRoutine(self);
        }
        // Returning true does not revive a routine that has just been stopped.
        return true;
    });
    for (int i = 0; i < 5; ++i) {
        world.Step(0.1f);
    }
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 5);  // first step at start, then one per following frame
}
