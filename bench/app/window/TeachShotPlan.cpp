// Plans the screenshots of the teaching hints and the stakes (scripts/shots-teach): plays the
// first level headless, as `gulpo --screenshot` will replay it frame for frame (same seed, same
// 1/60 s steps, taps at the middle of a 540 x 960 screen), with a player who feeds only junk, and
// prints the gulpo arguments of five moments: the hand of the first level pressing for the first
// item, the push window lit with that item in it, the junk hint riding over the first junk item,
// the hearts after the first junk bite, and the lose screen with its count.
//
// usage: gulpo_teach_shot_plan ASSETS_DIR
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/common/EngineSettings.h"
#include "bench/app/window/ShotPlan.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Input.h"
#include "game/players/ScriptedPlayer.h"
#include "game/rules/Food.h"
#include "game/rules/FoodManager.h"
#include "game/scene/GameScene.h"
#include "game/ui/FeedHint.h"
#include "game/ui/Finger.h"
#include "game/ui/JunkHint.h"
#include "game/ui/Lose.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Engine::Vector2 kCentre{270.0f, 480.0f};
// The start screen's entrance settles before the start tap.
constexpr int kStartSettleFrames = 30;
// The hand lets go and the window still holds the item.
constexpr int kWindowAfterPress = 10;
// The junk hint is shown mid-way between where it picks the item up and the window.
constexpr double kJunkHintPercent = 0.33;
// A broken heart's swell has settled.
constexpr int kStrikeSettleFrames = 30;
// The lose screen's caption, count and button are up.
constexpr int kLoseSettleFrames = 90;
constexpr int kFrameLimit = 60 * 120;

using ShotPlan::Shown;
using ShotPlan::TapsOption;

struct Moments {
    int finger = -1;
    int window = -1;
    int junkHint = -1;
    int strikes = -1;
    int lose = -1;
};

void Watch(const Engine::World& world, int frame, Moments& at) {
    if (auto* hint = Shown<Gulpo::UI::FeedHint>(world); hint && at.finger < 0) {
        const Gulpo::Finger& hand = *hint->hand;
        if (hand.transform()->localScale().x <= hand.scale + 1e-3f) {
            at.finger = frame;
            at.window = frame + kWindowAfterPress;
        }
    }
    if (auto* hint = Shown<Gulpo::UI::JunkHint>(world); hint && at.junkHint < 0) {
        const Gulpo::Food* food = hint->GetShownFor();
        if (hint->IsVisible() && food && food->GetPathPercent() >= kJunkHintPercent) {
            at.junkHint = frame;
        }
    }
    if (at.strikes < 0 && Gulpo::FoodManager::GetEatenJunkFoodCount() == 1) {
        at.strikes = frame + kStrikeSettleFrames;
    }
    if (at.lose < 0 && Shown<Gulpo::UI::Lose>(world)) {
        at.lose = frame + kLoseSettleFrames;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: gulpo_teach_shot_plan ASSETS_DIR\n", stderr);
        return 2;
    }
    Engine::World world;
    Engine::Screen::SetResolution(static_cast<int>(kCentre.x * 2), static_cast<int>(kCentre.y * 2));
    Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
    // The seed gulpo uses unless told otherwise.
    Engine::Random::InitState(1);
    Gulpo::BootGame(argv[1]);

    Gulpo::ScriptedPlayer player(kFrame, Gulpo::PlayerPolicy::JunkOnly);
    std::vector<int> taps;
    int startShown = -1;
    Moments at;
    for (int frame = 0; frame < kFrameLimit && (at.lose < 0 || frame < at.lose); ++frame) {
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
        Watch(world, frame + 1, at);
    }
    if (at.finger < 0 || at.junkHint < 0 || at.strikes < 0 || at.lose < 0) {
        std::fputs("gulpo_teach_shot_plan: the first level did not show every moment\n", stderr);
        return 1;
    }
    const struct {
        const char* name;
        int frame;
    } shots[] = {{"finger", at.finger},
                 {"window", at.window},
                 {"junk-hint", at.junkHint},
                 {"strikes", at.strikes},
                 {"lose", at.lose}};
    for (const auto& shot : shots) {
        std::printf("%s --frames %d%s\n", shot.name, shot.frame,
                    TapsOption(taps, shot.frame).c_str());
    }
    return 0;
}
