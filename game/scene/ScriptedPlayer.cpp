#include "game/scene/ScriptedPlayer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/FindObject.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Input.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/Conveyor.h"
#include "game/rules/Food.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/IPusherAnimation.h"
#include "game/rules/Pusher.h"

namespace Gulpo {

using Tessel::Events;

namespace {

constexpr std::array<std::pair<std::string_view, PlayerPolicy>, 4> kPolicyNames{{
    {"none", PlayerPolicy::None},
    {"perfect", PlayerPolicy::Perfect},
    {"greedy", PlayerPolicy::Greedy},
    {"random", PlayerPolicy::Random},
}};

// Slack around the push window, as a share of the path: an item this close to an edge may be
// caught or missed, so a careful player treats it as inside.
constexpr double kWindowSlack = 0.01;

double PercentOf(Food* food) {
    return food->GetComponent<Engine::SplineFollower>()->percent();
}

bool LevelIsRunning() {
    return GameManager::IsGameStarted() && !GameManager::IsGameSucceed() &&
           !GameManager::IsGameLosed();
}

Pusher* FindPusher() {
    return Engine::FindObjectOfType<Pusher>(Engine::World::Current(), true);
}

}  // namespace

std::optional<PlayerPolicy> ParsePlayerPolicy(std::string_view name) {
    for (const auto& [policyName, policy] : kPolicyNames) {
        if (policyName == name) {
            return policy;
        }
    }
    return std::nullopt;
}

ScriptedPlayer::ScriptedPlayer(float frameTime, PlayerPolicy policy, std::uint32_t seed)
    : frameTime(frameTime), policy_(policy), randomState(seed) {
    Events::PlayerEyesStartTrackFood += {this, &ScriptedPlayer::OnStartTrack};
    Events::PlayerEyesStopTrackFood += {this, &ScriptedPlayer::OnStopTrack};
    Events::PusherTriggered += {this, &ScriptedPlayer::OnPusherTriggered};
    Events::AfterGenerationReset += {this, &ScriptedPlayer::OnAfterGenerationReset};
    // More than the eyes ever follow at once, so tracking never allocates during a level.
    tracked.reserve(32);
}

ScriptedPlayer::~ScriptedPlayer() {
    Events::PlayerEyesStartTrackFood -= {this, &ScriptedPlayer::OnStartTrack};
    Events::PlayerEyesStopTrackFood -= {this, &ScriptedPlayer::OnStopTrack};
    Events::PusherTriggered -= {this, &ScriptedPlayer::OnPusherTriggered};
    Events::AfterGenerationReset -= {this, &ScriptedPlayer::OnAfterGenerationReset};
}

bool ScriptedPlayer::WantsToTap() {
    switch (policy_) {
        case PlayerPolicy::None:
            return false;
        case PlayerPolicy::Perfect:
            return WantsToFeed(true);
        case PlayerPolicy::JunkOnly:
            return WantsToFeed(false);
        case PlayerPolicy::Greedy:
            return LevelIsRunning() && PusherIsFree();
        case PlayerPolicy::Random:
            return NextChance() < kRandomTapChance;
    }
    return false;
}

void ScriptedPlayer::PlayFrame(Engine::Vector2 screenPosition) {
    if (pressed) {
        Engine::Input::PointerUp(screenPosition);
        pressed = false;
    } else if (WantsToTap()) {
        Engine::Input::PointerDown(screenPosition);
        pressed = true;
    }
}

void ScriptedPlayer::EndPress(Engine::Vector2 screenPosition) {
    if (pressed) {
        Engine::Input::PointerUp(screenPosition);
        pressed = false;
    }
}

// Whether a press now sends an item of the wanted kind, and nothing else, to the character.
bool ScriptedPlayer::WantsToFeed(bool healthy) {
    const Engine::Spline& path = *Conveyor::GetConveyor()->spline;
    const double open = path.triggers()[1].percent;
    const double close = path.triggers()[2].percent;
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    // The stroke lands one forward swing after the press, which the game sees a frame later.
    const double ahead =
        settings->GetFoodSpeed() * (settings->pusherAnimationTime + frameTime) / path.length();
    Food* target = nullptr;
    for (Food* food : tracked) {
        const double landing = PercentOf(food) + ahead;
        const bool inWindow = landing > open - kWindowSlack && landing < close + kWindowSlack;
        const bool wanted = food->isHealhty == healthy;
        if (!wanted && inWindow) {
            return false;
        }
        if (wanted && food != lastTarget && landing >= (open + close) * 0.5 && landing < close) {
            target = food;
        }
    }
    lastTarget = target ? target : lastTarget;
    return target != nullptr;
}

bool ScriptedPlayer::PusherIsFree() {
    if (!pusher) {
        pusher = FindPusher();
    }
    return pusher && pusher->pusherAnimation->IsAvailable();
}

// splitmix32's mixer over a Weyl sequence: cheap, and the same on every platform.
float ScriptedPlayer::NextChance() {
    std::uint32_t z = (randomState += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return static_cast<float>(z >> 8) / static_cast<float>(1u << 24);
}

void ScriptedPlayer::OnStartTrack(Food* food) {
    tracked.push_back(food);
}

void ScriptedPlayer::OnStopTrack(Food* food) {
    std::erase(tracked, food);
}

// The reset takes every item back to its pool without the eyes letting go of it, and the next
// level reuses the same objects: what this player knew of them belongs to the level before.
void ScriptedPlayer::OnAfterGenerationReset() {
    tracked.clear();
    lastTarget = nullptr;
}

void ScriptedPlayer::OnPusherTriggered() {
    ++strokes;
}

}  // namespace Gulpo
