#pragma once

namespace Engine {
class GameObject;
}

namespace Gulpo::CanvasLayout {

// The portrait canvas everything on screen is laid out against; it scales to the real screen.
constexpr float kWidth = 1080.0f;
constexpr float kHeight = 1920.0f;
// On a screen wider than tall the same layout fits this height instead, so that a desktop window
// shows it larger than a portrait height would; the few elements the 3D view would hide there
// take places of their own.
constexpr float kLandscapeHeight = 1440.0f;

// Lays every screen out below `canvas`, bottom to top: the praise layer, the progress bar, the
// coin balance, the start screen with its hints and settings fold-out, the success and lose
// screens, the splash so that its cover catches taps, the pause screen over all, and last the
// notice that progress can't be saved. Only buttons, the splash cover, the pause screen and the
// open shop's backdrop take the pointer, so taps on the play area reach whatever lies below the
// screens.
// Ends with the canvas manager, which finds the screens and hides them. Call inside a build
// scope.
void BuildScreens(Engine::GameObject* canvas);

// Templates of the pooled UI elements: "InfoText" (praise texts) and "CoinImage" (coins flying
// into the balance). Call before start-up builds the pools.
void RegisterTemplates();

}  // namespace Gulpo::CanvasLayout
