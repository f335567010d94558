#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "framework/core/StateMachineCamera.h"
#include "game/presentation/JunkMark.h"
#include "game/rules/Food.h"
#include "tests/game/scene/GameFixture.h"

using Gulpo::Food;
using Gulpo::JunkMark;
using SceneTests::GameTest;

namespace {

struct JunkMarksTest : GameTest {
    // The items riding the belt now, junk and healthy.
    std::vector<Food*> OnTheBelt() const {
        std::vector<Food*> foods;
        for (Engine::GameObject* root : world.roots()) {
            root->GetComponentsInChildren(foods);
        }
        return foods;
    }
    // Whether each item on the belt shows a mark, with a count of the junk among them.
    struct Shown {
        int junk = 0;
        int junkMarked = 0;
        int healthyMarked = 0;
    };
    Shown Marks() const {
        Shown shown;
        for (Food* food : OnTheBelt()) {
            auto* mark = food->GetComponent<JunkMark>();
            const bool marked = mark && mark->badge->gameObject()->activeInHierarchy();
            if (food->isHealhty) {
                shown.healthyMarked += marked ? 1 : 0;
            } else {
                ++shown.junk;
                shown.junkMarked += marked ? 1 : 0;
            }
        }
        return shown;
    }
};

}  // namespace

TEST_F(JunkMarksTest, off_by_default_no_item_carries_a_mark) {
    Tap();
    Run(3.0f);
    const Shown shown = Marks();
    ASSERT_GT(shown.junk, 0) << "the first level serves junk";
    EXPECT_EQ(shown.junkMarked, 0);
    EXPECT_EQ(shown.healthyMarked, 0);
}

// Flipped on the start screen, the switch marks every junk item that comes out of the pools,
// level after level; flipped in play, it marks or unmarks the items already riding at once.
TEST_F(JunkMarksTest, with_the_switch_on_every_junk_item_and_no_healthy_one_is_marked) {
    JunkMark::Toggle();
    EXPECT_EQ(Engine::Prefs::GetInt(JunkMark::StoredKey, -1), 1);
    Tap();
    int junkSeen = 0;
    for (int second = 0; second < 6; ++second) {
        Run(1.0f);
        const Shown shown = Marks();
        junkSeen += shown.junk;
        EXPECT_EQ(shown.junkMarked, shown.junk) << second << " s into the level";
        EXPECT_EQ(shown.healthyMarked, 0);
    }
    ASSERT_GT(junkSeen, 0) << "the first level serves junk";

    Tessel::Events::RequestForceReset.Call();
    Run(0.5f);
    Tap();
    Run(3.0f);
    ASSERT_GT(Marks().junk, 0);
    EXPECT_EQ(Marks().junkMarked, Marks().junk) << "the serving after a reset";

    JunkMark::Toggle();
    EXPECT_EQ(Engine::Prefs::GetInt(JunkMark::StoredKey, -1), 0);
    EXPECT_EQ(Marks().junkMarked, 0);
    JunkMark::Toggle();
    EXPECT_EQ(Marks().junkMarked, Marks().junk);
    EXPECT_EQ(Marks().healthyMarked, 0);
}

// The badge floats over its item, whichever way the item has turned, and faces the camera.
TEST_F(JunkMarksTest, a_mark_floats_over_its_item_turned_to_the_camera) {
    JunkMark::Toggle();
    Tap();
    Run(3.0f);
    const Engine::Quaternion camera =
        Tessel::Core::StateMachineCamera::Camera()->transform()->rotation();
    int seen = 0;
    for (Food* food : OnTheBelt()) {
        auto* mark = food->GetComponent<JunkMark>();
        if (!mark || !food->gameObject()->activeInHierarchy()) {
            continue;
        }
        ++seen;
        const Engine::Vector3 over =
            food->transform()->position() + Engine::Vector3{0, mark->lift, 0};
        EXPECT_LT(Engine::Vector3::Distance(mark->badge->position(), over), 1e-4f);
        EXPECT_LT(Engine::Quaternion::Angle(mark->badge->rotation(), camera), 0.01f);
    }
    EXPECT_GT(seen, 0);
}
