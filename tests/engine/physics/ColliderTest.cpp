/*
 * Checks world bounds of colliders, then how a simulation copes with a second world, with
 * callbacks that switch objects off, and with a NaN position. The bounds cases read a collider
 * straight after it is built, without a step. The other tests build objects through the fixture's
 * static helpers, step, and look at heights or callback counts. Those helpers work on the current
 * world, so a World declared inside a test takes over from the fixture's until its scope ends.
 */
#include <cmath>
#include <memory>

#include "tests/engine/physics/PhysicsScene.h"

using namespace PhysicsTest;

namespace {

using ColliderTest = PhysicsScene;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* name) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << name;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << name;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << name;
}

// Counts collision-enters into a tally shared by the objects of one case, and runs the case's
// action in the first callback of the pair.
class Reaction : public Behaviour {
public:
    struct Tally {
        int hits = 0;
        std::function<void(GameObject* self, GameObject* other)> action;
    };
    // Keeps only a reference, so the tally has to outlive the component, and with it the world
    // that holds the component.
    explicit Reaction(Tally& tally) : tally_(tally) {}

protected:
    void OnCollisionEnter(const Collision& collision) override {
        // The count goes up before the comparison, so the action runs once, and a later callback
        // only adds to the tally.
        if (++tally_.hits == 1) {
            tally_.action(gameObject(), collision.gameObject);
        }
    }

private:
    Tally& tally_;
};

}  // namespace

TEST_F(ColliderTest, bounds_follow_position_rotation_and_lossy_scale) {
    const float root2 = std::sqrt(2.0f);
    struct Case {
        const char* name;
        std::function<Collider*()> build;
        Vector3 center;
        Vector3 extents;
    };
    const Case cases[] = {
        {"sphere scaled unevenly takes the largest axis",
         [] {
             SphereCollider* s = Sphere("s", {1, 2, 3}, 0.5f);
             // The largest scale, 3, gives a radius of 3 * 0.5 = 1.5 on all three axes.
             s->transform()->SetLocalScale({1, 3, 2});
             return s;
         },
         {1, 2, 3},
         {1.5f, 1.5f, 1.5f}},
        {"box turned about y",
         [] {
             BoxCollider* b = Box("b", {0, 0, 0}, {2, 1, 2});
             // Half sizes of 1 along x and z at 45 degrees reach cos 45 + sin 45 = 1.414 along
             // both world axes; y keeps 0.5.
             b->transform()->SetEulerAngles({0, 45, 0});
             return b;
         },
         {0, 0, 0},
         {root2, 0.5f, root2}},
        {"box centre is scaled with the object",
         [] {
             BoxCollider* b = Box("b", {5, 0, 0}, Vector3::one());
             b->SetCenter({0, 1, 0});
             // Scale doubles the local centre offset, 1 to 2, but not the position, so the bounds
             // centre is (5, 2, 0).
             b->transform()->SetLocalScale({2, 2, 2});
             return b;
         },
         {5, 2, 0},
         {1, 1, 1}},
        {"capsule along x",
         [] {
             CapsuleCollider* c = Capsule("c", {0, 0, 0}, 0.5f, 4.0f);
             c->SetDirection(0);
             // Along x the half height is 4 * 2 / 2 = 4; across it the radius is 0.5 * 2 = 1.
             c->transform()->SetLocalScale({2, 2, 2});
             return c;
         },
         {0, 0, 0},
         {4, 1, 1}},
        {"capsule under a scaled, turned parent",
         [] {
             GameObject* parent = Place("parent", {0, 1, 0});
             parent->transform()->SetLocalScale({2, 2, 2});
             parent->transform()->SetEulerAngles({0, 0, 90});
             CapsuleCollider* c = Capsule("c", {0, 0, 0}, 0.5f, 2.0f);
             // With false the local values are kept, so the local origin lands on the parent at
             // (0, 1, 0). The parent's quarter turn about z lays the capsule along x, and its
             // scale makes the half height 2 * 2 / 2 = 2.
             c->transform()->SetParent(parent->transform(), false);
             return c;
         },
         {0, 1, 0},
         {2, 1, 1}},
    };
    for (const Case& c : cases) {
        Collider* collider = c.build();
        Bounds bounds = collider->bounds();
        ExpectNear(bounds.center, c.center, c.name);
        ExpectNear(bounds.extents, c.extents, c.name);
    }
}

TEST_F(ColliderTest, a_new_world_starts_with_an_empty_simulation) {
    Floor();
    {
        World other;
        SphereCollider* ball = Sphere("ball", {0, 1, 0}, 0.5f);
        Body(ball);
        // One second of free fall is about 4.9 m, from y = 1 to about -3.9, well below the limit
        // of -2.
        Simulate(1.0f);
        EXPECT_LT(ball->transform()->position().y, -2.0f);  // the first world's floor is not here
    }
    SphereCollider* ball = Sphere("ball", {0, 1, 0}, 0.5f);
    Body(ball);
    Simulate(1.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.01f);  // and is still there
}

TEST_F(ColliderTest, a_collision_callback_may_deactivate_either_side) {
    struct Case {
        const char* name;
        std::function<void(GameObject* self, GameObject* other)> action;
        int hits;
    };
    const Case cases[] = {
        {"deactivate the other: it hears nothing",
         [](GameObject*, GameObject* other) { other->SetActive(false); }, 1},
        {"deactivate itself: the other still hears of it",
         [](GameObject* self, GameObject*) { self->SetActive(false); }, 2},
        {"destroy the other: it goes at the end of the frame and still hears of it",
         [](GameObject*, GameObject* other) { GameObject::Destroy(other); }, 2},
    };
    for (const Case& c : cases) {
        // Declared before the world, so it is destroyed after it and the Reaction references stay
        // valid throughout.
        auto tally = std::make_unique<Reaction::Tally>();
        tally->action = c.action;
        World caseWorld;
        BoxCollider* floor = Floor();
        floor->gameObject()->AddComponent<Reaction>(*tally);
        SphereCollider* ball = Sphere("ball", {0, 1, 0}, 0.5f);
        Body(ball);
        ball->gameObject()->AddComponent<Reaction>(*tally);
        Simulate(1.0f);
        EXPECT_EQ(tally->hits, c.hits) << c.name;
    }
}

TEST_F(ColliderTest, a_body_whose_transform_went_nan_meets_nothing_and_spoils_nothing) {
    Floor();
    std::vector<SphereCollider*> balls;
    for (int i = 0; i < 30; ++i) {
        balls.push_back(Sphere("ball", {-7.5f + 0.5f * i, 1, 0}, 0.2f));
        Body(balls.back());
    }
    // Set before the first step. The other balls have a diameter of 0.4 at a spacing of 0.5, so
    // they never touch and should settle independently.
    balls[10]->transform()->SetPosition({std::nanf(""), 1, 0});
    Simulate(2.0f);
    for (int i = 0; i < 30; ++i) {
        if (i != 10) {
            EXPECT_NEAR(balls[i]->transform()->position().y, 0.2f, 0.01f) << i;
        }
    }
}
