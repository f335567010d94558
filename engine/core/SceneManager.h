#pragma once

#include <string>
#include <string_view>

#include "engine/core/Function.h"

namespace Engine {

struct Scene {
    std::string name;
};

// Scenes are builders registered by name. Loading one destroys the objects of the scene
// before (those not kept with DontDestroyOnLoad), builds the new one (every Awake and OnEnable
// in hierarchy order), then notifies the scene-loaded listeners; Start follows in the next frame.
class SceneManager {
public:
    using Builder = Function<void()>;
    using Listener = Function<void(const Scene&)>;

    static void Register(std::string name, Builder builder);
    static bool Exists(std::string_view name);
    // Runs before the first scene of the process is loaded, in the order registered. An
    // exception ends that hook and is logged; the other hooks still run.
    static void RegisterBeforeFirstSceneLoad(Function<void()> hook);
    static void LoadScene(std::string_view name);
    static const Scene& activeScene();

    static int AddSceneLoadedListener(Listener listener);
    static void RemoveSceneLoadedListener(int id);

    // Forgets scenes, hooks and listeners, and lets the first-scene hooks run again (tests).
    static void Reset();
};

}  // namespace Engine
