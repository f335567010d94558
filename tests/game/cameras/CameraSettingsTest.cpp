/*
 * Checks the camera settings asset from JSON to picture: which fields a pose may hold, how a bad
 * value is reported, and whether the shipped poses keep their subjects on screen. The fixture
 * writes a JSON file to a temporary folder and loads it through Resources, which is global and so
 * is reset around each test. The last test compares the ease names in the schema with the engine's
 * own, in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "assets/schema/MainCameraSettings.schema.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "game/presentation/MainCameraSettings.h"
#include "tests/engine/platform/TempDir.h"

using namespace Engine;
using Gulpo::MainCameraSettings;
using Gulpo::MainCameraState;
namespace fs = std::filesystem;

namespace {

// The environment variable wins when it is set; otherwise the path fixed at compile time is used.
// Asset files are looked up beneath the result.
fs::path SourceDir() {
    const char* dir = std::getenv("GULPO_SOURCE_DIR");
    return dir ? dir : GULPO_SOURCE_FALLBACK;
}

// Holds just the position and rotation, leaving out the fields a pose can do without, so tests can
// also read the defaults from it.
const char* kPose = R"({"localPosition": [0, 3, -6], "localRotation": [20, 0, 0]})";

// Only stateGame and the delay vary; the other three poses are the valid kPose, so an error can be
// traced to the part under test. The arguments are pasted in as raw JSON, which lets a case pass a
// malformed pose.
std::string SettingsJson(const std::string& game, const std::string& delay = "0.5") {
    return std::string(R"({"class": "MainCameraSettings", "stateStart": )") + kPose +
           R"(, "stateGame": )" + game + R"(, "stateSucceed": )" + kPose +
           R"(, "cameraDelayAfterWeight": )" + delay + R"(, "stateFinishWeight": )" + kPose + "}";
}

struct CameraSettingsTest : testing::Test {
    CameraSettingsTest() {
        Resources::Reset();
        // The class named in the JSON has to be registered before a folder is loaded, and the
        // reset above comes first so that nothing from an earlier test remains.
        Gulpo::RegisterPresentationAssetClasses();
    }
    ~CameraSettingsTest() override { Resources::Reset(); }
    // Each call overwrites the same camera.json, so messages can be expected to name that file.
    // The pointer refers to an asset held by Resources, so it must not be kept past the next
    // reset.
    const MainCameraSettings* Load(const std::string& json) {
        dir.Write("camera.json", json);
        Resources::LoadFolder(dir.path());
        return Resources::Load<MainCameraSettings>("camera.json");
    }
    // Returns an empty string when the load succeeds. None of the expected messages is found in
    // it, so a pose that is wrongly accepted fails its case. Exceptions other than AssetError pass
    // through and fail the test.
    std::string ErrorFor(const std::string& json) {
        try {
            Load(json);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
    TempDir dir;
};

}  // namespace

TEST_F(CameraSettingsTest, a_pose_reads_its_fields_and_its_ease_by_name) {
    const MainCameraSettings* settings = Load(SettingsJson(
        R"({"localPosition": [1, 2, 3], "localRotation": [30, 350, 5], "fov": 55,
            "duration": 1.5, "ease": "OutBack", "saveState": true})",
        "0.75"));
    ASSERT_NE(settings, nullptr);
    const MainCameraState& game = settings->stateGame;
    EXPECT_EQ(game.localPosition, Vector3(1, 2, 3));
    EXPECT_EQ(game.localRotation, Vector3(30, 350, 5));
    EXPECT_FLOAT_EQ(game.fov, 55.0f);
    EXPECT_FLOAT_EQ(game.duration, 1.5f);
    EXPECT_EQ(game.ease, Ease::OutBack);
    EXPECT_TRUE(game.saveState);
    EXPECT_FLOAT_EQ(settings->cameraDelayAfterWeight, 0.75f);
    // Left out, a pose keeps the field of view and jumps with a linear curve.
    const MainCameraState& start = settings->stateStart;
    EXPECT_EQ(start.fov, 0.0f);
    EXPECT_EQ(start.duration, 0.0f);
    EXPECT_EQ(start.ease, Ease::Linear);
    EXPECT_FALSE(start.saveState);
}

TEST_F(CameraSettingsTest, a_pose_it_cannot_use_is_refused_naming_the_file_and_field) {
    struct Case {
        std::string json;
        const char* message;
    };
    // Each message is a fragment to look for, not the full text. The cases cover an unknown ease,
    // a missing field, values beyond either end of a range, a misspelt field and a bad number
    // outside the poses.
    const Case cases[] = {
        {SettingsJson(R"({"localPosition": [0, 0, 0], "localRotation": [0, 0, 0],
                          "ease": "OutBonce"})"),
         R"(camera.json: stateGame.ease is "OutBonce"; expected one of "Linear", "InSine", )"},
        {SettingsJson(R"({"localRotation": [0, 0, 0]})"), "stateGame.localPosition"},
        {SettingsJson(R"({"localPosition": [0, 0, 0], "localRotation": [0, 0, 0],
                          "fov": -5})"),
         "stateGame.fov is -5"},
        {SettingsJson(R"({"localPosition": [0, 0, 0], "localRotation": [0, 0, 0],
                          "fov": 180})"),
         "stateGame.fov is 180"},
        {SettingsJson(R"({"localPosition": [0, 0, 0], "localRotation": [0, 0, 0],
                          "duration": -1})"),
         "stateGame.duration is -1"},
        {SettingsJson(R"({"localPosition": [0, 0, 0], "localRotation": [0, 0, 0],
                          "duration": 1e30})"),
         "camera.json: stateGame.duration is 1e+30; expected a number from 0 to 10"},
        {SettingsJson(R"({"localPosition": [0, 1e30, 0], "localRotation": [0, 0, 0]})"),
         "camera.json: stateGame.localPosition[1] is 1e+30; expected a number from -100 to 100"},
        {SettingsJson(R"({"localPosition": [0, 0, 0], "localRotation": [0, 0, 0],
                          "fox": 50})"),
         "camera.json: stateGame.fox is not a known field; did you mean fov?"},
        {SettingsJson(kPose, "-0.5"), "cameraDelayAfterWeight is -0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(ErrorFor(c.json).find(c.message), std::string::npos)
            << "got: " << ErrorFor(c.json) << "\nexpected: " << c.message;
    }
}

// The designers' poses for the game scene: the character sits at the origin, on the pivot's
// axis, facing the camera; after the pivot's swing the weigher is on the camera's left, at
// about (-2.6, 0, -0.3) in the pivot's frame, and the character ends standing on it.
TEST_F(CameraSettingsTest, the_designers_poses_keep_the_character_and_the_weigher_in_view) {
    // The portrait shape matters: at 9 to 16 the view is much narrower across than it is high, so
    // a pose can lose the weigher at the side even though it fits vertically.
    Screen::SetResolution(1080, 1920);
    // The shipped file on its own: the other assets need classes this test does not register.
    fs::copy_file(SourceDir() / "assets/MainCameraSettings.json", dir / "MainCameraSettings.json");
    Resources::LoadFolder(dir.path());
    auto all = Resources::LoadAll<MainCameraSettings>();
    ASSERT_EQ(all.size(), 1u);
    const MainCameraSettings& settings = *all.front();

    World world;
    GameObject* object = GameObject::Create("Main Camera");
    auto* camera = object->AddComponent<Camera>();
    // Moves the one camera to the pose and leaves it there, so calls depend on their order: a pose
    // with no field of view is judged with the value set by an earlier call.
    auto inView = [&](const MainCameraState& pose, Vector3 point) {
        object->transform()->SetLocalPosition(pose.localPosition);
        object->transform()->SetLocalRotation(Quaternion::Euler(pose.localRotation));
        if (pose.fov != 0.0f) {
            camera->fieldOfView = pose.fov;
        }
        // Viewport coordinates run from 0 to 1 across the picture. The 0.05 margin keeps a point
        // 54 pixels from the sides and 96 from the top and bottom at this resolution; a positive z
        // means it lies in front of the camera.
        Vector3 v = camera->WorldToViewportPoint(point);
        return v.z > 0.0f && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f;
    };
    const Vector3 head{0.0f, 1.4f, 0.0f};
    const Vector3 weigher{-2.6f, 0.5f, -0.3f};
    // The head's height is added to the weigher's position, giving (-2.6, 1.9, -0.3).
    const Vector3 headOnWeigher = weigher + head;
    // In play order, so that a pose without a field of view keeps the one before it.
    EXPECT_TRUE(inView(settings.stateStart, head));
    EXPECT_TRUE(inView(settings.stateGame, head));
    EXPECT_TRUE(inView(settings.stateSucceed, headOnWeigher));
    EXPECT_TRUE(inView(settings.stateSucceed, weigher));
    EXPECT_TRUE(inView(settings.stateFinishWeight, headOnWeigher));
    EXPECT_TRUE(inView(settings.stateFinishWeight, weigher));
    EXPECT_GT(settings.stateGame.duration, 0.0f);
    EXPECT_GE(settings.cameraDelayAfterWeight, 0.0f);
}

// A pose names its ease from the schema's list: each one a curve the engine has, and every
// curve the engine has is there to be chosen.
TEST(CameraEaseTest, the_schema_offers_exactly_the_engines_eases) {
    const auto& offered = Schema::MainCameraState::easeChoices;
    for (std::string_view name : offered) {
        EXPECT_TRUE(EaseFromName(name).has_value()) << name;
    }
    // Walks the enum by number, which relies on the values being consecutive from 0 with
    // InOutBounce last. An ease added after it would not be checked until this bound moves.
    for (int ease = 0; ease <= static_cast<int>(Ease::InOutBounce); ++ease) {
        const std::string_view name = EaseName(static_cast<Ease>(ease));
        EXPECT_NE(std::find(std::begin(offered), std::end(offered), name), std::end(offered))
            << name;
    }
}
