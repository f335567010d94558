/*
 * Follows rigid bodies through forces, kinematic motion, impacts and being switched on and off.
 * Forces wait until the next step, are used up by it, and have no effect on a kinematic or
 * disabled body, so the order of setting the state, adding the force and stepping decides the
 * outcome. Kinematic bodies are driven by moving the transform before each step. Expected values
 * come from closed formulas or from one step of kStep, and tables of cases give each row its own
 * World.
 */
#include "tests/engine/physics/PhysicsScene.h"

using namespace PhysicsTest;

namespace {

using RigidbodyTest = PhysicsScene;

}  // namespace

TEST_F(RigidbodyTest, add_force_modes_change_velocity_by_the_standard_formulas) {
    struct Case {
        ForceMode mode;
        float expected;  // dv for 10 N (or its unit) on 2 kg over one 0.02 s step
    };
    // On 2 kg these come to 0.1, 0.2, 5 and 10 m/s: the first two scale with the step, and only
    // Force and Impulse divide by the mass.
    const Case cases[] = {{ForceMode::Force, 10 * kStep / 2},
                          {ForceMode::Acceleration, 10 * kStep},
                          {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        World caseWorld;
        Rigidbody* body = Body(Sphere("ball", {0, 0, 0}, 0.5f), false);
        body->SetMass(2.0f);
        // A starting speed shows that the force adds to the velocity and doesn't replace it.
        body->SetVelocity({1, 0, 0});
        body->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(body->velocity().x, 1.0f) << "applied at the step, not at once";
        Frame();
        EXPECT_NEAR(body->velocity().x, 1.0f + c.expected, 1e-5f) << static_cast<int>(c.mode);
        // A force that stayed queued would add its change again here.
        Frame();  // once only
        EXPECT_NEAR(body->velocity().x, 1.0f + c.expected, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidbodyTest, force_is_the_default_mode_and_gravity_adds_to_it) {
    Rigidbody* body = Body(Sphere("ball", {0, 10, 0}, 0.5f));
    // Equal and opposite to gravity for the default mass, so the first step leaves the velocity at
    // zero.
    body->AddForce({0, 9.81f, 0});
    Frame();
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-5f);  // 1 kg: the force cancels gravity
    // The force is used up, so gravity alone acts: -9.81 * 0.02 = -0.196 m/s.
    Frame();
    EXPECT_NEAR(body->velocity().y, -9.81f * kStep, 1e-5f);
    EXPECT_LT(body->transform()->position().y, 10.0f);
}

TEST_F(RigidbodyTest, a_kinematic_body_ignores_forces_and_moves_only_with_its_transform) {
    Rigidbody* pusher = Body(Box("pusher", {0, 0, 0}, Vector3::one()));
    pusher->SetKinematic(true);
    // Comes after SetKinematic. If it took effect, it would send the pusher off at 100 m/s.
    pusher->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    // Leaves a gap of 1.2 - 0.5 - 0.5 = 0.2 m, which the pusher closes in four steps of 0.05.
    SphereCollider* ball = Sphere("ball", {1.2f, 0, 0}, 0.5f);
    Body(ball, false);
    ContactLog* log = Log(ball);
    for (int i = 1; i <= 50; ++i) {
        // Moved before the step, so the step can take the body's speed from the change of place,
        // 0.05 / 0.02.
        pusher->transform()->SetPosition({0.05f * i, 0, 0});  // 2.5 m/s
        Frame();
        EXPECT_EQ(pusher->transform()->position().y, 0.0f);  // no gravity, no force
        // The ball is pushed ahead and never sinks into the pusher.
        EXPECT_GE(ball->transform()->position().x - pusher->transform()->position().x, 0.99f);
    }
    // The pusher ends at 2.5, so a ball kept ahead of it is at about 3.5 or beyond.
    EXPECT_GT(ball->transform()->position().x, 3.0f);
    ASSERT_EQ(log->collisions.size(), 1u);
    EXPECT_EQ(log->collisions[0].rigidbody, pusher);
    // Other minus own velocity: the pusher's 2.5 less the ball's 0.
    EXPECT_NEAR(log->collisions[0].relativeVelocity.x, 2.5f, 0.01f);
}

TEST_F(RigidbodyTest, colliding_bodies_exchange_momentum_by_mass_and_bounciness) {
    struct Case {
        float massA, massB, bounciness;
    };
    const Case cases[] = {{1, 1, 1}, {1, 1, 0}, {3, 1, 1}, {1, 4, 0.5f}};
    for (const Case& c : cases) {
        World caseWorld;
        SphereCollider* a = Sphere("a", {-2, 0, 0}, 0.5f);
        SphereCollider* b = Sphere("b", {2, 0, 0}, 0.5f);
        // No friction, and equal bounciness on both spheres, so only mass and that one value shape
        // the head-on impact.
        a->SetMaterial({0, c.bounciness});
        b->SetMaterial({0, c.bounciness});
        Rigidbody* bodyA = Body(a, false);
        Rigidbody* bodyB = Body(b, false);
        bodyA->SetMass(c.massA);
        bodyB->SetMass(c.massB);
        bodyA->SetVelocity({5, 0, 0});
        bodyB->SetVelocity({-5, 0, 0});
        // The 3 m between the surfaces close at 10 m/s, so they meet after 0.3 s, and with gravity
        // off nothing should change the speeds afterwards.
        Simulate(1.0f);
        float total = c.massA + c.massB;
        float e = c.bounciness;
        // Momentum is kept and the separation speed is e times the approach speed. Masses 3 and 1
        // with e = 1 give va = (10 - 10) / 4 = 0 and vb = (10 + 30) / 4 = 10. Masses 1 and 4 with
        // e = 0.5 give -7 and -2, with the total momentum still -15.
        float va = ((c.massA - e * c.massB) * 5 + (1 + e) * c.massB * -5) / total;
        float vb = ((c.massB - e * c.massA) * -5 + (1 + e) * c.massA * 5) / total;
        EXPECT_NEAR(bodyA->velocity().x, va, 0.05f) << c.massA << " " << c.massB << " " << e;
        EXPECT_NEAR(bodyB->velocity().x, vb, 0.05f) << c.massA << " " << c.massB << " " << e;
    }
}

TEST_F(RigidbodyTest, a_body_or_collider_out_of_play_takes_no_part) {
    // What is switched off on the floor and on a body resting apart from it.
    enum class Off { ObjectsInactive, CollidersDisabled, BodyDisabled };
    struct Case {
        Off off;
        bool floorHolds;
    };
    const Case cases[] = {
        {Off::ObjectsInactive, false}, {Off::CollidersDisabled, false}, {Off::BodyDisabled, true}};
    for (const Case& c : cases) {
        World caseWorld;
        BoxCollider* floor = Floor();
        SphereCollider* parked = Sphere("parked", {3, 2, 0}, 0.5f);
        // Gravity is on, so a body wrongly left in play would show by falling from y = 2.
        Rigidbody* parkedBody = Body(parked);
        SphereCollider* dropped = Sphere("dropped", {0, 1, 0}, 0.5f);
        Body(dropped);
        ContactLog* floorLog = Log(floor);
        switch (c.off) {
            case Off::ObjectsInactive:
                parked->gameObject()->SetActive(false);
                floor->gameObject()->SetActive(false);
                break;
            case Off::CollidersDisabled:
                floor->SetEnabled(false);
                parked->SetEnabled(false);
                // The body goes off too, because the checks after the switch expect the parked
                // ball to stay put in every row.
                parkedBody->SetEnabled(false);
                break;
            case Off::BodyDisabled:
                // The floor is untouched here, so the dropped ball must land on it although
                // another body is out of play.
                parkedBody->SetEnabled(false);
                break;
        }
        parkedBody->AddForce({0, 0, 50}, ForceMode::VelocityChange);  // not in play: ignored
        Simulate(1.0f);
        int off = static_cast<int>(c.off);
        // Exact comparison: even one step of gravity or of the 50 m/s push would break it.
        EXPECT_EQ(parked->transform()->position(), Vector3(3, 2, 0)) << off;
        EXPECT_EQ(parkedBody->velocity(), Vector3::zero()) << off;
        if (c.floorHolds) {
            EXPECT_NEAR(dropped->transform()->position().y, 0.5f, 0.01f) << off;
            // The single enter comes from the dropped ball; the parked one never gets down to the
            // floor.
            EXPECT_EQ(floorLog->collisions.size(), 1u) << off;
        } else {
            EXPECT_LT(dropped->transform()->position().y, -2.0f) << off;
            EXPECT_TRUE(floorLog->collisions.empty()) << off;
        }
    }
}

TEST_F(RigidbodyTest, a_body_back_in_play_falls_from_where_it_was_left) {
    Floor();
    SphereCollider* ball = Sphere("ball", {0, 2, 0}, 0.5f);
    Rigidbody* body = Body(ball);
    // Taken out before the first step, so the ball has had no chance to move or gain speed.
    ball->gameObject()->SetActive(false);
    Simulate(1.0f);
    EXPECT_EQ(ball->transform()->position().y, 2.0f);
    ball->gameObject()->SetActive(true);
    // The 1.5 m fall takes about 0.55 s; the rest is time to settle.
    Simulate(2.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.01f);
    EXPECT_LT(body->velocity().magnitude(), 1e-3f);
}

TEST_F(RigidbodyTest, a_collider_on_a_child_moves_with_the_parents_body) {
    Floor();
    GameObject* parent = Place("cart", {0, 3, 0});
    Rigidbody* body = parent->AddComponent<Rigidbody>();
    GameObject* wheel = Place("wheel", {0, 2, 0});
    // The wheel keeps its world position, so it hangs 1 m below the cart. That is why the cart
    // rests at 0.25 + 1 = 1.25.
    wheel->transform()->SetParent(parent->transform());
    auto* sphere = wheel->AddComponent<SphereCollider>();
    sphere->SetRadius(0.25f);
    // The body is found on the parent, and already before any step has run.
    EXPECT_EQ(sphere->attachedRigidbody(), body);
    ContactLog* cartLog = parent->AddComponent<ContactLog>();
    ContactLog* wheelLog = wheel->AddComponent<ContactLog>();
    Simulate(3.0f);
    EXPECT_NEAR(wheel->transform()->position().y, 0.25f, 0.01f);
    EXPECT_NEAR(parent->transform()->position().y, 1.25f, 0.01f);
    EXPECT_EQ(cartLog->collisions.size(), 1u);  // the body's object hears it too
    EXPECT_EQ(wheelLog->collisions.size(), 1u);
}

// The way food leaves the belt: carried kinematically, then let go with one push of force.
TEST_F(RigidbodyTest, a_kinematic_body_let_go_with_one_force_flies_from_where_it_stands) {
    GameObject* character = Place("character", {0, 0, 4});
    GameObject* torso = Place("torso", {0, 1, 4});
    torso->transform()->SetParent(character->transform());
    CapsuleCollider* torsoShape = torso->AddComponent<CapsuleCollider>();
    torsoShape->SetHeight(2.0f);

    SphereCollider* food = Sphere("food", {-2, 1, 0}, 0.2f);
    Rigidbody* body = Body(food);
    body->SetKinematic(true);
    ContactLog* log = Log(food);
    for (int i = 1; i <= 20; ++i) {  // riding the belt at 5 m/s
        // Twenty moves of 0.1 carry the food from x = -2 to 0, at 0.1 / 0.02 = 5 m/s.
        food->transform()->SetPosition({-2.0f + 0.1f * i, 1, 0});
        Frame();
    }
    EXPECT_EQ(food->transform()->position(), Vector3(0, 1, 0));  // gravity left it alone

    // Must come before AddForce, since a kinematic body would ignore the push.
    body->SetKinematic(false);
    // Clears any speed left from the ride, so that the throw starts from rest.
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    body->AddForce(Vector3::forward() * 500.0f);  // 10 m/s over one step
    Frame();
    EXPECT_NEAR(body->velocity().z, 10.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-6f);  // nothing kept of the belt's motion
    // The surfaces are 4 - 0.5 - 0.2 = 3.3 m apart, so the food hits after about 0.33 s. It has
    // dropped about half a metre by then and is still level with the torso, which spans y = 0 to
    // 2.
    Simulate(1.0f);

    ASSERT_EQ(log->collisions.size(), 1u);
    const Collision& hit = log->collisions[0];
    EXPECT_EQ(hit.collider, torsoShape);
    // The hit names the torso, which holds the collider; the character is reached through the root
    // of its transform.
    EXPECT_EQ(hit.transform->root(), character->transform());
    Vector3 point = hit.GetContact(0).point;
    EXPECT_NEAR(point.z, 4.0f - 0.5f, 0.06f);  // on the front of the torso
    EXPECT_NEAR(point.x, 0.0f, 1e-3f);
}
