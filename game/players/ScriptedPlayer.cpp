#include "game/players/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/FindObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Input.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/StateMachineCamera.h"
#include "game/rules/Conveyor.h"
#include "game/rules/Food.h"
#include "game/rules/GameManager.h"
#include "game/rules/GameSettings.h"
#include "game/rules/IPusherAnimation.h"
#include "game/rules/Pusher.h"

namespace Gulpo {

using Tessel::Events;

namespace {

// More items than are ever on the belt at once, so the human player never allocates in play.
constexpr std::size_t kMostItemsOnBelt = 64;
// No one answers a sight faster than this, however practised.
constexpr float kFastestReaction = 0.12f;

// Up to this long from first sight to the moment to press, a person judges an item at a glance
// and takes junk for healthy food at the skill's full chance. Every further kSecondLookTime of
// watching it come catches about two thirds of the misjudgements still left: part of why a
// slower belt is easier.
constexpr float kGlanceTime = 1.5f;
constexpr float kSecondLookTime = 0.5f;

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

bool RidesTheBelt(const Food* food) {
    const auto* follower = food->GetComponent<Engine::SplineFollower>();
    return follower->follow && follower->spline() == Conveyor::GetConveyor()->spline;
}

// Whether the item's centre is inside the game camera's view as the screen shows it now.
bool OnScreen(const Food* food) {
    const Engine::Camera* camera = Tessel::Core::StateMachineCamera::Camera();
    const Engine::Vector3 point = camera->WorldToViewportPoint(food->transform()->position());
    return point.z > camera->nearClipPlane && point.x >= 0.0f && point.x <= 1.0f &&
           point.y >= 0.0f && point.y <= 1.0f;
}

float Lerp(float atZero, float atOne, float skill) {
    return atZero + (atOne - atZero) * skill;
}

}  // namespace

// Figures for people tapping on a phone: a simple visual reaction takes about a quarter of a
// second for the young and attentive and well over 0.4 s for the tired or distracted; a tap
// timed to a moving target spreads by some tens of milliseconds (the finger's travel onto
// glass, the touch screen's own latency and scan). Mid skill lands near 0.3 s and +-60 ms.
HumanSkill HumanSkill::At(float skill) {
    // Not held to the ends: a skill of 3 is a caller's mistake, not a very good player.
    if (!(skill >= 0.0f && skill <= 1.0f)) {
        throw std::invalid_argument("skill is " + std::to_string(skill) +
                                    "; expected a number from 0 to 1");
    }
    return {Lerp(0.45f, 0.20f, skill), Lerp(0.08f, 0.03f, skill), Lerp(0.10f, 0.02f, skill),
            0.25f * (1.0f - skill) * (1.0f - skill)};
}

ScriptedPlayer::ScriptedPlayer(float frameTime, PlayerPolicy policy, std::uint32_t seed,
                               float skill)
    : frameTime(frameTime), policy_(policy), skill(HumanSkill::At(skill)), randomState(seed) {
    subscriptions.Add(Events::PlayerEyesStartTrackFood, {this, &ScriptedPlayer::OnStartTrack});
    subscriptions.Add(Events::PlayerEyesStopTrackFood, {this, &ScriptedPlayer::OnStopTrack});
    subscriptions.Add(Events::PusherTriggered, {this, &ScriptedPlayer::OnPusherTriggered});
    subscriptions.Add(Events::AfterGenerationReset,
                      {this, &ScriptedPlayer::OnAfterGenerationReset});
    // More than the eyes ever follow at once, so tracking never allocates during a level.
    tracked.reserve(32);
    sightings.reserve(kMostItemsOnBelt);
    activeFoods.reserve(kMostItemsOnBelt);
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
        case PlayerPolicy::Human:
            return HumanWantsToTap();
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

// A person taps when the moment it chose for an item has come, whether or not the pusher is
// ready: a refused tap is a tap all the same.
bool ScriptedPlayer::HumanWantsToTap() {
    LookAtBelt();
    if (!LevelIsRunning()) {
        return false;
    }
    const float now = Engine::Time::time();
    bool tap = false;
    for (Sighting& sighting : sightings) {
        if (sighting.wanted && sighting.tapAt <= now) {
            sighting.wanted = false;
            tap = true;
        }
    }
    return tap;
}

// Forgets the items that left the belt and notices those that came into view.
void ScriptedPlayer::LookAtBelt() {
    for (Sighting& sighting : sightings) {
        sighting.seenThisFrame = false;
    }
    activeFoods.clear();
    for (Engine::GameObject* root : Engine::World::Current().roots()) {
        root->GetComponentsInChildren(activeFoods);
    }
    for (Food* food : activeFoods) {
        if (!RidesTheBelt(food)) {
            continue;
        }
        auto known = std::find_if(sightings.begin(), sightings.end(),
                                  [food](const Sighting& s) { return s.food == food; });
        if (known != sightings.end()) {
            known->seenThisFrame = true;
        } else if (OnScreen(food)) {
            Notice(food);
        }
    }
    std::erase_if(sightings, [](const Sighting& s) { return !s.seenThisFrame; });
}

// Decides once, on first sight, whether to tap for the item and when: at the moment it judges
// right, but no sooner than its reaction allows, and off by its timing noise.
void ScriptedPlayer::Notice(Food* food) {
    const bool takenForHealthy = food->isHealhty || NextChance() < MistakeChance(food);
    const float reaction =
        std::max(kFastestReaction, skill.reactionTime + skill.reactionSpread * NextGaussian());
    const float press = std::max(TimeToAim(food), reaction) + skill.timingSpread * NextGaussian();
    sightings.push_back({food, Engine::Time::time() + press, takenForHealthy, true});
}

float ScriptedPlayer::MistakeChance(Food* food) const {
    const float watched = std::max(0.0f, TimeToAim(food) - kGlanceTime);
    return skill.mistakeChance * std::exp(-watched / kSecondLookTime);
}

float ScriptedPlayer::TimeToAim(Food* food) const {
    const Engine::Spline& path = *Conveyor::GetConveyor()->spline;
    const double middle = (path.triggers()[1].percent + path.triggers()[2].percent) * 0.5;
    const auto* settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    const float speed = settings->GetFoodSpeed();
    const float toMiddle = static_cast<float>(middle - PercentOf(food)) * path.length() / speed;
    return toMiddle - settings->pusherAnimationTime - frameTime;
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

// Box and Muller's transform of two uniform draws: one standard normal draw.
float ScriptedPlayer::NextGaussian() {
    const float u = std::max(NextChance(), 1e-7f);
    const float v = NextChance();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(2.0f * std::numbers::pi_v<float> * v);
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
    sightings.clear();
    lastTarget = nullptr;
}

void ScriptedPlayer::OnPusherTriggered() {
    ++strokes;
}

}  // namespace Gulpo
