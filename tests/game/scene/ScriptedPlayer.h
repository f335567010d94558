#pragma once

#include <vector>

#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/Conveyor.h"
#include "game/rules/Food.h"
#include "game/rules/GameSettings.h"

namespace SceneTests {

// Plays like a careful player: follows the food the eyes follow, and taps so that the stroke
// lands with a healthy item in the middle of its push window and no junk item inside it (or,
// playing badly on purpose, the other way round). Shared by the end-to-end tests and the game
// benchmark.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(float frameTime, bool feedsJunk = false)
        : frameTime(frameTime), feedsJunk(feedsJunk) {
        Tessel::Events::PlayerEyesStartTrackFood += {this, &ScriptedPlayer::OnStartTrack};
        Tessel::Events::PlayerEyesStopTrackFood += {this, &ScriptedPlayer::OnStopTrack};
        Tessel::Events::PusherTriggered += {this, &ScriptedPlayer::OnPusherTriggered};
        tracked.reserve(16);
    }
    ~ScriptedPlayer() {
        Tessel::Events::PlayerEyesStartTrackFood -= {this, &ScriptedPlayer::OnStartTrack};
        Tessel::Events::PlayerEyesStopTrackFood -= {this, &ScriptedPlayer::OnStopTrack};
        Tessel::Events::PusherTriggered -= {this, &ScriptedPlayer::OnPusherTriggered};
    }
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Whether a tap now sends an item of the chosen kind, and nothing else, to the character.
    bool WantsToTap() {
        const Engine::Spline& path = *Gulpo::Conveyor::GetConveyor()->spline;
        const double open = path.triggers()[1].percent;
        const double close = path.triggers()[2].percent;
        const auto* settings =
            Tessel::Core::ScriptableManager::GetSettingsAsset<Gulpo::GameSettings>();
        // The stroke lands one forward swing after the press, which the game sees a frame later.
        const double ahead =
            settings->GetFoodSpeed() * (settings->pusherAnimationTime + frameTime) / path.length();
        Gulpo::Food* target = nullptr;
        for (Gulpo::Food* food : tracked) {
            double landing = Percent(food) + ahead;
            bool inWindow = landing > open - 0.01 && landing < close + 0.01;
            bool wanted = food->isHealhty != feedsJunk;
            if (!wanted && inWindow) {
                return false;
            }
            if (wanted && food != lastTarget && landing >= (open + close) * 0.5 &&
                landing < close) {
                target = food;
            }
        }
        lastTarget = target ? target : lastTarget;
        return target != nullptr;
    }

    int strokes = 0;

private:
    static double Percent(Gulpo::Food* food) {
        return food->GetComponent<Engine::SplineFollower>()->percent();
    }
    void OnStartTrack(Gulpo::Food* food) { tracked.push_back(food); }
    void OnStopTrack(Gulpo::Food* food) { std::erase(tracked, food); }
    void OnPusherTriggered() { ++strokes; }

    float frameTime;
    bool feedsJunk;
    std::vector<Gulpo::Food*> tracked;
    Gulpo::Food* lastTarget = nullptr;
};

}  // namespace SceneTests
