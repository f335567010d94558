/*
 * Builds small hierarchies and checks how Transform converts between local and world pose, orders
 * siblings and refuses cycles, and how component searches walk the tree. The fixture's World is
 * constructed before each test body, so the objects a test creates have a world to live in.
 * Expected poses are worked out by hand in the order scale, rotate, translate, and compared within
 * a small tolerance because rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace Engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct TransformTest : testing::Test {
    World world;
};

}  // namespace

TEST_F(TransformTest, world_pose_follows_the_parent_chain) {
    Transform* parent = GameObject::Create("p")->transform();
    Transform* child = GameObject::Create("c")->transform();
    child->SetParent(parent);
    parent->SetPosition({1, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Scale makes the offset (0, 0, 2), the yaw of 90 degrees turns +Z into +X, and adding the
    // parent's position gives (3, 0, 0).
    ExpectNear(child->position(), {3, 0, 0});
    ExpectNear(child->forward(), Vector3::right());
    child->SetPosition({1, 0, 4});
    // The way back: the world offset (0, 0, 4) turns into (-4, 0, 0) in the parent's frame, and
    // dividing by the scale of 2 gives -2.
    ExpectNear(child->localPosition(), {-2, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, set_parent_keeps_the_world_pose_unless_told_otherwise) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetPosition({5, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({2, 1, 1});
    Transform* kept = GameObject::Create("kept")->transform();
    kept->SetPosition({1, 2, 3});
    kept->SetParent(parent);
    ExpectNear(kept->position(), {1, 2, 3});
    ExpectNear(kept->eulerAngles(), {0, 0, 0});

    Transform* local = GameObject::Create("local")->transform();
    local->SetPosition({1, 0, 0});
    // With false the local values stay as they are and the world pose changes: (1, 0, 0) is scaled
    // to (2, 0, 0), turned to (0, 2, 0) and moved to (5, 2, 0).
    local->SetParent(parent, false);
    ExpectNear(local->localPosition(), {1, 0, 0});
    ExpectNear(local->position(), {5, 2, 0});

    kept->SetParent(nullptr);
    ExpectNear(kept->position(), {1, 2, 3});
    // A transform without a parent is its own root.
    EXPECT_EQ(kept->root(), kept);
    EXPECT_EQ(local->root(), parent);
}

TEST_F(TransformTest, siblings_keep_their_order_and_can_be_moved) {
    Transform* parent = GameObject::Create("p")->transform();
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    Transform* c = GameObject::Create("c")->transform();
    for (Transform* t : {a, b, c}) {
        t->SetParent(parent);
    }
    // The others shift up to make room: a, b, c becomes c, a, b, and moving a to the end then
    // gives c, b, a.
    c->SetSiblingIndex(0);
    EXPECT_EQ(parent->GetChild(0), c);
    EXPECT_EQ(parent->GetChild(1), a);
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    a->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(2), a);
    EXPECT_EQ(parent->Find("b"), b);
    // A parent can never become its own descendant.
    parent->SetParent(a);
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(TransformTest, look_at_turns_forward_towards_the_target) {
    Transform* t = GameObject::Create("t")->transform();
    t->SetPosition({1, 1, 1});
    t->LookAt(Vector3{1, 1, 5});
    ExpectNear(t->forward(), Vector3::forward());
    // The target is level with the transform, so the turn is a pure yaw and up stays the world's
    // up.
    t->LookAt(Vector3{-3, 1, 1});
    ExpectNear(t->forward(), Vector3::left());
    ExpectNear(t->up(), Vector3::up());
}

TEST_F(TransformTest, components_are_found_in_depth_first_order) {
    struct Tag : Behaviour {};
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform());
    a1->transform()->SetParent(a->transform());
    b->transform()->SetParent(root->transform());
    // Added in an order unlike the tree's, so the expected list can only come from the walk and
    // not from creation order.
    Tag* tb = b->AddComponent<Tag>();
    Tag* ta1 = a1->AddComponent<Tag>();
    Tag* ta = a->AddComponent<Tag>();
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(), (std::vector<Tag*>{ta, ta1, tb}));
    // Takes a1 out of the search as well, though a1 itself was never switched off.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(), (std::vector<Tag*>{tb}));
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(true), (std::vector<Tag*>{ta, ta1, tb}));
    EXPECT_EQ(root->GetComponentInChildren<Tag>(), tb);
    // The search upwards starts at the object itself, so it finds ta1 before ta.
    EXPECT_EQ(a1->GetComponentInParent<Tag>(), ta1);
}
