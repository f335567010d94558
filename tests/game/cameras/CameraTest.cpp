/*
 * Drives the camera and its pivot by events alone, in a small world without the rest of the game.
 * Events start the moves, fixed steps carry them forward, and the tests compare the camera's local
 * pose and the pivot's angle with values computed from the linear curves. The camera moves in the
 * pivot's frame while the pivot turns on its own, so the two are checked separately. Resets are
 * sent at awkward moments to show that no pending move survives them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "framework/core/Events.h"
#include "framework/core/TweenManager.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/MainCameraSettings.h"
#include "game/presentation/PivotCamera.h"

using namespace Engine;
using Gulpo::MainCamera;
using Gulpo::MainCameraSettings;
using Gulpo::MainCameraState;
using Gulpo::PivotCamera;
using Tessel::Events;

namespace {

constexpr float kFrame = 0.05f;

MainCameraState Pose(Vector3 position, Vector3 rotation, float fov, float duration) {
    MainCameraState s;
    s.localPosition = position;
    s.localRotation = rotation;
    s.fov = fov;
    s.duration = duration;
    return s;
}

// The camera hangs below the pivot, as in the game scene; linear curves keep the midpoints
// easy to read.
struct CameraTest : testing::Test {
    CameraTest() {
        // The tween library has to be ready before an event can start a move.
        Tessel::Core::TweenManager::InitializeTweenLibrary();
        settings.stateStart = Pose({0, 3, -6}, {20, 0, 0}, 60.0f, 0.0f);
        settings.stateGame = Pose({0, 5, -5}, {40, 0, 0}, 50.0f, 1.0f);
        // fov 0: the success pose keeps the game pose's field of view.
        settings.stateSucceed = Pose({-2, 3, -4}, {10, 20, 0}, 0.0f, 1.0f);
        settings.cameraDelayAfterWeight = 0.5f;
        settings.stateFinishWeight = Pose({-1, 2, -3}, {5, 30, 0}, 40.0f, 1.0f);

        World::BuildScope scope;
        GameObject* pivotObject = GameObject::Create("Pivot");
        pivot = pivotObject->AddComponent<PivotCamera>();
        pivot->time = 2.0f;
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->transform()->SetParent(pivotObject->transform(), false);
        camera = cameraObject->AddComponent<Camera>();
        mainCamera = cameraObject->AddComponent<MainCamera>();
        mainCamera->settings = &settings;
    }

    void Run(float seconds) {
        // The small tolerance absorbs the rounding of repeated additions. Half a second is ten
        // steps of 0.05, and a sum falling just short of 0.5 would otherwise add an eleventh.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            world.Step(kFrame);
        }
    }

    void ExpectOnPose(const MainCameraState& pose, float fov) {
        Vector3 position = mainCamera->GetLocalPosition();
        Vector3 rotation = mainCamera->GetLocalEulerRotation();
        // Comparing angles axis by axis works because the poses used here keep each angle between
        // 0 and 40 degrees, where reading them back gives the same numbers.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(position[axis], pose.localPosition[axis], 1e-3f) << "axis " << axis;
            EXPECT_NEAR(rotation[axis], pose.localRotation[axis], 1e-2f) << "axis " << axis;
        }
        EXPECT_NEAR(camera->fieldOfView, fov, 1e-3f);
    }

    float PivotY() const { return pivot->transform()->eulerAngles().y; }

    World world;
    MainCameraSettings settings;
    PivotCamera* pivot = nullptr;
    Camera* camera = nullptr;
    MainCamera* mainCamera = nullptr;
};

}  // namespace

TEST_F(CameraTest, a_won_level_takes_the_start_game_success_and_final_poses_in_turn) {
    Events::AfterGenerationReset.Call();
    ExpectOnPose(settings.stateStart, 60.0f);

    Events::GameStarted.Call();
    Run(0.5f);
    // Halfway through the one-second move, height is midway between 3 and 5 and the field of view
    // midway between 60 and 50.
    EXPECT_NEAR(mainCamera->GetLocalPositionY(), 4.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 55.0f, 1e-3f);
    Run(0.5f);
    ExpectOnPose(settings.stateGame, 50.0f);

    Events::GameSucceed.Call();
    Run(1.0f);
    ExpectOnPose(settings.stateSucceed, 50.0f);

    Events::FinishWeight.Call();
    // Stops one step short of the 0.5 s delay. The next run covers that last step and then the
    // whole one-second move.
    Run(0.45f);
    ExpectOnPose(settings.stateSucceed, 50.0f);  // still waiting after weighing
    Run(0.05f + 1.0f);
    ExpectOnPose(settings.stateFinishWeight, 40.0f);
    EXPECT_FALSE(mainCamera->IsAnySequenceRunning());
}

TEST_F(CameraTest, a_reset_during_the_wait_after_weighing_cancels_the_final_move) {
    Events::AfterGenerationReset.Call();
    // Success is sent without a start of play, so the camera goes straight from the start pose.
    Events::GameSucceed.Call();
    Run(1.0f);
    Events::FinishWeight.Call();
    Run(0.25f);
    Events::AfterGenerationReset.Call();
    ExpectOnPose(settings.stateStart, 60.0f);
    // Long enough for the 0.25 s left of the wait and the one-second final move, had either
    // survived the reset.
    Run(3.0f);
    ExpectOnPose(settings.stateStart, 60.0f);
}

TEST_F(CameraTest, a_reset_during_the_success_moves_puts_camera_and_pivot_back_at_once) {
    Events::AfterGenerationReset.Call();
    Events::GameStarted.Call();
    Run(1.0f);
    Events::GameSucceed.Call();
    Run(0.5f);
    // Makes sure there is a swing to undo: a quarter of the way through its 2 s, the pivot has
    // turned about 44.75 degrees.
    ASSERT_GT(Quaternion::Angle(pivot->GetRotation(), Quaternion::identity()), 10.0f);

    Events::AfterGenerationReset.Call();
    // Checked before any step, so the reset has to act within the event call itself.
    ExpectOnPose(settings.stateStart, 60.0f);
    EXPECT_NEAR(Quaternion::Angle(pivot->GetRotation(), Quaternion::identity()), 0.0f, 1e-3f);
    Run(3.0f);
    ExpectOnPose(settings.stateStart, 60.0f);
    EXPECT_NEAR(Quaternion::Angle(pivot->GetRotation(), Quaternion::identity()), 0.0f, 1e-3f);
}

// Read back in [0, 360): the negative way shows as angles counting down from 360.
TEST_F(CameraTest, the_pivot_swings_through_negative_angles_to_minus_179_on_success) {
    Events::AfterGenerationReset.Call();
    Events::GameSucceed.Call();
    Run(0.5f);
    // A quarter of the swing is -44.75 degrees, read back as 315.25. Halfway reads 270.5 and the
    // end, -179, reads 181. A swing the positive way would begin near 0 and count up.
    EXPECT_NEAR(PivotY(), 360.0f - 179.0f * 0.25f, 0.05f);
    Run(0.5f);
    EXPECT_NEAR(PivotY(), 360.0f - 179.0f * 0.5f, 0.05f);
    Run(1.0f);
    EXPECT_NEAR(PivotY(), 181.0f, 0.05f);
    // The camera below it went round with it, to the other side of the character.
    EXPECT_GT(camera->transform()->position().z, 0.0f);
}

TEST_F(CameraTest, the_swing_follows_the_pivots_curve) {
    pivot->ease = Ease::InSine;
    Events::AfterGenerationReset.Call();
    Events::GameSucceed.Call();
    Run(1.0f);
    // In-sine has covered about 0.29 of the way at half time, or 52.4 degrees, so the pivot reads
    // about 307.6 where a linear swing would read 270.5.
    const float eased = 179.0f * EaseValue(Ease::InSine, 0.5f);
    EXPECT_NEAR(PivotY(), 360.0f - eased, 0.05f);
}
