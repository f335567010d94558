#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "framework/core/Subscriptions.h"

namespace Gulpo {

class Food;
class Pusher;

// How a person of skill 0 (a first-time, distracted player) to 1 (a practised one) plays, in
// seconds: the mean delay from an item showing on screen to the earliest tap it can get, the
// spread of that delay, the spread of the tap's timing around the moment aimed at, and the
// chance of taking a junk item for a healthy one at a glance (the player makes that mistake less
// often when it can watch the item come for longer).
struct HumanSkill {
    float reactionTime = 0.0f;
    float reactionSpread = 0.0f;
    float timingSpread = 0.0f;
    float mistakeChance = 0.0f;

    // Throws std::invalid_argument for a skill outside 0 to 1.
    static HumanSkill At(float skill);
};

// How a scripted player decides to tap during a level.
enum class PlayerPolicy {
    // Never taps: every item rides past.
    None,
    // Pushes every healthy item and never lets junk into a stroke.
    Perfect,
    // Taps whenever the pusher can fire, whatever is on the belt.
    Greedy,
    // Taps with a fixed chance on every frame, from its own seeded generator.
    Random,
    // Perfect's mirror: pushes every junk item and no healthy one (a player who wants to lose).
    JunkOnly,
    // A person of a given skill: sees an item only once it is on screen, reacts after a delay,
    // taps with timing noise and now and then takes junk for healthy food.
    Human,
};

// Each policy's name on the command line, in the order its help lists them.
inline constexpr std::array<std::pair<std::string_view, PlayerPolicy>, 6> kPlayerPolicyNames{{
    {"none", PlayerPolicy::None},
    {"perfect", PlayerPolicy::Perfect},
    {"greedy", PlayerPolicy::Greedy},
    {"random", PlayerPolicy::Random},
    {"human", PlayerPolicy::Human},
    {"junk", PlayerPolicy::JunkOnly},
}};

// Plays a level through the pointer, as a person would: a press lasts one frame and is released
// on the next. The careful policies follow the food the eyes follow and time the press so that
// the stroke lands with the wanted item in the second half of its push window and nothing
// unwanted inside it. Used by the headless host, the end-to-end tests and the game benchmark.
//
// Create it once the scene is loaded; it listens to the eyes and the pusher until destroyed.
class ScriptedPlayer {
public:
    static constexpr float kRandomTapChance = 0.05f;

    static constexpr float kDefaultSkill = 0.5f;

    // Throws std::invalid_argument for a skill outside 0 to 1, whatever the policy.
    explicit ScriptedPlayer(float frameTime, PlayerPolicy policy = PlayerPolicy::Perfect,
                            std::uint32_t seed = 1, float skill = kDefaultSkill);
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Whether a press now is what the policy wants. Call once per frame: the random policy
    // draws on every call, the human one looks at the belt.
    bool WantsToTap();

    // The pointer events of this frame at `screenPosition`: the release of last frame's press,
    // or a press when the policy wants one. Call before stepping the frame.
    void PlayFrame(Engine::Vector2 screenPosition);
    // Releases a press still held, when play stops before the next PlayFrame would.
    void EndPress(Engine::Vector2 screenPosition);

    PlayerPolicy policy() const { return policy_; }
    // Strokes the pusher has fired since the player was created.
    int strokes = 0;

private:
    // An item the human player has seen, and when it means to tap for it (never for an item
    // it knows to be junk).
    struct Sighting {
        Food* food = nullptr;
        float tapAt = 0.0f;
        bool wanted = false;
        bool seenThisFrame = false;
    };

    bool WantsToFeed(bool healthy);
    bool HumanWantsToTap();
    void LookAtBelt();
    void Notice(Food* food);
    // The chance of taking a junk item for healthy food, lower the longer the player can watch
    // it come before the press.
    float MistakeChance(Food* food) const;
    // Seconds until a press would land the item in the middle of its push window.
    float TimeToAim(Food* food) const;
    float NextGaussian();
    bool PusherIsFree();
    // A draw in [0, 1) from the player's own generator, which leaves the game's untouched.
    float NextChance();
    void OnStartTrack(Food* food);
    void OnStopTrack(Food* food);
    void OnPusherTriggered();
    void OnAfterGenerationReset();

    float frameTime;
    PlayerPolicy policy_;
    HumanSkill skill;
    std::vector<Sighting> sightings;
    std::vector<Food*> activeFoods;
    std::uint32_t randomState;
    std::vector<Food*> tracked;
    Food* lastTarget = nullptr;
    Pusher* pusher = nullptr;
    bool pressed = false;
    Tessel::Subscriptions subscriptions;
};

}  // namespace Gulpo
