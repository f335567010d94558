/*
 * Rides a SplineFollower along small belts and checks where it stands, what percent it has and
 * which callbacks ran in which frame. MakeBelt builds a spline with four triggers, Rider puts a
 * follower on it and turns its callbacks into journal entries, and RideToEnd steps the World until
 * an end entry is added. The tests then compare the journal with kOneRide or a variation of it.
 * The World is created before the belt and the Rider.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/spline/SplineFollower.h"

using namespace Engine;

namespace {

// A belt like the game's: four triggers in path order, added out of order on purpose.
Spline* MakeBelt(std::vector<Vector3> points) {
    auto* spline = GameObject::Create("belt")->AddComponent<Spline>();
    spline->SetPoints(std::move(points));
    // The name is the percent times ten cut to a whole number, so 0.6 becomes "t6". A percent such
    // as 0.25 would be named "t2" and clash with 0.2.
    for (double percent : {0.6, 0.2, 0.8, 0.4}) {
        spline->AddTrigger("t" + std::to_string(static_cast<int>(percent * 10)), percent);
    }
    return spline;
}

// The belt is 10 m long, which puts the triggers at x = 2, 4, 6 and 8.
Spline* StraightBelt() {
    return MakeBelt({{0, 0, 0}, {10, 0, 0}});
}

Spline* CurvedBelt() {
    return MakeBelt({{0, 0, 0}, {3, 0, 1}, {5, 1, 4}, {4, 0, 8}, {7, 0, 9}});
}

// A follower whose callbacks write into a journal: "t2", "t4", ... and "end@1".
struct Rider {
    GameObject* object = nullptr;
    SplineFollower* follower = nullptr;
    std::vector<std::string> journal;
    std::vector<int> frames;  // the frame of each journal entry

    // The follower is placed at 0 before the callbacks are set, so setting up leaves the journal
    // empty. Both callbacks capture this, so a Rider must stay alive and at its address while the
    // follower may call them.
    Rider(Spline* spline, float speed) {
        object = GameObject::Create("food");
        follower = object->AddComponent<SplineFollower>();
        follower->followSpeed = speed;
        follower->SetSpline(spline);
        follower->RebuildImmediate();
        follower->SetPercent(0.0);
        follower->onTriggerCrossed = [this](const SplineTrigger& t) { Note(t.name); };
        follower->onEndReached = [this](double p) {
            // std::to_string gives six decimals, "1.000000", and the first three characters leave
            // "1.0".
            Note("end@" + std::to_string(p).substr(0, 3));
        };
    }
    void Note(std::string entry) {
        journal.push_back(std::move(entry));
        frames.push_back(Time::frameCount());
    }
};

const std::vector<std::string> kOneRide = {"t2", "t4", "t6", "t8", "end@1.0"};

// Steps until the end is reported (or a frame limit passes); returns the frames stepped.
int RideToEnd(World& world, Rider& rider, float dt, int limit = 100000) {
    int frames = 0;
    const auto ends = [&] {
        return std::count(rider.journal.begin(), rider.journal.end(), "end@1.0");
    };
    const auto before = ends();
    while (ends() == before && frames < limit) {
        world.Step(dt);
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(SplineFollower, reaches_the_end_after_length_over_speed_and_reports_everything_once) {
    struct Case {
        const char* name;
        // A function rather than a finished belt, so that the belt is created inside the World of
        // its own case.
        Spline* (*belt)();
        float speed;
        float dt;
    };
    const Case cases[] = {
        {"straight, 60 fps", &StraightBelt, 2.5f, 1.0f / 60.0f},
        {"curved, 60 fps", &CurvedBelt, 3.0f, 1.0f / 60.0f},
        {"curved, 30 fps", &CurvedBelt, 1.7f, 1.0f / 30.0f},
        // 4 m per frame on a 10 m belt: the second frame passes 0.4 and 0.6 together.
        {"two triggers in one frame", &StraightBelt, 12.0f, 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        World world;
        Spline* belt = c.belt();
        Rider rider(belt, c.speed);
        const int frames = RideToEnd(world, rider, c.dt);
        const float expected = belt->length() / c.speed;
        // Frames are whole, so the ride may overrun by up to one. At 12 m/s the 10 m belt needs
        // 0.83 s, but three frames of 1/3 s make 1.0 s.
        EXPECT_LE(std::fabs(frames * c.dt - expected), c.dt) << c.name;
        EXPECT_EQ(rider.journal, kOneRide) << c.name;
        // Compared exactly: the last step has to be clamped to 1.0, not just come near it.
        EXPECT_EQ(rider.follower->percent(), 1.0) << c.name;
        const Vector3 end = belt->EvaluatePosition(1.0);
        EXPECT_LT(Vector3::Distance(rider.object->transform()->position(), end), 1e-4f) << c.name;
        for (int i = 0; i < 30; ++i) {
            world.Step(c.dt);
        }
        EXPECT_EQ(rider.journal, kOneRide) << c.name << ": nothing more once at the end";
    }
}

TEST(SplineFollower, a_long_frame_reports_each_crossed_trigger_in_that_frame_in_order) {
    World world;
    Rider rider(StraightBelt(), 12.0f);
    RideToEnd(world, rider, 1.0f / 3.0f);
    // Frames 1..3 reach 0.4, 0.8 and the end (1.2 clamped).
    EXPECT_EQ(rider.journal, kOneRide);
    // The first two frames stop at about 0.4 and 0.8, right at t4 and t8. Both are expected in the
    // frame that arrives there, not in the following one.
    EXPECT_EQ(rider.frames, (std::vector<int>{1, 1, 2, 2, 3}));
}

TEST(SplineFollower, put_back_at_the_start_without_triggers_it_counts_afresh) {
    World world;
    Rider rider(CurvedBelt(), 4.0f);
    RideToEnd(world, rider, 1.0f / 60.0f);
    // Placing the follower at 0 is all it takes to ride again: the triggers and the end become due
    // once more.
    rider.follower->SetPercent(0.0);
    EXPECT_EQ(rider.journal, kOneRide) << "placing reports nothing";
    EXPECT_LT(Vector3::Distance(rider.object->transform()->position(), {0, 0, 0}), 1e-5f);
    RideToEnd(world, rider, 1.0f / 60.0f);
    std::vector<std::string> twice = kOneRide;
    twice.insert(twice.end(), kOneRide.begin(), kOneRide.end());
    EXPECT_EQ(rider.journal, twice);
}

TEST(SplineFollower, moves_equal_distances_in_equal_frames_along_a_curve) {
    World world;
    Spline* belt = CurvedBelt();
    const float speed = 3.0f;
    const float dt = 1.0f / 60.0f;
    Rider rider(belt, speed);
    Vector3 previous = rider.object->transform()->position();
    float shortest = 1e9f;
    float longest = 0.0f;
    int frames = 0;
    // Stops before the frame that would reach the end, because that one is cut off at 1.0 and
    // would spoil the shortest step.
    while (rider.follower->percent() + speed * dt / belt->length() < 1.0) {
        world.Step(dt);
        ++frames;
        Vector3 now = rider.object->transform()->position();
        float moved = Vector3::Distance(previous, now);
        shortest = std::min(shortest, moved);
        longest = std::max(longest, moved);
        previous = now;
        // The object faces along the path.
        Vector3 heading = belt->EvaluateDirection(rider.follower->percent());
        ASSERT_LT(Vector3::Distance(rider.object->transform()->forward(), heading), 1e-4f);
    }
    // Makes sure the loop measured enough. The straight lines between the points add up to about
    // 14.5 m, so some 290 frames are expected.
    ASSERT_GT(frames, 100);
    // Each frame covers 0.05 m of arc; what is measured is the chord. This curve bends no
    // tighter than a 0.55 m radius, where a 0.05 m chord is 0.05^3 / (24 r^2) < 1.8e-5 m short
    // of its arc, and float positions some metres from the origin round to about 1e-6 m. So
    // 5e-5 m (0.1 % of a step) holds with room; walking the table without refining between
    // samples is off by over 1 %, walking by curve parameter by far more.
    const float step = speed * dt;
    EXPECT_NEAR(shortest, step, 5e-5f);
    EXPECT_NEAR(longest, step, 5e-5f);
}

TEST(SplineFollower, follows_on_scaled_time_and_only_while_following) {
    struct Case {
        const char* name;
        float timeScale;
        bool follow;
        double percentAfterOneSecond;
    };
    // Ten steps of 0.1 s at 2 m/s cover 2 m of the 10 m belt, percent 0.2; a time scale of 0.5
    // halves that.
    const Case cases[] = {
        {"normal", 1.0f, true, 0.2},
        {"half speed", 0.5f, true, 0.1},
        {"paused", 0.0f, true, 0.0},
        {"not following", 1.0f, false, 0.0},
    };
    for (const Case& c : cases) {
        World world;
        Rider rider(StraightBelt(), 2.0f);
        rider.follower->follow = c.follow;
        Time::SetTimeScale(c.timeScale);
        for (int i = 0; i < 10; ++i) {
            world.Step(0.1f);
        }
        EXPECT_NEAR(rider.follower->percent(), c.percentAfterOneSecond, 1e-5) << c.name;
        EXPECT_NEAR(rider.object->transform()->position().x, 10.0 * c.percentAfterOneSecond, 1e-4)
            << c.name;
    }
}

TEST(SplineFollower, follows_the_belt_when_the_belt_moves) {
    World world;
    Spline* belt = StraightBelt();
    Rider rider(belt, 2.0f);
    world.Step(1.0f / 4.0f);  // 0.5 m along
    belt->transform()->SetPosition({0, 0, 5});
    belt->transform()->SetRotation(Quaternion::Euler(0, -90, 0));  // +X now points to +Z
    world.Step(1.0f / 4.0f);
    // After two frames the rider is 1 m along, locally (1, 0, 0). The rotation turns that into (0,
    // 0, 1), and the belt's position adds 5 to z.
    EXPECT_LT(Vector3::Distance(rider.object->transform()->position(), {0, 0, 6}), 1e-4f);
    EXPECT_LT(Vector3::Distance(rider.object->transform()->forward(), {0, 0, 1}), 1e-4f);
}

TEST(SplineFollower, a_path_edited_mid_ride_keeps_the_percent_and_reports_only_what_is_ahead) {
    World world;
    Spline* belt = StraightBelt();
    Rider rider(belt, 2.0f);
    world.Step(0.25f);
    world.Step(0.25f);  // 1 m along, percent 0.1
    // The trigger at 0.05 lies behind the rider at 0.1 and must stay unreported, while 0.3 falls
    // between t2 and t4 and has to appear there.
    belt->AddTrigger("behind", 0.05);
    belt->AddTrigger("ahead", 0.3);
    belt->SetPoints({{0, 0, 0}, {0, 0, 20}});  // twice as long, now along +Z
    world.Step(0.25f);
    // Percent is kept, not metres: 0.1 of the new 20 m is 2 m, and this frame adds 0.5 m, so 2.5 m
    // or 0.125.
    EXPECT_NEAR(rider.follower->percent(), 0.125, 1e-6);
    EXPECT_LT(Vector3::Distance(rider.object->transform()->position(), {0, 0, 2.5f}), 1e-4f);
    RideToEnd(world, rider, 0.25f);
    EXPECT_EQ(rider.journal,
              (std::vector<std::string>{"t2", "ahead", "t4", "t6", "t8", "end@1.0"}));
}

// At 1 m per frame the start is reached in ten frames; the other ten check that it stays there.
// Arriving at 0 adds no end entry, so RideToEnd cannot be used here.
TEST(SplineFollower, a_negative_speed_rides_back_reporting_triggers_in_reverse) {
    World world;
    Rider rider(StraightBelt(), -3.0f);
    rider.follower->SetPercent(1.0);
    for (int i = 0; i < 20; ++i) {
        world.Step(1.0f / 3.0f);
    }
    EXPECT_EQ(rider.follower->percent(), 0.0);
    EXPECT_EQ(rider.journal, (std::vector<std::string>{"t8", "t6", "t4", "t2"}));
}

TEST(SplineFollower, set_percent_with_triggers_reports_what_it_jumps_over_in_travel_order) {
    World world;
    Rider rider(StraightBelt(), 1.0f);
    // No World::Step runs in this test, so the reports have to come from within SetPercent itself.
    rider.follower->SetPercent(0.5, true);
    EXPECT_EQ(rider.journal, (std::vector<std::string>{"t2", "t4"}));
    rider.follower->SetPercent(0.1, true);
    EXPECT_EQ(rider.journal, (std::vector<std::string>{"t2", "t4", "t4", "t2"}));
    // Without the flag the jump from 0.1 to 0.9 passes all four triggers in silence but still
    // moves the object.
    rider.follower->SetPercent(0.9);
    EXPECT_EQ(rider.journal.size(), 4u);
    EXPECT_LT(Vector3::Distance(rider.object->transform()->position(), {9, 0, 0}), 1e-4f);
}

TEST(SplineFollower, a_callback_that_changes_the_follower_ends_that_moves_reports) {
    // One 4 m frame on the 10 m belt passes t2 and t4 at once; the callback acts at t2.
    struct Case {
        const char* name;
        void (*act)(SplineFollower&);
        void (*resume)(SplineFollower&);
        std::vector<std::string> firstFrame;
        std::vector<std::string> wholeRide;
    };
    // A callback that places the follower at 0 makes t2 come again. One that only stops or
    // deactivates it must not lose t4: the ride picks up behind t2, although that frame was due to
    // reach 4 m. Placing it at 0.7 with triggers reports t4 and t6 from the inner call, and the
    // interrupted move must not repeat t4.
    const Case cases[] = {
        {"placed back at the start",
         [](SplineFollower& f) { f.SetPercent(0.0); },
         [](SplineFollower&) {},
         {"t2"},
         {"t2", "t2", "t4", "t6", "t8", "end@1.0"}},
        {"stopped",
         [](SplineFollower& f) { f.follow = false; },
         [](SplineFollower& f) { f.follow = true; },
         {"t2"},
         kOneRide},
        {"deactivated",
         [](SplineFollower& f) { f.gameObject()->SetActive(false); },
         [](SplineFollower& f) { f.gameObject()->SetActive(true); },
         {"t2"},
         kOneRide},
        {"returned to a pool and put on the belt again",
         [](SplineFollower& f) { f.gameObject()->SetActive(false); },
         [](SplineFollower& f) {
             f.SetPercent(0.0);
             f.gameObject()->SetActive(true);
         },
         {"t2"},
         {"t2", "t2", "t4", "t6", "t8", "end@1.0"}},
        {"placed further on with triggers",
         [](SplineFollower& f) { f.SetPercent(0.7, true); },
         [](SplineFollower&) {},
         {"t2", "t4", "t6"},
         {"t2", "t4", "t6", "t8", "end@1.0"}},
    };
    for (const Case& c : cases) {
        World world;
        Rider rider(StraightBelt(), 12.0f);
        bool acted = false;
        rider.follower->onTriggerCrossed = [&](const SplineTrigger& t) {
            rider.Note(t.name);
            if (!acted) {
                // Set before act, because SetPercent with triggers enters this callback again
                // before act returns.
                acted = true;
                c.act(*rider.follower);
            }
        };
        world.Step(1.0f / 3.0f);
        EXPECT_EQ(rider.journal, c.firstFrame) << c.name;
        c.resume(*rider.follower);
        RideToEnd(world, rider, 1.0f / 3.0f, 20);
        EXPECT_EQ(rider.journal, c.wholeRide) << c.name;
    }
}

TEST(SplineFollower, an_end_callback_that_returns_the_item_to_its_pool_leaves_a_clean_restart) {
    World world;
    Rider rider(StraightBelt(), 12.0f);
    rider.follower->onEndReached = [&](double p) {
        rider.Note("end@" + std::to_string(p).substr(0, 3));
        // The callback clears itself while running and then still uses its captured rider, so the
        // follower must keep the running closure alive until it returns.
        rider.follower->onEndReached = nullptr;  // the on-belt state lets go of the end
        rider.object->SetActive(false);
    };
    RideToEnd(world, rider, 1.0f / 3.0f, 20);
    world.Step(1.0f / 3.0f);
    EXPECT_EQ(rider.journal, kOneRide);
    EXPECT_FALSE(rider.object->activeSelf());

    rider.follower->SetPercent(0.0);
    // The new text tells this callback from the first one. RideToEnd does not recognise it, hence
    // the fixed ten frames, of which the ride needs three.
    rider.follower->onEndReached = [&](double) { rider.Note("end again"); };
    rider.object->SetActive(true);
    for (int i = 0; i < 10; ++i) {
        world.Step(1.0f / 3.0f);
    }
    std::vector<std::string> expected = kOneRide;
    expected.insert(expected.end(), {"t2", "t4", "t6", "t8", "end again"});
    EXPECT_EQ(rider.journal, expected);
}

TEST(SplineFollower, a_callback_may_replace_itself_while_it_runs) {
    World world;
    Rider rider(StraightBelt(), 12.0f);
    std::vector<int> seen;
    // Same layout in both closures: if the running one were overwritten in place, it would
    // read the new closure's id.
    struct Tagged {
        int id;
        std::vector<int>* seen;
        SplineFollower* follower;
        void operator()(const SplineTrigger&) const {
            // Replaces itself first and reads id and seen afterwards. With id + 10 in each new
            // closure, the four triggers record 1, 11, 21 and 31.
            follower->onTriggerCrossed = Tagged{id + 10, seen, follower};
            seen->push_back(id);
        }
    };
    rider.follower->onTriggerCrossed = Tagged{1, &seen, rider.follower};
    RideToEnd(world, rider, 1.0f / 3.0f, 20);
    EXPECT_EQ(seen, (std::vector<int>{1, 11, 21, 31}));
}

TEST(SplineFollower, a_throwing_callback_is_logged_and_the_ride_goes_on) {
    World world;
    Log::SetEcho(false);
    Log::Sink sink;
    Rider rider(StraightBelt(), 12.0f);
    rider.follower->onTriggerCrossed = [&](const SplineTrigger& t) {
        rider.Note(t.name);
        // t2 and t4 fall into the same frame, so the exception must not swallow the report that
        // follows it there. The entry for t2 is written before the throw.
        if (t.name == "t2") {
            throw std::runtime_error("food fell off");
        }
    };
    RideToEnd(world, rider, 1.0f / 3.0f, 20);
    Log::SetEcho(true);
    EXPECT_EQ(rider.journal, kOneRide);
    EXPECT_TRUE(sink.Contains("food fell off"));
}

TEST(SplineFollower, a_path_without_length_is_finished_on_the_first_step) {
    World world;
    // With both points in one place there is no length to divide a distance by, so the first step
    // has to go straight to 1.0 and report everything on the way.
    Rider rider(MakeBelt({{2, 0, 0}, {2, 0, 0}}), 1.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(rider.journal, kOneRide);
}
