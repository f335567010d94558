#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/spline/Spline.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/StateMachineCamera.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/players/ScriptedPlayer.h"
#include "game/rules/Conveyor.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/Pusher.h"
#include "game/rules/Weigher.h"
#include "tests/game/scene/GameFixture.h"

using namespace Engine;
using Tessel::Events;

namespace {

// Phones from the tallest to a tablet on its side, as width over height.
struct Aspect {
    const char* name;
    int width;
    int height;
};
constexpr Aspect kAspects[] = {
    {"9:21", 900, 2100}, {"9:19.5", 900, 1950}, {"9:16", 900, 1600},
    {"3:4", 1200, 1600}, {"16:9", 1600, 900},
};

void PrintTo(const Aspect& aspect, std::ostream* os) {
    *os << aspect.name;
}

// The food's centre rides this far above the belt: a radius of the food.
constexpr float kFoodRadius = 0.2f;

bool InView(const Camera& camera, Vector3 world) {
    const Vector3 p = camera.WorldToViewportPoint(world);
    return p.z > camera.nearClipPlane && p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
}

bool WellInView(const Camera& camera, Vector3 world) {
    constexpr float kMargin = 0.02f;
    const Vector3 p = camera.WorldToViewportPoint(world);
    return p.z > camera.nearClipPlane && p.x >= kMargin && p.x <= 1.0f - kMargin &&
           p.y >= kMargin && p.y <= 1.0f - kMargin;
}

// Degrees the camera looks down below the horizon.
float Pitch(const Camera& camera) {
    const Vector3 forward = camera.transform()->forward();
    return std::asin(std::clamp(-forward.y, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

float DistanceToSegment(Vector3 point, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float t = std::clamp(Vector3::Dot(point - a, ab) / Vector3::Dot(ab, ab), 0.0f, 1.0f);
    return Vector3::Distance(point, a + ab * t);
}

// The game on a screen of the aspect, the level started and the camera settled on its game
// pose, the belt at the fastest level's speed.
struct FramingTest : SceneTests::GameTest, testing::WithParamInterface<Aspect> {
    void StartOn(const Aspect& aspect) {
        Screen::SetResolution(aspect.width, aspect.height);
        Engine::Input::PointerDown({aspect.width * 0.5f, aspect.height * 0.5f});
        Step();
        Engine::Input::PointerUp({aspect.width * 0.5f, aspect.height * 0.5f});
        Run(1.5f);
    }
    ~FramingTest() override { Screen::SetResolution(1080, 1920); }

    static const Camera& GameCamera() { return *Tessel::Core::StateMachineCamera::Camera(); }
    static const Spline& Path() { return *Gulpo::Conveyor::GetConveyor()->spline; }
    static float FastestSpeed() {
        const auto* settings =
            Tessel::Core::ScriptableManager::GetSettingsAsset<Gulpo::GameSettings>();
        return *std::max_element(settings->foodSpeed.begin(), settings->foodSpeed.end());
    }

    // Seconds from an item's centre coming into view to its push window opening.
    static float WarningTime(float speed) {
        const Spline& path = Path();
        const double open = path.triggers()[1].percent;
        constexpr double kStep = 0.0005;
        double seen = 0.0;
        while (seen < open && !InView(GameCamera(), path.EvaluatePosition(seen))) {
            seen += kStep;
        }
        return static_cast<float>((open - seen) * path.length()) / speed;
    }
};

}  // namespace

using FramingTableTest = FramingTest;

TEST_F(FramingTableTest, every_aspect_shows_an_item_a_second_before_its_push_window_at_top_speed) {
    for (const Aspect& aspect : kAspects) {
        StartOn(aspect);
        const float warning = WarningTime(FastestSpeed());
        std::printf("%-7s warning %.2f s at %.2f units/s\n", aspect.name, warning, FastestSpeed());
        EXPECT_GE(warning, 1.0f) << aspect.name;
        // The whole window and what follows it just after stays in view as well.
        const double close = Path().triggers()[2].percent;
        EXPECT_TRUE(InView(GameCamera(), Path().EvaluatePosition(close + 0.02))) << aspect.name;
    }
}

// The pusher stands between the camera and the belt; its paddle must not hide the item that is
// in the window, where the player looks to time the tap.
TEST_F(FramingTableTest, the_pusher_paddle_leaves_the_item_in_the_window_in_sight) {
    const Transform* arm = Find<Gulpo::Pusher>()->transform()->Find("Arm");
    ASSERT_NE(arm, nullptr);
    constexpr float kArmLength = 0.8f;
    constexpr float kPaddleRadius = 0.09f;
    constexpr float kPaddleHalfWidth = 0.28f;
    for (const Aspect& aspect : kAspects) {
        StartOn(aspect);
        const Spline& path = Path();
        const Vector3 item =
            path.EvaluatePosition((path.triggers()[1].percent + path.triggers()[2].percent) * 0.5);
        const Vector3 paddle = arm->position() + arm->up() * kArmLength;
        const Vector3 across = arm->right() * kPaddleHalfWidth;
        const Vector3 eye = GameCamera().transform()->position();
        // Along the sight line from the eye to the item, the item's silhouette narrows to a
        // point at the eye; the paddle must stay outside it all the way.
        float clearance = 1e9f;
        for (int i = 0; i <= 200; ++i) {
            const float t = static_cast<float>(i) / 200.0f;
            const Vector3 onSight = eye + (item - eye) * t;
            const float gap = DistanceToSegment(onSight, paddle - across, paddle + across) -
                              kPaddleRadius - kFoodRadius * t;
            clearance = std::min(clearance, gap);
        }
        EXPECT_GT(clearance, 0.0f) << aspect.name;
    }
}

// The payoff: while the arrow rises and on the success screen, the whole scale (its foot and
// the top mark) and the character standing on the weigher, fattest after a perfect level, are
// on screen; and the move there never looks down more steeply than the game pose did.
TEST_P(FramingTest, the_character_and_the_whole_scale_stay_in_frame_on_the_weigher) {
    const Aspect& aspect = GetParam();
    StartOn(aspect);
    const Camera& camera = GameCamera();
    const float gamePitch = Pitch(camera);
    Gulpo::ScriptedPlayer player(kFrame);
    SceneTests::Raised weighed(Tessel::Events::FinishWeight);
    const Vector2 centre{aspect.width * 0.5f, aspect.height * 0.5f};
    float steepest = 0.0f;
    for (int frame = 0; weighed.count == 0 && frame < 120 * 60; ++frame) {
        player.PlayFrame(centre);
        Step();
        if (Gulpo::GameManager::IsGameSucceed()) {
            steepest = std::max(steepest, Pitch(camera));
        }
    }
    ASSERT_EQ(weighed.count, 1);
    const Gulpo::Weigher* weigher = Find<Gulpo::Weigher>();
    const Vector3 foot = weigher->coefficient->transform()->position();
    const Vector3 body = Gulpo::PlayerManager::GetPlayer()->transform()->position();
    // The character's widest and tallest, fattened and big-headed, with room for its arms.
    const std::vector<Vector3> marks = {
        foot,
        foot + Vector3{0, weigher->endPositionY, 0},
        body + Vector3{0.9f, 0.1f, 0},
        body + Vector3{-0.9f, 0.1f, 0},
        body + Vector3{0, 2.0f, 0},
    };
    auto allInView = [&] {
        return std::all_of(marks.begin(), marks.end(),
                           [&](Vector3 m) { return WellInView(camera, m); });
    };
    EXPECT_TRUE(allInView()) << aspect.name << " as the arrow settles";
    Run(2.0f);
    EXPECT_TRUE(allInView()) << aspect.name << " on the success screen";
    EXPECT_LE(steepest, gamePitch + 0.5f) << aspect.name;
}

INSTANTIATE_TEST_SUITE_P(Aspects, FramingTest, testing::ValuesIn(kAspects),
                         [](const testing::TestParamInfo<Aspect>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ':', '_');
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });
