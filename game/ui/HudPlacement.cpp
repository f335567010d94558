#include "game/ui/HudPlacement.h"

#include <algorithm>
#include <array>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "framework/core/StateMachineCamera.h"
#include "game/character/Character.h"
#include "game/character/PlayerManager.h"

namespace Gulpo::UI {

namespace {

// The head's radius in the character's units, with room for its ears, a little air and the
// growth of the bite that is still swelling it.
constexpr float kFaceRadius = 0.56f;
// How often WaitFor tries a later start, seconds.
constexpr float kWaitStep = 0.05f;

struct Held {
    Floater kind = Floater::Praise;
    Engine::Rect area;
    float from = 0.0f;
    float until = -1.0f;
};
// Few elements float at once; a full table gives up its soonest-ending entry.
std::array<Held, 32> s_held{};

// False for a point the camera does not have in front of it.
bool OnScreen(const Engine::Camera& camera, Engine::Vector3 world, Engine::Vector2& at) {
    const Engine::Vector3 viewport = camera.WorldToViewportPoint(world);
    at = {viewport.x * static_cast<float>(Engine::Screen::width()),
          viewport.y * static_cast<float>(Engine::Screen::height())};
    return viewport.z > camera.nearClipPlane;
}

}  // namespace

Engine::Rect HudPlacement::Face() {
    const Character* character = PlayerManager::GetPlayer();
    const Engine::Camera* camera = Tessel::Core::StateMachineCamera::Camera();
    if (!character || !character->head || !camera) {
        return {};
    }
    const Engine::Transform& head = *character->head;
    const Engine::Transform& eye = *camera->transform();
    // The head grows taller as the character fills up, never wider.
    const Engine::Vector3 size = head.lossyScale();
    const Engine::Vector3 centre = head.position();
    Engine::Vector2 low{1e9f, 1e9f};
    Engine::Vector2 high{-1e9f, -1e9f};
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            Engine::Vector2 p;
            if (!OnScreen(*camera,
                          centre + eye.right() * (x * kFaceRadius * size.x) +
                              eye.up() * (y * kFaceRadius * size.y),
                          p)) {
                return {};
            }
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool HudPlacement::Overlaps(const Engine::Rect& a, const Engine::Rect& b) {
    return a.width > 0.0f && a.height > 0.0f && b.width > 0.0f && b.height > 0.0f &&
           a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool HudPlacement::IsFree(const Engine::Rect& area, float seconds, float delay, Floater asking) {
    if (Overlaps(area, Face())) {
        return false;
    }
    const float from = Engine::Time::unscaledTime() + delay;
    const float until = from + seconds;
    return std::none_of(s_held.begin(), s_held.end(), [&](const Held& held) {
        const bool landsOn = asking == Floater::FlyingCoin && held.kind == Floater::Counter;
        return !landsOn && held.from < until && from < held.until && Overlaps(area, held.area);
    });
}

float HudPlacement::WaitFor(const Engine::Rect& area, float seconds, float longest) {
    return WaitFor(std::span<const Engine::Rect>(&area, 1), seconds, longest, Floater::Praise);
}

float HudPlacement::WaitFor(std::span<const Engine::Rect> way, float seconds, float longest,
                            Floater asking) {
    // Counted in whole steps, so that a wait as long as a holder's time is tried exactly.
    for (int step = 0; step * kWaitStep <= longest + kWaitStep * 0.5f; ++step) {
        const float wait = static_cast<float>(step) * kWaitStep;
        if (std::all_of(way.begin(), way.end(),
                        [&](const Engine::Rect& r) { return IsFree(r, seconds, wait, asking); })) {
            return wait;
        }
    }
    return -1.0f;
}

void HudPlacement::Hold(Floater kind, const Engine::Rect& area, float seconds, float delay) {
    const float now = Engine::Time::unscaledTime();
    Held* slot = std::min_element(s_held.begin(), s_held.end(),
                                  [](const Held& a, const Held& b) { return a.until < b.until; });
    *slot = {kind, area, now + delay, now + delay + seconds};
}

void HudPlacement::Release(Floater kind) {
    for (Held& held : s_held) {
        if (held.kind == kind) {
            held.until = -1.0f;
        }
    }
}

bool HudPlacement::IsShowing(Floater kind) {
    const float now = Engine::Time::unscaledTime();
    return std::any_of(s_held.begin(), s_held.end(), [&](const Held& held) {
        return held.kind == kind && held.from <= now && now < held.until;
    });
}

void HudPlacement::Clear() {
    s_held.fill(Held{});
}

}  // namespace Gulpo::UI
