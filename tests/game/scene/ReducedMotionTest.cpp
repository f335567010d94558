#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/platform/Prefs.h"
#include "engine/render/Material.h"
#include "framework/core/ReducedMotion.h"
#include "framework/ui/BaseText.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"
#include "game/players/ScriptedPlayer.h"
#include "game/presentation/MainCamera.h"
#include "game/presentation/MainCameraSettings.h"
#include "game/presentation/PivotCamera.h"
#include "game/presentation/PusherLock.h"
#include "game/rules/Weigher.h"
#include "game/ui/Success.h"
#include "tests/game/scene/GameFixture.h"

using SceneTests::GameTest;
using SceneTests::Raised;
using Tessel::Events;
namespace ReducedMotion = Tessel::Core::ReducedMotion;

namespace {

// The two ways a player asks for less motion: the system (a page's media query, a host's
// option) or the settings switch.
enum class Asked { BySystem, BySwitch };

// The shipped game with motion reduced one way or the other; the system's preference is the
// process's, so it is put back after each test.
struct ReducedMotionTest : GameTest, testing::WithParamInterface<Asked> {
    ReducedMotionTest() {
        if (GetParam() == Asked::BySystem) {
            ReducedMotion::SetSystemPreference(true);
        } else {
            Engine::Prefs::SetInt(ReducedMotion::StoredKey, 1);
        }
    }
    ~ReducedMotionTest() override { ReducedMotion::SetSystemPreference(false); }

    // How far the camera is from the nearest of the level's four poses.
    float OffPose() const {
        const Gulpo::MainCameraSettings& poses = *camera->settings;
        float nearest = 1e9f;
        for (const auto* pose :
             {&poses.stateStart, &poses.stateGame, &poses.stateSucceed, &poses.stateFinishWeight}) {
            nearest = std::min(nearest, Engine::Vector3::Distance(camera->GetLocalPosition(),
                                                                  pose->localPosition));
        }
        return nearest;
    }
    // The pivot's turn from its rest or from its end of swing, whichever is nearer.
    float OffPivotEnd() const {
        const float y = pivot->transform()->eulerAngles().y;
        return std::min({std::abs(y), std::abs(y - 360.0f), std::abs(y - 181.0f)});
    }

    Gulpo::MainCamera* camera = Find<Gulpo::MainCamera>();
    Gulpo::PivotCamera* pivot = Find<Gulpo::PivotCamera>();
};

}  // namespace

TEST_P(ReducedMotionTest, the_camera_cuts_to_each_pose_and_the_pivot_to_its_end) {
    const Gulpo::MainCameraSettings& poses = *camera->settings;
    Tap();
    EXPECT_LT(Engine::Vector3::Distance(camera->GetLocalPosition(), poses.stateGame.localPosition),
              1e-4f)
        << "on the game pose on the frames of the start tap";

    Gulpo::ScriptedPlayer player(kFrame);
    Raised weighed(Events::FinishWeight);
    float worstPose = 0.0f;
    float worstPivot = 0.0f;
    const auto watch = [&] {
        worstPose = std::max(worstPose, OffPose());
        worstPivot = std::max(worstPivot, OffPivotEnd());
        return weighed.count > 0;
    };
    PlayUntil(player, kLevelTimeLimit, watch);
    ASSERT_EQ(weighed.count, 1) << "the weigher never finished";
    EXPECT_NEAR(pivot->transform()->eulerAngles().y, 181.0f, 0.05f) << "swung, at once";
    for (float t = 0.0f; t < poses.cameraDelayAfterWeight + 1.0f; t += kFrame) {
        Step();
        watch();
    }
    EXPECT_LT(Engine::Vector3::Distance(camera->GetLocalPosition(),
                                        poses.stateFinishWeight.localPosition),
              1e-4f);
    EXPECT_LT(worstPose, 1e-4f) << "no frame shows the camera between two poses";
    EXPECT_LT(worstPivot, 0.05f) << "no frame shows the pivot mid-swing";
}

// The weigher's arrow rises to its verdict and its scale grows in, the success screen's banner
// unfolds and its caption slides in: with motion reduced none of them passes where it comes to
// rest on the way.
TEST_P(ReducedMotionTest, the_weigher_and_the_success_screen_come_in_without_overshoot) {
    auto* weigher = Find<Gulpo::Weigher>();
    auto* success = Find<Gulpo::UI::Success>();
    float largest = 0.0f;
    std::optional<float> arrowWas;
    float arrowDropped = 0.0f;
    float slidPast = -1e9f;
    const auto watch = [&] {
        largest = std::max({largest, weigher->coefficient->GetScaleY(),
                            success->successHolder->GetScaleY(), success->infoHolder->GetScaleX()});
        // A bounce shows as the rising arrow falling back before it settles.
        if (weigher->arrow->gameObject()->activeInHierarchy()) {
            const float y = weigher->arrow->GetLocalPositionY();
            arrowDropped = std::max(arrowDropped, arrowWas.value_or(y) - y);
            arrowWas = y;
        }
        if (success->gameObject()->activeInHierarchy()) {
            slidPast = std::max(slidPast, success->successText->GetAnchoredPositionX());
        }
    };
    Gulpo::ScriptedPlayer player(kFrame);
    Raised weighed(Events::FinishWeight);
    Tap();
    PlayUntil(player, kLevelTimeLimit, [&] {
        watch();
        return weighed.count > 0;
    });
    ASSERT_EQ(weighed.count, 1) << "the weigher never finished";
    for (float t = 0.0f; t < 3.0f; t += kFrame) {
        Step();
        watch();
    }
    EXPECT_GT(arrowWas.value_or(0.0f), 0.0f) << "the arrow did rise";
    EXPECT_LE(arrowDropped, 1e-5f);
    EXPECT_FLOAT_EQ(success->infoHolder->GetScaleX(), 1.0f) << "the screen did come in";
    EXPECT_LE(largest, 1.0f + 1e-5f);
    EXPECT_NEAR(slidPast, 0.0f, 1e-3f);
}

TEST_P(ReducedMotionTest, a_tap_the_locked_pusher_refuses_does_not_shake_it) {
    Gulpo::ScriptedPlayer player(kFrame, Gulpo::PlayerPolicy::JunkOnly);
    Tap();
    PlayUntil(player, kLevelTimeLimit, [&player] { return player.strokes > 0; });
    const Gulpo::Character& character = *Gulpo::PlayerManager::GetPlayer();
    for (float t = 0.0f; !character.IsVomiting() && t < 1.0f; t += kFrame) {
        Step();
    }
    ASSERT_TRUE(character.IsVomiting());
    auto* lock = Find<Gulpo::PusherLock>();
    const Engine::Vector3 pusherAt = lock->transform()->localPosition();
    for (int frame = 0; frame < 10; ++frame) {
        Tap();
        EXPECT_EQ(lock->transform()->localPosition(), pusherAt);
    }
    EXPECT_LT(lock->material->color().r, 0.6f) << "the lock's tint still tells the player why";
}

INSTANTIATE_TEST_SUITE_P(Asked, ReducedMotionTest,
                         testing::Values(Asked::BySystem, Asked::BySwitch),
                         [](const testing::TestParamInfo<Asked>& info) {
                             return info.param == Asked::BySystem ? "by_the_system"
                                                                  : "by_the_switch";
                         });
