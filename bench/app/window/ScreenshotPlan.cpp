// Plans the README's screenshots: plays the first level headless, as `gulpo --screenshot` will
// replay it frame for frame (same seed, same 1/60 s steps, taps at the middle of a 540 x 960
// screen), with a careful player, and prints the gulpo arguments of three moments: the start
// screen with its blinking hint fully lit, the level in play with the second healthy item
// riding in (the first already eaten), and the success screen with its figures up. A fourth
// line, "skipped", is the success screen a moment after a tap that skipped its count-up (the
// taps land in the middle of the screen, on the play area under the results, at every size).
//
// With --lose it plans one shot instead, the lose screen: the same level played by a player who
// feeds the character junk only.
//
// usage: gulpo_screenshot_plan ASSETS_DIR [--lose]
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/EngineSettings.h"
#include "bench/app/window/ShotPlan.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "framework/core/Events.h"
#include "framework/core/Subscriptions.h"
#include "game/players/ScriptedPlayer.h"
#include "game/scene/GameScene.h"
#include "game/ui/Lose.h"
#include "game/ui/Splash.h"
#include "game/ui/Start.h"
#include "game/ui/Success.h"
#include "game/ui/TapToStart.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Engine::Vector2 kCentre{270.0f, 480.0f};
// Long enough for a screen's entrance to settle.
constexpr int kSettleFrames = 60;
// The in-play shot: the item of the stroke after the first meal riding in, shortly before the
// press (once the press lands the paddle hides it).
constexpr int kPlayStroke = 2;
constexpr int kLeadFrames = 20;
// Long enough for the success screen's tallies, coins and next button to pop up.
constexpr int kSuccessSettleFrames = 150;
// The skipping tap comes this far into the count-up, and the shot this long after it.
constexpr int kSkipIntoCount = 6;
constexpr int kSkippedShotFrames = 6;
// The first level lasts well under this.
constexpr int kFrameLimit = 60 * 120;

using ShotPlan::Shown;
using ShotPlan::TapList;

// Whether every blinking hint on screen is at (nearly) full strength.
bool HintsLit(const Engine::World& world) {
    for (Engine::GameObject* root : world.roots()) {
        for (Gulpo::TapToStart* hint : root->GetComponentsInChildren<Gulpo::TapToStart>()) {
            const auto* graphic = hint->GetComponent<Engine::Graphic>();
            if (graphic && graphic->color().a < 0.97f) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool lose = argc == 3 && std::string_view(argv[2]) == "--lose";
    if (argc != 2 && !lose) {
        std::fputs("usage: gulpo_screenshot_plan ASSETS_DIR [--lose]\n", stderr);
        return 2;
    }
    Engine::World world;
    Engine::Screen::SetResolution(static_cast<int>(kCentre.x * 2), static_cast<int>(kCentre.y * 2));
    Engine::Prefs::UseBackend(std::make_unique<Engine::MemoryPrefs>());
    Engine::Resources::RegisterClass<EngineSettings>("EngineSettings");
    // The seed gulpo uses unless told otherwise.
    Engine::Random::InitState(1);
    Gulpo::BootGame(argv[1]);

    int countStarted = -1;
    int frame = 0;
    Tessel::Subscriptions listen;
    listen.Add(Tessel::Events::CoinsCountUpStarted, [&] {
        if (countStarted < 0) {
            countStarted = frame;
        }
    });
    Gulpo::ScriptedPlayer player(
        kFrame, lose ? Gulpo::PlayerPolicy::JunkOnly : Gulpo::PlayerPolicy::Perfect);
    std::vector<int> taps;
    int startShown = -1, startShot = -1, successShown = -1;
    for (; frame < kFrameLimit; ++frame) {
        if (!taps.empty() && taps.back() == frame - 1) {
            Engine::Input::PointerUp(kCentre);
        }
        if (startShown < 0 && Shown<Gulpo::UI::Start>(world) && !Shown<Gulpo::UI::Splash>(world)) {
            startShown = frame;
        }
        if (startShot < 0 && startShown >= 0 && frame >= startShown + kSettleFrames &&
            HintsLit(world)) {
            startShot = frame;
        }
        if ((frame == startShot) || (startShot >= 0 && frame > startShot && player.WantsToTap())) {
            Engine::Input::PointerDown(kCentre);
            taps.push_back(frame);
        }
        world.Step(kFrame);
        if (successShown < 0 && (lose ? Shown<Gulpo::UI::Lose>(world) != nullptr
                                      : Shown<Gulpo::UI::Success>(world) != nullptr)) {
            successShown = frame + 1;
        }
        if (successShown >= 0 && frame + 1 == successShown + kSuccessSettleFrames) {
            break;
        }
    }
    if (lose && successShown >= 0) {
        const int loseShot = successShown + kSuccessSettleFrames;
        std::printf("lose --frames %d --taps %s\n", loseShot, TapList(taps, loseShot).c_str());
        return 0;
    }
    if (startShot < 0 || taps.size() <= kPlayStroke || successShown < 0 || countStarted < 0) {
        std::fputs("gulpo_screenshot_plan: the first level did not reach its success screen\n",
                   stderr);
        return 1;
    }
    const int playShot = taps[kPlayStroke] - kLeadFrames;
    const int successShot = successShown + kSuccessSettleFrames;
    std::printf("start --frames %d\n", startShot);
    std::printf("play --frames %d --taps %s\n", playShot, TapList(taps, playShot).c_str());
    std::printf("success --frames %d --taps %s\n", successShot, TapList(taps, successShot).c_str());
    const int skip = countStarted + kSkipIntoCount;
    std::printf("skipped --frames %d --taps %s,%d\n", skip + kSkippedShotFrames,
                TapList(taps, skip).c_str(), skip);
    return 0;
}
