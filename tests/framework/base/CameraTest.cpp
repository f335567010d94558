#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/core/TweenManager.h"

using namespace Engine;
using namespace Tessel::Core;

namespace {

struct CameraTest : testing::Test {
    void SetUp() override {
        TweenManager::InitializeTweenLibrary();
        GameObject* object = GameObject::Create("camera");
        camera = object->AddComponent<Camera>();
        mover = object->AddComponent<StateMachineCamera>();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(0.1f);
        }
    }
    World world;
    Camera* camera = nullptr;
    StateMachineCamera* mover = nullptr;
};

StateMachineCameraState Pose(Vector3 position, float fov, float duration) {
    StateMachineCameraState s;
    s.localPosition = position;
    s.localRotation = {20, 0, 0};
    s.fov = fov;
    s.duration = duration;
    return s;
}

}  // namespace

TEST_F(CameraTest, the_camera_of_the_object_is_shared) {
    EXPECT_EQ(StateMachineCamera::Camera(), camera);
}

TEST_F(CameraTest, a_pose_with_fov_zero_leaves_the_field_of_view_alone) {
    camera->fieldOfView = 50.0f;
    mover->ChangeStateInstantly(Pose({1, 2, 3}, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_EQ(mover->GetLocalPosition(), Vector3(1, 2, 3));
    mover->ChangeState(Pose({0, 0, 0}, 0.0f, 0.5f));
    Steps(7);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_NEAR(mover->GetLocalPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(mover->GetLocalEulerRotation().x, 20.0f, 1e-3f);
}

TEST_F(CameraTest, a_new_change_continues_from_where_the_old_one_stopped) {
    mover->ChangeStateInstantly(Pose({0, 0, 0}, 40.0f, 0.0f));
    mover->ChangeState(Pose({10, 0, 0}, 80.0f, 1.0f));
    Steps(5);
    EXPECT_NEAR(mover->GetLocalPosition().x, 5.0f, 1e-3f);
    mover->ChangeState(Pose({0, 0, 0}, 40.0f, 1.0f));
    world.Step(0.1f);
    // A tenth of the way from 5 back to 0; starting from 10 would give 9.
    EXPECT_NEAR(mover->GetLocalPosition().x, 4.5f, 1e-3f);
    Steps(10);
    EXPECT_NEAR(mover->GetLocalPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 40.0f, 1e-3f);
}

TEST_F(CameraTest, an_instant_change_stops_a_running_move) {
    mover->ChangeState(Pose({10, 0, 0}, 0.0f, 1.0f));
    Steps(3);
    mover->ChangeStateInstantly(Pose({-1, 0, 0}, 0.0f, 0.0f));
    Steps(10);
    EXPECT_EQ(mover->GetLocalPosition(), Vector3(-1, 0, 0));
}

namespace {

float HalfTan(float degrees) {
    return std::tan(degrees * 0.5f * Mathf::Deg2Rad);
}

}  // namespace

// Poses made for 9:16: a taller screen keeps their horizontal field of view, a wider one their
// vertical; the camera follows the screen when it changes, and a tween runs on the pose's value.
TEST_F(CameraTest, a_fit_aspect_keeps_the_poses_width_on_narrower_screens_and_height_on_wider) {
    constexpr float kPosesAspect = 9.0f / 16.0f;
    mover->fitAspect = kPosesAspect;
    const struct {
        int width;
        int height;
    } screens[] = {{900, 2100}, {900, 1600}, {1200, 1600}, {1600, 900}};
    for (const auto& screen : screens) {
        Screen::SetResolution(screen.width, screen.height);
        mover->ChangeStateInstantly(Pose({0, 0, 0}, 50.0f, 0.0f));
        const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
        if (aspect < kPosesAspect) {
            EXPECT_NEAR(HalfTan(camera->fieldOfView) * aspect, HalfTan(50.0f) * kPosesAspect, 1e-4f)
                << screen.width << "x" << screen.height;
        } else {
            EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-4f) << screen.width << "x" << screen.height;
        }
    }
    // Turned from landscape to a tall portrait with nothing moving: the next frame refits.
    Screen::SetResolution(900, 2100);
    Steps(1);
    EXPECT_GT(camera->fieldOfView, 50.0f);
    // A move between two poses ends on the second pose's fitted value, not on its raw one.
    mover->ChangeState(Pose({0, 0, 0}, 40.0f, 0.5f));
    Steps(6);
    EXPECT_NEAR(camera->fieldOfView,
                StateMachineCamera::FittedFieldOfView(40.0f, kPosesAspect, 900.0f / 2100.0f),
                1e-3f);
    EXPECT_GT(camera->fieldOfView, 40.0f);
    Screen::SetResolution(1080, 1920);
}
