/*
 * Checks when overlaps with a trigger collider are reported: on entry, once per visit, to the logs
 * on both sides, and only if at least one side has a body. Scenes use a kinematic trigger, a
 * passing body or a collider without one, and ContactLog keeps trigger and collision callbacks in
 * separate lists. Stepping in stages lets the counts be read during a visit, after leaving and
 * after a return.
 */
#include "tests/engine/physics/PhysicsScene.h"

using namespace PhysicsTest;

namespace {

using TriggerTest = PhysicsScene;

}  // namespace

TEST_F(TriggerTest,
       a_kinematic_trigger_reports_one_enter_per_visit_of_a_body_and_none_for_a_bystander) {
    // Reaches from -1 to 1 on each axis. The bystander's near side is at 1.6 - 0.5 = 1.1, a gap of
    // 0.1.
    BoxCollider* gate = Box("gate", {0, 0, 0}, {2, 2, 2});
    gate->SetTrigger(true);
    Body(gate)->SetKinematic(true);
    ContactLog* gateLog = Log(gate);
    // A collider without a body standing still just beside the gate.
    SphereCollider* bystander = Sphere("bystander", {1.6f, 0, 0}, 0.5f);
    ContactLog* bystanderLog = Log(bystander);

    SphereCollider* visitor = Sphere("visitor", {0, 0, -3}, 0.5f);
    Rigidbody* body = Body(visitor, false);
    body->SetVelocity({0, 0, 2});
    ContactLog* visitorLog = Log(visitor);
    // Contact begins with the visitor's centre at z = -1.5, and this run ends with it at 0, in the
    // middle of the gate.
    Simulate(1.5f);  // overlapping from 0.75 s on
    ASSERT_EQ(gateLog->triggers.size(), 1u);
    EXPECT_EQ(gateLog->triggers[0], visitor);
    ASSERT_EQ(visitorLog->triggers.size(), 1u);
    EXPECT_EQ(visitorLog->triggers[0], gate);

    Simulate(1.5f);  // through and out: triggers never push
    // 3 s at 2 m/s is the full 6 m from -3 to 3, so the gate didn't slow the visitor.
    EXPECT_NEAR(visitor->transform()->position().z, 3.0f, 1e-3f);
    EXPECT_EQ(gateLog->triggers.size(), 1u);
    body->SetVelocity({0, 0, -2});
    // Ends at z = 1, inside again since z = 1.5. The second enter shows that leaving ended the
    // first visit.
    Simulate(1.0f);  // and back in
    EXPECT_EQ(gateLog->triggers.size(), 2u);
    EXPECT_TRUE(bystanderLog->triggers.empty());
    EXPECT_TRUE(gateLog->collisions.empty());
    EXPECT_TRUE(visitorLog->collisions.empty());
}

// Which overlaps report: at least one of the two needs a body, kinematic or dynamic.
TEST_F(TriggerTest, an_overlap_reports_only_when_one_side_has_a_body) {
    struct Case {
        const char* name;
        bool triggerHasBody;
        bool otherHasBody;
        std::size_t enters;
    };
    const Case cases[] = {{"neither", false, false, 0},
                          {"trigger only", true, false, 1},
                          {"other only", false, true, 1},
                          {"both", true, true, 1}};
    for (const Case& c : cases) {
        World caseWorld;
        BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
        zone->SetTrigger(true);
        if (c.triggerHasBody) {
            // Kinematic, so gravity can't pull it out of the overlap during the run.
            Body(zone)->SetKinematic(true);
        }
        ContactLog* zoneLog = Log(zone);
        // Spans x = 0.25 to 0.75, wholly inside the zone from the start, so the enter has to come
        // without any movement across the edge.
        SphereCollider* inside = Sphere("inside", {0.5f, 0, 0}, 0.25f);
        if (c.otherHasBody) {
            Body(inside)->SetKinematic(true);
        }
        ContactLog* insideLog = Log(inside);
        Simulate(0.5f);
        EXPECT_EQ(zoneLog->triggers.size(), c.enters) << c.name;
        EXPECT_EQ(insideLog->triggers.size(), c.enters) << c.name;
    }
}

TEST_F(TriggerTest, a_trigger_moved_by_its_transform_over_a_still_collider_reports_it) {
    BoxCollider* coin = Box("coin", {-3, 1, 0}, {0.5f, 0.5f, 0.1f});
    coin->SetTrigger(true);
    // The character has no body, so without this one the overlap would go unreported.
    Body(coin)->SetKinematic(true);
    ContactLog* coinLog = Log(coin);
    CapsuleCollider* character = Capsule("character", {0, 1, 0}, 0.4f, 2.0f);
    // Overlap lasts while the coin's x is within 0.25 + 0.4 = 0.65 of the character. Steps of 0.1
    // can't jump across that, and the coin ends at x = 3, clear on the far side, after a single
    // visit.
    for (int i = 1; i <= 60; ++i) {
        coin->transform()->SetPosition({-3.0f + 0.1f * i, 1, 0});
        Frame();
    }
    ASSERT_EQ(coinLog->triggers.size(), 1u);
    EXPECT_EQ(coinLog->triggers[0], character);
}
