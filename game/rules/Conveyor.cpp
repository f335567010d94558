#include "game/rules/Conveyor.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"
#include "framework/core/Events.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/GameSettings.h"

namespace Gulpo {

using Tessel::Events;

namespace {

// The least space, in percent of the path, between a widened window and the eyes' triggers.
constexpr double kTriggerGap = 0.01;

}  // namespace

void Conveyor::Awake() {
    s_conveyor = this;
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
    const auto& triggers = spline->triggers();
    windowOpen = triggers[PushWindowOpenTrigger].percent;
    windowClose = triggers[PushWindowCloseTrigger].percent;
    subscriptions.Add(Events::GameStarted, {this, &Conveyor::OnGameStarted});
}

// The start screen's switch can change the mode until the level starts; no item is on the belt
// yet, so moving the triggers moves no item's window under it.
void Conveyor::OnGameStarted() {
    ApplyPushWindow();
}

// Widened by the same amount on both sides, so the middle, where a careful press aims, stays
// put; never over the eyes' triggers, so every item still crosses the four in the order it
// counts them. At a factor of 1 the scene's window is kept exactly.
void Conveyor::ApplyPushWindow() {
    const double widening =
        (windowClose - windowOpen) * 0.5 * (settings->GetPushWindowFactor() - 1.0);
    const auto& triggers = spline->triggers();
    const double open =
        std::max(windowOpen - widening, triggers[EyesStartTrackTrigger].percent + kTriggerGap);
    const double close =
        std::min(windowClose + widening, triggers[EyesStopTrackTrigger].percent - kTriggerGap);
    if (open == triggers[PushWindowOpenTrigger].percent &&
        close == triggers[PushWindowCloseTrigger].percent) {
        return;
    }
    std::string openName = triggers[PushWindowOpenTrigger].name;
    std::string closeName = triggers[PushWindowCloseTrigger].name;
    spline->RemoveTrigger(PushWindowCloseTrigger);
    spline->RemoveTrigger(PushWindowOpenTrigger);
    spline->AddTrigger(std::move(openName), open);
    spline->AddTrigger(std::move(closeName), close);
}

void Conveyor::Update() {
    UpdateConveyourBeltTextureOffset();
}

// The speed is read anew every frame, so a new level's speed shows on the next frame. The
// offset is never wrapped: the texture repeats, and wrapping would only move the jump elsewhere.
void Conveyor::UpdateConveyourBeltTextureOffset() {
    float speed = settings->GetFoodSpeed();
    Engine::Material* material = conveyorBeltRenderer->material();
    Engine::Vector2 offset = material->GetTextureOffset(TesselMainTexturePropertyID());
    offset.y +=
        speed * Engine::Time::deltaTime() / settings->conveyorLength * settings->convoyorMultiplier;
    material->SetTextureOffset(TesselMainTexturePropertyID(), offset);
}

}  // namespace Gulpo
