/*
 * Plays whole levels in the game scene and checks where the main camera stands at each stage:
 * start, play, success and after weighing. The fixture swaps in its own short poses, so the waits
 * in the tests follow from the durations set in its constructor. Events drive the stages, Run and
 * Step let the moves finish, and ExpectAt compares position and field of view.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "framework/core/Subscriptions.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/MainCameraSettings.h"
#include "game/presentation/PivotCamera.h"
#include "tests/game/scene/GameFixture.h"

using namespace Engine;
using Gulpo::MainCamera;
using Gulpo::MainCameraSettings;
using Gulpo::MainCameraState;
using SceneTests::GameTest;
using Tessel::Events;

namespace {

MainCameraState Pose(Vector3 position, float fov, float duration) {
    MainCameraState s;
    s.localPosition = position;
    s.localRotation = {20, 0, 0};
    s.fov = fov;
    s.duration = duration;
    return s;
}

// Counts FinishWeight events, so a test can step until the weigher reports instead of guessing how
// long a level takes.
struct WeighJournal {
    WeighJournal() {
        subscriptions.Add(Events::FinishWeight, {this, &WeighJournal::OnFinishWeight});
    }
    void OnFinishWeight() { ++weighed; }
    int weighed = 0;
    Tessel::Subscriptions subscriptions;
};

// The game scene's own camera rig, its poses swapped for the test's.
struct CameraLevelTest : GameTest {
    CameraLevelTest() {
        settings.stateStart = Pose({0, 3, -6}, 60.0f, 0.0f);
        settings.stateGame = Pose({0, 5, -5}, 55.0f, 0.5f);
        // A field of view of 0 means keep the current one, which is why the tests expect 55 from
        // the game pose here.
        settings.stateSucceed = Pose({-1, 3, -6}, 0.0f, 0.5f);
        settings.cameraDelayAfterWeight = 0.5f;
        settings.stateFinishWeight = Pose({-1, 2.5f, -5}, 50.0f, 0.5f);
        pivot = Find<Gulpo::PivotCamera>();
        pivot->time = 1.0f;
        pivot->ease = Ease::InOutSine;
        mainCamera = Find<MainCamera>();
        camera = mainCamera->GetComponent<Camera>();
        mainCamera->settings = &settings;
    }

    void PlayUntouchedUntilWeighed() {
        WeighJournal journal;
        Tap();
        // The limit of 90 simulated seconds turns a level that never ends into a failure instead
        // of a hang.
        for (float t = 0.0f; journal.weighed == 0 && t < 90.0f; t += kFrame) {
            Step();
        }
        ASSERT_EQ(journal.weighed, 1) << "the weigher never finished";
    }

    void ExpectAt(const MainCameraState& pose, float fov) {
        EXPECT_LT(Vector3::Distance(mainCamera->GetLocalPosition(), pose.localPosition), 1e-3f);
        EXPECT_NEAR(camera->fieldOfView, fov, 1e-3f);
    }

    MainCameraSettings settings;
    Gulpo::PivotCamera* pivot = nullptr;
    Camera* camera = nullptr;
    MainCamera* mainCamera = nullptr;
};

}  // namespace

TEST_F(CameraLevelTest, a_played_level_moves_the_camera_through_its_four_poses_and_back) {
    Events::RequestForceReset.Call();
    ExpectAt(settings.stateStart, 60.0f);

    Tap();
    // Slightly longer than the 0.5 second move, so the pose is compared after the camera has
    // arrived.
    Run(0.6f);
    ExpectAt(settings.stateGame, 55.0f);

    PlayUntouchedUntilWeighed();
    // Turning and weighing outlast the success move; the pivot has swung the short way round.
    ExpectAt(settings.stateSucceed, 55.0f);
    EXPECT_NEAR(pivot->transform()->eulerAngles().y, 181.0f, 0.05f);
    // After 0.4 seconds the 0.5 second delay is still running, so the success pose must hold. The
    // next 0.7 bring the total to 1.1, past the delay and the 0.5 second move that follows.
    Run(0.4f);
    ExpectAt(settings.stateSucceed, 55.0f);
    Run(0.7f);
    ExpectAt(settings.stateFinishWeight, 50.0f);

    // The success screen's next button, then the splash at full cover.
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    Events::RequestForceReset.Call();
    ExpectAt(settings.stateStart, 60.0f);
    EXPECT_NEAR(Quaternion::Angle(pivot->GetRotation(), Quaternion::identity()), 0.0f, 1e-3f);
    EXPECT_EQ(log.Count(Log::Level::Error) + log.Count(Log::Level::Exception), 0);
}

TEST_F(CameraLevelTest,
       the_next_level_starting_during_the_wait_after_weighing_skips_the_final_pose) {
    Events::RequestForceReset.Call();
    PlayUntouchedUntilWeighed();
    // Stops 0.2 seconds into the 0.5 second delay, while the final move is still pending.
    Run(0.2f);
    Events::ResetAvailable.Call();
    Events::RequestReset.Call();
    Events::RequestForceReset.Call();
    // Long enough for the remaining 0.3 seconds and the 0.5 second move, so a final pose that was
    // not cancelled would show.
    Run(2.0f);
    ExpectAt(settings.stateStart, 60.0f);
}
