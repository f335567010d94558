/*
 * Runs small scenes of dropped, pushed, sliding and fast bodies and compares the outcome with
 * hand-worked mechanics. A scene is built in the current world, a ContactLog is attached where
 * collisions matter, the world is stepped, and then positions, speeds and logged contacts are
 * read. Tables of cases open a new World per row before building anything, so bodies and contacts
 * of one row can't reach the next. Logged contacts date from the moment of impact, while positions
 * show the state after settling.
 */
#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsScene.h"

using namespace PhysicsTest;

namespace {

using ContactTest = PhysicsScene;

// Pushes its body with a constant force in every fixed step.
class Thruster : public Behaviour {
public:
    Vector3 force;

protected:
    // A force lasts for one step only, so it is added again in each fixed step. The object needs a
    // Rigidbody before stepping starts.
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force); }
};

// Projects p onto the line, clamps the result to the segment and measures from there. The ends
// must differ, or the division is by zero. For p = (2.5, 0.3, 0) and ends (3, -1, 0) and (3, 1,
// 0), t = 2.6 / 4 = 0.65, the nearest point is (3, 0.3, 0) and the distance is 0.5.
float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / ab.sqrMagnitude());
    return Vector3::Distance(p, a + ab * t);
}

}  // namespace

TEST_F(ContactTest, a_sphere_dropped_on_a_box_floor_comes_to_rest_on_it) {
    Floor();
    SphereCollider* ball = Sphere("ball", {0, 3, 0}, 0.5f);
    Rigidbody* body = Body(ball);
    ContactLog* log = Log(ball);
    // The 2.5 m fall takes about 0.71 s, which leaves over two seconds to settle.
    Simulate(3.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.01f);
    EXPECT_LT(body->velocity().magnitude(), 1e-3f);
    Simulate(2.0f);  // and stays there
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.01f);
    // Still one enter after five seconds: a resting contact that broke and formed again would add
    // more.
    EXPECT_EQ(log->collisions.size(), 1u);
}

// Every shape pair a falling sphere or box can meet: each rests with its centre half a metre
// above the top of what it landed on (the top of each static shape is at y = 0.5).
TEST_F(ContactTest, falling_spheres_and_boxes_rest_on_top_of_every_static_shape) {
    struct Ground {
        const char* name;
        // A function rather than a ready collider, because the ground must be created after the
        // row's own world.
        std::function<Collider*()> build;
    };
    const Ground grounds[] = {
        {"box",
         [] {
             return Box("ground", {0, 0, 0}, {4, 1, 4});
         }},
        {"sphere",
         [] {
             return Sphere("ground", {0, 0, 0}, 0.5f);
         }},
        {"capsule",
         [] {
             CapsuleCollider* c = Capsule("ground", {0, 0, 0}, 0.5f, 4.0f);
             // Laid along z, the capsule has its top at its radius, 0.5; upright it would be at
             // half its height, 2.
             c->SetDirection(2);
             return c;
         }},
    };
    for (const Ground& ground : grounds) {
        for (bool box : {false, true}) {
            World caseWorld;
            Collider* below = ground.build();
            // The cast gives both branches of the conditional the common type Collider*.
            Collider* faller =
                box ? static_cast<Collider*>(Box("faller", {0, 2, 0}, Vector3::one()))
                    : Sphere("faller", {0, 2, 0}, 0.5f);
            Rigidbody* body = Body(faller);
            ContactLog* log = Log(faller);
            Simulate(3.0f);
            const char* shape = box ? "box on " : "sphere on ";
            EXPECT_NEAR(faller->transform()->position().y, 1.0f, 0.01f) << shape << ground.name;
            EXPECT_LT(body->velocity().magnitude(), 1e-3f) << shape << ground.name;
            // Stops the test here when the log is empty, since the lines below index its first
            // entry.
            ASSERT_EQ(log->collisions.size(), 1u) << shape << ground.name;
            EXPECT_EQ(log->collisions[0].collider, below) << shape << ground.name;
            // This is the point at impact, when the faller moves at about 4.4 m/s, or 0.09 m per
            // step, so the tolerance is wider than for the rest height.
            EXPECT_NEAR(log->collisions[0].GetContact(0).point.y, 0.5f, 0.06f)
                << shape << ground.name;
        }
    }
}

struct RestCase {
    const char* name;
    Vector3 eulerAngles;
    float restHeight;  // of the centre
    std::size_t contactPoints;
};

// A unit box set down gently settles on whatever feature faces down: a face (4 corners), an
// edge (its two ends), or a corner.
TEST_F(ContactTest, a_box_lands_on_the_feature_that_faces_the_floor) {
    // Distance from the centre of a unit box to the middle of an edge, 0.707. A corner is farther
    // away, at half the space diagonal, 0.866.
    const float halfDiagonal = std::sqrt(2.0f) * 0.5f;
    const RestCase cases[] = {
        {"face", {0, 0, 0}, 0.5f, 4},
        {"edge", {0, 0, 45}, halfDiagonal, 2},
        {"corner", {35.26439f, 0, 45}, std::sqrt(3.0f) * 0.5f, 1},
    };
    for (const RestCase& c : cases) {
        World caseWorld;
        Floor();
        // Starts 5 cm above its rest height in the given orientation, so it arrives at only about
        // 1 m/s and has little chance to turn onto another feature.
        BoxCollider* box = Box(c.name, {0, c.restHeight + 0.05f, 0}, Vector3::one());
        box->transform()->SetEulerAngles(c.eulerAngles);
        Body(box);
        ContactLog* log = Log(box);
        Simulate(2.0f);
        // On an edge or corner the box is balanced with its centre straight above the support, and
        // has to keep that height for the whole run.
        EXPECT_NEAR(box->transform()->position().y, c.restHeight, 0.01f) << c.name;
        ASSERT_EQ(log->collisions.size(), 1u) << c.name;
        const Collision& hit = log->collisions[0];
        EXPECT_EQ(static_cast<std::size_t>(hit.contactCount), c.contactPoints) << c.name;
        for (int i = 0; i < hit.contactCount; ++i) {
            EXPECT_NEAR(hit.GetContact(i).point.y, 0.0f, 0.02f) << c.name;
            EXPECT_NEAR(Vector3::Dot(hit.GetContact(i).normal, Vector3::up()), 1.0f, 1e-3f)
                << c.name;
        }
    }
}

TEST_F(ContactTest, a_sphere_pushed_into_a_capsule_reports_one_collision_enter_on_its_surface) {
    CapsuleCollider* post = Capsule("post", {3, 0, 0}, 0.5f, 3.0f);
    SphereCollider* ball = Sphere("ball", {0, 0.3f, 0}, 0.5f);
    // Without gravity the ball stays at y = 0.3, level with the straight part of the post, so the
    // contact normal has no vertical share.
    Body(ball, false);
    // 4 N on the default 1 kg gives 4 m/s². The surfaces are 2 m apart, so they meet after about 1
    // s at about 4 m/s.
    ball->gameObject()->AddComponent<Thruster>()->force = {4, 0, 0};
    ContactLog* ballLog = Log(ball);
    ContactLog* postLog = Log(post);
    Simulate(4.0f);  // about 3 s of it pressed against the post

    ASSERT_EQ(ballLog->collisions.size(), 1u);
    ASSERT_EQ(postLog->collisions.size(), 1u);
    const Collision& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.collider, post);
    EXPECT_EQ(hit.transform, post->transform());
    EXPECT_EQ(hit.gameObject, post->gameObject());
    // The post has a collider but no body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_LT(hit.relativeVelocity.x, -1.0f);  // the ball ran into a post that stands still
    ASSERT_EQ(hit.contactCount, 1);
    Vector3 point = hit.GetContact(0).point;
    // The post's axis reaches half its height less its radius, 1.5 - 0.5 = 1, either side of its
    // centre. A point on its surface is one radius, 0.5, from that axis.
    EXPECT_NEAR(DistanceToSegment(point, {3, -1, 0}, {3, 1, 0}), 0.5f, 0.02f);
    EXPECT_NEAR(point.y, 0.3f, 0.02f);
    EXPECT_NEAR(hit.GetContact(0).normal.x, -1.0f, 1e-3f);  // from the post towards the ball
    EXPECT_EQ(hit.GetContact(0).thisCollider, ball);
    // The post's log holds the same contact seen from its side: the other collider is the ball and
    // the normal is reversed.
    EXPECT_EQ(postLog->collisions[0].collider, ball);
    EXPECT_NEAR(postLog->collisions[0].GetContact(0).normal.x, 1.0f, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().x, 2.0f, 0.01f);  // still pressed against it
}

TEST_F(ContactTest, bounciness_gives_back_the_approach_speed) {
    struct Case {
        float bounciness;
        float lowestPeak;
        float highestPeak;
    };
    // Dropped from 2 m: the centre meets the floor 1.5 m lower, at 0.5 m.
    const Case cases[] = {{0.0f, 0.0f, 0.52f}, {0.5f, 0.75f, 1.0f}, {1.0f, 1.85f, 2.05f}};
    for (const Case& c : cases) {
        World caseWorld;
        // Floor and ball get equal materials, so the outcome doesn't hang on how two different
        // values would be combined.
        Floor()->SetMaterial({0.6f, c.bounciness});
        SphereCollider* ball = Sphere("ball", {0, 2, 0}, 0.5f);
        ball->SetMaterial({0.6f, c.bounciness});
        Body(ball);
        Simulate(0.6f);  // past the first impact (after 0.553 s)
        float peak = 0.0f;
        // Tracking starts only after the impact, or the starting height of 2 would count as the
        // peak. These 1.2 s cover the longest rise, about 0.55 s.
        for (int i = 0; i < 60; ++i) {
            Frame();
            peak = std::max(peak, ball->transform()->position().y);
        }
        EXPECT_GE(peak, c.lowestPeak) << c.bounciness;
        EXPECT_LE(peak, c.highestPeak) << c.bounciness;
    }
}

TEST_F(ContactTest, friction_stops_a_sliding_box_after_the_coulomb_distance) {
    for (float friction : {0.2f, 0.6f}) {
        World caseWorld;
        Floor()->SetMaterial({friction, 0});
        BoxCollider* box = Box("crate", {-8, 0.5f, 0}, Vector3::one());
        box->SetMaterial({friction, 0});
        Rigidbody* body = Body(box);
        const float speed = 4.0f;
        body->SetVelocity({speed, 0, 0});
        Simulate(4.0f);
        // Kinetic energy used up by friction gives v² / (2 * friction * g): 16 / 3.92 = 4.08 m for
        // 0.2 and 1.36 m for 0.6. The slower stop takes about 2 s, half the simulated time.
        float expected = speed * speed / (2 * friction * 9.81f);
        EXPECT_NEAR(box->transform()->position().x + 8, expected, expected * 0.05f) << friction;
        EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.01f) << friction;
        EXPECT_LT(body->velocity().magnitude(), 1e-3f) << friction;
    }
}

TEST_F(ContactTest, a_box_on_a_slope_holds_when_friction_exceeds_its_tangent) {
    struct Case {
        float friction;
        bool slides;
    };
    const Case cases[] = {{0.6f, false}, {0.1f, true}};  // tan 20 degrees = 0.36
    for (const Case& c : cases) {
        World caseWorld;
        BoxCollider* slope = Box("slope", {0, 0, 0}, {20, 1, 20});
        slope->transform()->SetEulerAngles({0, 0, 20});
        slope->SetMaterial({c.friction, 0});
        BoxCollider* box =
            Box("crate", slope->transform()->TransformPoint({0, 1.0f, 0}), Vector3::one());
        box->transform()->SetEulerAngles({0, 0, 20});
        box->SetMaterial({c.friction, 0});
        Body(box);
        Vector3 start = box->transform()->position();
        Simulate(1.0f);
        float moved = Vector3::Distance(box->transform()->position(), start);
        if (c.slides) {
            // At 0.1 the box accelerates at 9.81 * (sin 20 - 0.1 * cos 20), about 2.4 m/s², which
            // is about 1.2 m in the second.
            EXPECT_GT(moved, 0.5f) << c.friction;
        } else {
            EXPECT_LT(moved, 0.05f) << c.friction;
        }
    }
}

TEST_F(ContactTest, continuous_modes_stop_a_fast_body_that_discrete_lets_through_a_thin_wall) {
    struct Case {
        CollisionDetectionMode mode;
        bool passes;
    };
    // The bullet touches the wall only while its centre is between 4.85 and 5.15. Discrete steps
    // put it at 4 and then 6, so no step ends in an overlap.
    const Case cases[] = {{CollisionDetectionMode::Discrete, true},
                          {CollisionDetectionMode::Continuous, false},
                          {CollisionDetectionMode::ContinuousDynamic, false},
                          {CollisionDetectionMode::ContinuousSpeculative, false}};
    for (const Case& c : cases) {
        World caseWorld;
        BoxCollider* wall = Box("wall", {5, 0, 0}, {0.1f, 4, 4});
        SphereCollider* bullet = Sphere("bullet", {0, 0, 0}, 0.1f);
        Rigidbody* body = Body(bullet, false);
        body->SetCollisionDetectionMode(c.mode);
        body->SetVelocity({100, 0, 0});  // 2 m per step
        ContactLog* log = Log(bullet);
        Simulate(0.2f);
        float x = bullet->transform()->position().x;
        if (c.passes) {
            EXPECT_GT(x, 6.0f) << static_cast<int>(c.mode);
            EXPECT_TRUE(log->collisions.empty());
        } else {
            // Stopped with its surface on the near face: wall centre less half its thickness less
            // the bullet's radius, 4.85.
            EXPECT_NEAR(x, 5.0f - 0.05f - 0.1f, 0.02f) << static_cast<int>(c.mode);
            ASSERT_EQ(log->collisions.size(), 1u);
            EXPECT_EQ(log->collisions[0].collider, wall);
        }
    }
}
