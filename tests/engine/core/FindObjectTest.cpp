/*
 * Tests that the search for a component by type follows the order of the roots and passes over
 * inactive objects unless told otherwise.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace Engine;

namespace {

struct Marker : Component {};

}  // namespace

TEST(FindObjectTest, finds_the_first_in_root_order_and_inactive_ones_only_when_asked) {
    World world;
    EXPECT_EQ(FindObjectOfType<Marker>(world, true), nullptr);

    GameObject* hidden = GameObject::Create("hidden");
    GameObject* child = GameObject::Create("child");
    // The child is inactive only through its parent, which comes before "shown" among the roots.
    child->transform()->SetParent(hidden->transform());
    Marker* inHidden = child->AddComponent<Marker>();
    hidden->SetActive(false);
    Marker* shown = GameObject::Create("shown")->AddComponent<Marker>();

    EXPECT_EQ(FindObjectOfType<Marker>(world), shown);
    EXPECT_EQ(FindObjectOfType<Marker>(world, true), inHidden);
}
