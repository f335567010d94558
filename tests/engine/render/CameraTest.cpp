/*
 * Checks that a camera's conversions between world, viewport and screen space agree with each
 * other and with its matrices, for several rotations. Expected points are built from the camera's
 * own axes, so the same numbers hold however it is turned; which way a given euler turns it is not
 * tested here. In converted points z is the distance along the forward axis, in world units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Render.h"

using namespace Engine;

namespace {

// The tolerance is absolute and per component. Pixel results pass 1e-2 because floats near 960 are
// about 6e-5 apart, so a few roundings can exceed the default.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A portrait phone screen and a camera at (1, 2, -10) turned by `euler`.
struct CameraTest : testing::TestWithParam<Vector3> {
    void SetUp() override {
        Screen::SetResolution(1080, 1920);
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->transform()->SetPosition({1, 2, -10});
        camera->transform()->SetEulerAngles(GetParam());
    }
    Vector3 Forward() const { return camera->transform()->forward(); }
    Vector3 Right() const { return camera->transform()->right(); }
    Vector3 Up() const { return camera->transform()->up(); }
    Vector3 Position() const { return camera->transform()->position(); }

    World world;
    Camera* camera = nullptr;
};

}  // namespace

TEST_P(CameraTest, a_point_on_the_axis_lands_in_the_middle_at_its_distance) {
    ExpectNear(camera->WorldToViewportPoint(Position() + Forward() * 7.0f), {0.5f, 0.5f, 7.0f});
    ExpectNear(camera->WorldToScreenPoint(Position() + Forward() * 7.0f), {540, 960, 7}, 1e-2f);
}

TEST_P(CameraTest, points_to_the_right_and_up_land_right_and_up) {
    Vector3 ahead = Position() + Forward() * 5.0f;
    Vector3 right = camera->WorldToViewportPoint(ahead + Right());
    Vector3 up = camera->WorldToViewportPoint(ahead + Up());
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-5f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(up.x, 0.5f, 1e-5f);
}

TEST_P(CameraTest, the_frustum_edges_follow_the_vertical_field_of_view_and_the_aspect) {
    camera->fieldOfView = 40.0f;
    // Half of 40 degrees gives tan 20 = 0.364, so at distance 10 the view reaches 3.64 up and 3.64
    // * 0.5625 = 2.05 to the right, which is the viewport corner (1, 1).
    const float halfHeight = std::tan(20.0f * Mathf::Deg2Rad) * 10.0f;
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    Vector3 corner = Position() + Forward() * 10.0f + Up() * halfHeight + Right() * halfWidth;
    ExpectNear(camera->WorldToViewportPoint(corner), {1.0f, 1.0f, 10.0f});
    ExpectNear(camera->ViewportToWorldPoint({1.0f, 1.0f, 10.0f}), corner);
    // 0.25 * 1080 = 270 and 0.8 * 1920 = 1536, at the same depth.
    ExpectNear(camera->ViewportToWorldPoint({0.25f, 0.8f, 3.0f}),
               camera->ScreenToWorldPoint({270.0f, 1536.0f, 3.0f}));
}

TEST_P(CameraTest, a_ray_through_the_centre_runs_along_the_forward_axis_from_the_near_plane) {
    Ray ray = camera->ScreenPointToRay({540, 960, 0});
    ExpectNear(ray.direction, Forward());
    ExpectNear(ray.origin, Position() + Forward() * camera->nearClipPlane);

    Vector3 target = Position() + Forward() * 6.0f + Right() * 1.5f - Up() * 2.0f;
    Ray through = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
    // With a unit direction, the dot product leads to the point on the ray nearest the target, so
    // a ray that misses the target fails below.
    float along = Vector3::Dot(target - through.origin, through.direction);
    ExpectNear(through.GetPoint(along), target, 1e-3f);
}

TEST_P(CameraTest, the_matrices_agree_with_the_conversions) {
    Vector3 p = Position() + Forward() * 4.0f + Right() * 0.7f + Up() * 0.3f;
    Vector3 ndc = (camera->projectionMatrix() * camera->worldToCameraMatrix()).MultiplyPoint(p);
    Vector3 viewport = camera->WorldToViewportPoint(p);
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f, viewport.x, 1e-5f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f, viewport.y, 1e-5f);
    // Camera space here has z growing ahead of the camera, so 4 in front reads +4.
    ExpectNear(camera->worldToCameraMatrix().MultiplyPoint(p), {0.7f, 0.3f, 4.0f});
}

INSTANTIATE_TEST_SUITE_P(Turns, CameraTest,
                         testing::Values(Vector3{0, 0, 0}, Vector3{20, 0, 0}, Vector3{0, 90, 0},
                                         Vector3{15, -140, 30}));

TEST(CameraAspectTest, aspect_follows_the_screen) {
    World world;
    Camera* camera = GameObject::Create("camera")->AddComponent<Camera>();
    // Set after the camera exists, so the aspect has to follow the current screen, not the one at
    // creation.
    Screen::SetResolution(800, 400);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    Screen::SetResolution(1080, 1920);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
}
