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

    // The path's triggers, by their place on it: the eyes pick an item up, its push window opens,
    // the window closes, the eyes let go.
    static constexpr int EyesStartTrackTrigger = 0;
    static constexpr int PushWindowOpenTrigger = 1;
    static constexpr int PushWindowCloseTrigger = 2;
    static constexpr int EyesStopTrackTrigger = 3;

protected:
    void Awake() override;
    void Update() override;

private:
    void UpdateConveyourBeltTextureOffset();
    void OnGameStarted();
    // Places the push window's triggers for the mode the level starts in.
    void ApplyPushWindow();

    const GameSettings* settings = nullptr;
    // The push window as the scene placed it, in percent of the path.
    double windowOpen = 0.0;
    double windowClose = 0.0;

    // Set on creation, never cleared.
    static inline Conveyor* s_conveyor = nullptr;
};

}  // namespace Gulpo
