/*
 * Runs the start-up initializers for the tween library and the application object afresh before
 * the test, then checks the tween defaults they leave behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/Base.h"
#include "framework/core/TweenManager.h"

using namespace Engine;
using namespace Tessel::Core;

namespace {

struct Actor : Base {};

// The application object and the tween library, as start-up leaves them.
struct StartupTest : testing::Test {
    void SetUp() override {
        // EnsureRan does its work once, so Rearm has to come first for the initializer to run
        // again in this test's new world.
        TweenManager::initializer().Rearm();
        TweenManager::initializer().EnsureRan();
        ApplicationManagerLoader::initializer().Rearm();
        ApplicationManagerLoader::initializer().EnsureRan();
    }
    World world;
};

}  // namespace

TEST_F(StartupTest, the_library_starts_with_a_linear_default_ease) {
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    actor->MoveX(10.0f, 1.0f);
    world.Step(0.1f);
    // The two steps add up to 0.35 of the one-second move, so a linear ease gives x = 3.5. MoveX
    // is given no ease here, which makes the position depend on the default.
    world.Step(0.25f);
    EXPECT_NEAR(actor->GetPositionX(), 3.5f, 1e-4f);
    EXPECT_EQ(Tweens::settings().defaultEase, Ease::Linear);
    EXPECT_GE(Tweens::settings().tweenCapacity, 500);
    EXPECT_GE(Tweens::settings().sequenceCapacity, 100);
}
