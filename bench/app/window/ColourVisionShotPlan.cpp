// Plans the colour-blindness screenshots (scripts/shots-colour-vision): plays the first level
// headless on a 360 x 640 screen, as `gulpo --screenshot --size 360x640` will replay it frame for
// frame (same seed, same 1/60 s steps, taps at the middle of the screen), with a player who feeds
// only junk, and prints for two moments the gulpo arguments and, after a "|", the points of the
// shot where a junk item and a healthy item are drawn (tools/colour_vision.py --pair), where
// both are in view:
//   play-junk-hint  the junk hint riding over the first junk item
//   play-belt       after the first junk bite (a broken heart), a junk and a healthy item riding
//                   again
//
// usage: gulpo_colour_vision_shot_plan ASSETS_DIR
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/EngineSettings.h"
#include "bench/app/window/ShotPlan.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Input.h"
#include "framework/core/StateMachineCamera.h"
#include "game/players/ScriptedPlayer.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/scene/GameScene.h"
#include "game/ui/JunkHint.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;
constexpr Engine::Vector2 kCentre{kWidth / 2.0f, kHeight / 2.0f};
// The start screen's entrance settles before the start tap.
constexpr int kStartSettleFrames = 30;
// A broken heart's swell has settled.
constexpr int kStrikeSettleFrames = 30;
// The junk hint is shown mid-way between where it picks the item up and the window.
constexpr double kHintPercent = 0.33;
// An item measured stands this many pixels inside the shot's edges.
constexpr float kMargin = 24.0f;
// A healthy item the player let pass rides the belt to its end and drops off it there.
constexpr double kLastPercent = 0.95;
constexpr int kFrameLimit = 60 * 120;

using ShotPlan::Shown;
using ShotPlan::TapsOption;

// Where an item's middle is drawn, from the shot's top-left corner.
Engine::Vector2 PointOf(const Gulpo::Food& food) {
    const Engine::Vector3 screen = Tessel::Core::StateMachineCamera::Camera()->WorldToScreenPoint(
        food.transform()->position());
    return {screen.x, kHeight - screen.y};
}

bool InView(Engine::Vector2 point) {
    return point.x >= kMargin && point.x <= kWidth - kMargin && point.y >= kMargin &&
           point.y <= kHeight - kMargin;
}

std::string Text(Engine::Vector2 point) {
    return std::to_string(static_cast<int>(std::lround(point.x))) + "," +
           std::to_string(static_cast<int>(std::lround(point.y)));
}

// A junk item riding to the pusher and a healthy one on the belt, both in view, as
// tools/colour_vision.py's pair.
std::optional<std::string> Pair(const Engine::World& world) {
    std::optional<Engine::Vector2> junk;
    std::optional<Engine::Vector2> healthy;
    for (Engine::GameObject* root : world.roots()) {
        for (const Gulpo::Food* food : root->GetComponentsInChildren<Gulpo::Food>()) {
            const Engine::Vector2 point = PointOf(*food);
            const bool onBelt =
                food->isHealhty ? food->GetPathPercent() < kLastPercent : food->IsRidingToPusher();
            if (onBelt && InView(point)) {
                (food->isHealhty ? healthy : junk) = point;
            }
        }
    }
    if (!junk || !healthy) {
        return std::nullopt;
    }
    return "--pair junk-vs-healthy " + Text(*junk) + " " + Text(*healthy);
}

struct Moment {
    const char* name;
    int frame = -1;
    std::string pair;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: gulpo_colour_vision_shot_plan ASSETS_DIR\n", stderr);
        return 2;
    }
    Engine::World world;
    Engine::Screen::SetResolution(kWidth, kHeight);
    Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
    // The seed gulpo uses unless told otherwise.
    Engine::Random::InitState(1);
    Gulpo::BootGame(argv[1]);

    Gulpo::ScriptedPlayer player(kFrame, Gulpo::PlayerPolicy::JunkOnly);
    std::vector<int> taps;
    int startShown = -1;
    int struck = -1;
    Moment hint{"play-junk-hint", -1, ""};
    Moment belt{"play-belt", -1, ""};
    std::vector<Moment> stretch;
    for (int frame = 0; frame < kFrameLimit && belt.frame < 0; ++frame) {
        if (!taps.empty() && taps.back() == frame - 1) {
            Engine::Input::PointerUp(kCentre);
        }
        if (startShown < 0 && Shown<Gulpo::UI::Start>(world) && !Shown<Gulpo::UI::Splash>(world)) {
            startShown = frame;
        }
        const bool startTap = startShown >= 0 && frame == startShown + kStartSettleFrames;
        const bool started = startShown >= 0 && frame > startShown + kStartSettleFrames;
        if (startTap || (started && player.WantsToTap())) {
            Engine::Input::PointerDown(kCentre);
            taps.push_back(frame);
        }
        world.Step(kFrame);
        const auto* shownHint = Shown<Gulpo::UI::JunkHint>(world);
        const std::optional<std::string> pair = Pair(world);
        const Gulpo::Food* hinted = shownHint ? shownHint->GetShownFor() : nullptr;
        if (hint.frame < 0 && hinted && shownHint->IsVisible() &&
            hinted->GetPathPercent() >= kHintPercent) {
            hint = {hint.name, frame + 1, pair ? " " + *pair : ""};
        }
        if (struck < 0 && Gulpo::FoodManager::GetEatenJunkFoodCount() == 1) {
            struck = frame;
        }
        // The middle of the first stretch of frames with both in view, where both stand
        // clearest of the edges.
        const bool both =
            struck >= 0 && frame >= struck + kStrikeSettleFrames && !shownHint && pair;
        if (both) {
            stretch.push_back({belt.name, frame + 1, " " + *pair});
        } else if (!stretch.empty()) {
            belt = stretch[stretch.size() / 2];
        }
    }
    if (hint.frame < 0 || belt.frame < 0) {
        std::fputs("gulpo_colour_vision_shot_plan: the first level did not show both moments\n",
                   stderr);
        return 1;
    }
    for (const Moment& moment : {hint, belt}) {
        std::printf("%s --frames %d%s |%s\n", moment.name, moment.frame,
                    TapsOption(taps, moment.frame).c_str(), moment.pair.c_str());
    }
    return 0;
}
