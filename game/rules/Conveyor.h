#pragma once

#include "framework/core/Base.h"

namespace Engine {
class Renderer;
class Spline;
}  // namespace Engine

namespace Gulpo {

class GameSettings;

// The belt in front of the character: owns the path of the food and scrolls the belt's texture
// at the current level's food speed, every frame from creation on. One per scene.
class Conveyor : public Tessel::Core::Base {
public:
    // References
    Engine::Renderer* conveyorBeltRenderer = nullptr;
    // Carries the four triggers every food item counts on its way.
    Engine::Spline* spline = nullptr;

    static Conveyor* GetConveyor() { return s_conveyor; }

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateConveyourBeltTextureOffset();

    const GameSettings* settings = nullptr;

    // Set on creation, never cleared.
    static inline Conveyor* s_conveyor = nullptr;
};

}  // namespace Gulpo
