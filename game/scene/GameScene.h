#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/SceneManager.h"

namespace Gulpo {

// The game's one scene, "Game". Its gameplay half: the managers, the belt with its path, the
// character with its eyes, the pusher, the weigher and the full-screen input surface, placed
// and wired as the designers set them.
//
// Layout, in world units: the character sits at the origin facing the camera (-Z); the belt
// runs right to left along X in front of it, its push window straight ahead of the character;
// the pusher stands on the camera side of the belt and swings across it; the weigher waits on
// the character's right.
class GameScene {
public:
    static constexpr const char* Name = "Game";

    // Builds the gameplay objects into the current world. Call inside a build scope (loading
    // the scene opens one), so that every component wakes with its references set.
    static void BuildGameplay();
    // Registers the scene with the scene manager, built in a few steps of about the same
    // length (the stage and the belt; the character; the rest of the 3D scene; the screens).
    static void Register();
};

// Makes the framework's and the game's asset classes known to the store; a host calls it (after
// registering its own classes) before it loads the assets, and requires the settings assets the
// scene needs: exactly one GameSettings, PlayerSetting and MainCameraSettings.
void RegisterAllAssetClasses();

// Start-up of the game in the current world once the assets are loaded, as a host runs it once
// per run: the framework's start-up installed, the templates and the scene registered, and the
// scene loaded. The store backend is the host's choice and must be in place before.
void StartGame();
// The same, the scene loaded a step at a time by the caller (a host that hands its thread back
// between them).
std::unique_ptr<Engine::SceneManager::SteppedLoad> StartGameInSteps();

// Both steps with the assets of `assets` loaded in between (tests and benchmarks).
void BootGame(const std::filesystem::path& assets);

}  // namespace Gulpo
