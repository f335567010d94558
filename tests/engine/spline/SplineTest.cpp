/*
 * Checks the length, samples and trigger list of a Spline against shapes whose answers can be
 * worked out by hand: a straight line, a half circle and paths with repeated or too few points.
 * MakeSpline puts a Spline on a new object inside the test's World, and the tests then query it by
 * percent, a share of the length from 0 to 1. Percents outside that range are expected to clamp to
 * the ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/spline/Spline.h"

using namespace Engine;

namespace {

// The label tells the calls apart, since a failure points to a line in this helper and not to the
// caller.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

Spline* MakeSpline(std::vector<Vector3> points) {
    auto* spline = GameObject::Create("path")->AddComponent<Spline>();
    spline->SetPoints(std::move(points));
    return spline;
}

// Five points on a half circle of radius 4 in the XZ plane, from -X over +Z to +X.
std::vector<Vector3> HalfCircle() {
    std::vector<Vector3> points;
    for (int i = 0; i <= 4; ++i) {
        // The angle runs from 180 down to 0 degrees in steps of 45: i = 0 gives (-4, 0, 0), i = 2
        // gives (0, 0, 4) and i = 4 gives (4, 0, 0).
        float angle = Mathf::PI - i * Mathf::PI / 4.0f;
        points.push_back({4.0f * std::cos(angle), 0.0f, 4.0f * std::sin(angle)});
    }
    return points;
}

}  // namespace

TEST(Spline, a_straight_spline_is_walked_evenly_whatever_the_point_spacing) {
    World world;
    // Uneven spacing: percents are shares of the length, not of the points.
    Spline* spline = MakeSpline({{0, 0, 0}, {1, 0, 0}, {7, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(spline->length(), 10.0f, 1e-4f);
    // Counted by points, 0.5 would fall midway between x = 1 and x = 7, at 4; by length it has to
    // be 5.
    for (double percent : {0.0, 0.05, 0.25, 0.5, 0.73, 1.0}) {
        SplineSample sample = spline->Evaluate(percent);
        ExpectNear(sample.position, {static_cast<float>(10.0 * percent), 0, 0}, 2e-3f, "position");
        ExpectNear(sample.direction, Vector3::right(), 1e-4f, "direction");
        ExpectNear(sample.rotation * Vector3::forward(), Vector3::right(), 1e-4f, "rotation");
        ExpectNear(sample.rotation * Vector3::up(), Vector3::up(), 1e-4f, "rotation up");
    }
    EXPECT_NEAR(spline->GetPointPercent(2), 0.7, 1e-4);
    ExpectNear(spline->EvaluatePosition(-1.0), Vector3::zero(), 1e-6f, "below 0 clamps");
    ExpectNear(spline->EvaluatePosition(2.0), {10, 0, 0}, 1e-5f, "above 1 clamps");
}

TEST(Spline, a_curved_spline_passes_through_its_points_along_the_curve) {
    World world;
    std::vector<Vector3> points = HalfCircle();
    Spline* spline = MakeSpline(points);
    // The curve bulges slightly past its chords: longer than the polygon through the points,
    // close to the half circle (4 pi).
    const float polygon = 8.0f * 4.0f * std::sin(Mathf::PI / 8.0f);
    EXPECT_GT(spline->length(), polygon);
    EXPECT_NEAR(spline->length(), 4.0f * Mathf::PI, 0.02f * 4.0f * Mathf::PI);
    for (int i = 0; i < 5; ++i) {
        SplineSample sample = spline->Evaluate(spline->GetPointPercent(i));
        ExpectNear(sample.position, points[static_cast<std::size_t>(i)], 1e-3f, "point");
        if (i > 0 && i < 4) {
            // Evenly spaced neighbours: the tangent is parallel to the line joining them.
            Vector3 expected = (points[i + 1] - points[i - 1]).normalized();
            ExpectNear(sample.direction, expected, 1e-3f, "tangent at an inner point");
        }
    }
    // The path is mirror-symmetric about x = 0: half way is the top, heading +X.
    SplineSample middle = spline->Evaluate(0.5);
    ExpectNear(middle.position, {0, 0, 4}, 1e-3f, "half way");
    ExpectNear(middle.direction, Vector3::right(), 1e-3f, "tangent half way");
    EXPECT_NEAR(spline->GetPointPercent(1) + spline->GetPointPercent(3), 1.0, 1e-4);
    // The ends head straight at their neighbours.
    ExpectNear(spline->EvaluateDirection(0.0), (points[1] - points[0]).normalized(), 1e-3f,
               "start tangent");
    SplineSample quarter = spline->Evaluate(0.25);
    EXPECT_NEAR(quarter.position.magnitude(), 4.0f, 0.1f);
    // On a circle the tangent is at right angles to the radius, so the dot product is near 0.
    EXPECT_NEAR(Vector3::Dot(quarter.direction, quarter.position.normalized()), 0.0f, 0.02f);
}

TEST(Spline, points_are_local_so_moving_the_object_moves_the_path) {
    World world;
    Spline* spline = MakeSpline(HalfCircle());
    // Sampled before the object is moved. The checks below carry this sample through the belt's
    // transform and expect the same answer from a new Evaluate.
    const SplineSample local = spline->Evaluate(0.3);
    Transform* belt = spline->transform();
    auto* parent = GameObject::Create("parent");
    belt->SetParent(parent->transform());
    parent->transform()->SetPosition({1, 2, 3});
    belt->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    belt->SetLocalScale({2, 2, 2});

    SplineSample world_ = spline->Evaluate(0.3);
    ExpectNear(world_.position, belt->TransformPoint(local.position), 1e-4f, "position");
    ExpectNear(world_.direction, belt->TransformDirection(local.direction), 1e-4f, "direction");
    ExpectNear(world_.rotation * Vector3::up(), Vector3::up(), 1e-4f, "up");
    // Only the uniform scale of 2 changes the length; the parent's shift and the turn do not.
    EXPECT_NEAR(spline->length(), 2.0f * spline->localLength(), 1e-4f);
}

TEST(Spline, triggers_are_kept_in_path_order) {
    World world;
    Spline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}});
    // The return value is the index at the time of insertion: "a" goes in front of "c" and pushes
    // it to 1, so "d" lands at 2. The stored indices have to follow such shifts, which the loop
    // below checks.
    EXPECT_EQ(spline->AddTrigger("c", 0.6), 0);
    EXPECT_EQ(spline->AddTrigger("a", 0.2), 0);
    EXPECT_EQ(spline->AddTrigger("d", 0.8), 2);
    EXPECT_EQ(spline->AddTrigger("b", 0.4), 1);
    EXPECT_EQ(spline->AddTrigger("c2", 0.6), 3);  // ties go after the ones already there
    // 7.0 is clamped to 1.0, so this trigger sorts last.
    EXPECT_EQ(spline->AddTrigger("end", 7.0), 5);
    const char* names[] = {"a", "b", "c", "c2", "d", "end"};
    const double percents[] = {0.2, 0.4, 0.6, 0.6, 0.8, 1.0};
    ASSERT_EQ(spline->triggerCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const SplineTrigger& t = spline->triggers()[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.name, names[i]);
        EXPECT_EQ(t.percent, percents[i]);
        EXPECT_EQ(t.index, i);
    }
    EXPECT_EQ(spline->FindTrigger("d"), 4);
    EXPECT_EQ(spline->FindTrigger("nothing"), -1);
    spline->RemoveTrigger(0);
    EXPECT_EQ(spline->FindTrigger("d"), 3);
    // Five triggers are left after the removal, with indices 0 to 4, so 5 is the first invalid
    // one.
    EXPECT_THROW(spline->RemoveTrigger(5), std::out_of_range);
    const auto version = spline->version();
    spline->ClearTriggers();
    EXPECT_EQ(spline->triggerCount(), 0);
    EXPECT_NE(spline->version(), version);
}

TEST(Spline, degenerate_paths_give_finite_answers) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        float length;
        Vector3 middle;
        Vector3 direction;
    };
    // Without any length there is no direction to derive, and forward is expected in its place. In
    // the last case 0.5 falls on the doubled point at x = 4, where the piece between the twins has
    // no length but the direction must still be +X.
    const Case cases[] = {
        {"no points", {}, 0.0f, {0, 0, 0}, Vector3::forward()},
        {"one point", {{1, 2, 3}}, 0.0f, {1, 2, 3}, Vector3::forward()},
        {"all at one spot", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 0.0f, {1, 0, 0}, Vector3::forward()},
        {"a repeated point",
         {{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {8, 0, 0}},
         8.0f,
         {4, 0, 0},
         Vector3::right()},
    };
    for (const Case& c : cases) {
        World world;
        Spline* spline = MakeSpline(c.points);
        EXPECT_NEAR(spline->length(), c.length, 1e-3f) << c.name;
        for (double percent : {0.0, 0.25, 0.5, 1.0}) {
            SplineSample s = spline->Evaluate(percent);
            EXPECT_TRUE(std::isfinite(s.position.x) && std::isfinite(s.direction.x) &&
                        std::isfinite(s.rotation.w))
                << c.name << " at " << percent;
            EXPECT_NEAR(s.direction.magnitude(), 1.0f, 1e-4f) << c.name << " at " << percent;
        }
        ExpectNear(spline->EvaluatePosition(0.5), c.middle, 1e-3f, c.name);
        ExpectNear(spline->EvaluateDirection(0.5), c.direction, 1e-3f, c.name);
    }
}
