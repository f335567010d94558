#include <gtest/gtest.h>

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
