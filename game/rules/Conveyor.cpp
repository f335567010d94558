#include "game/rules/Conveyor.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/core/ScriptableManager.h"
#include "game/rules/GameSettings.h"

namespace Gulpo {

void Conveyor::Awake() {
    s_conveyor = this;
    settings = Tessel::Core::ScriptableManager::GetSettingsAsset<GameSettings>();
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
