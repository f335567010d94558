#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Function.h"

namespace Engine {

struct Scene {
    std::string name;
};

// Scenes are builders registered by name. Loading one destroys the objects of the scene
// before (those not kept with DontDestroyOnLoad), builds the new one (every Awake and OnEnable
// in hierarchy order), then notifies the scene-loaded listeners; Start follows in the next frame.
// A scene may be built in steps, which a load runs in order; a host that hands its thread back
// between them (a browser page) loads it a step at a time instead (SteppedLoad).
class SceneManager {
public:
    using Builder = Function<void()>;
    using Listener = Function<void(const Scene&)>;

    static void Register(std::string name, Builder builder);
    // An exception in a step is logged and ends the build there: the steps after it are not run.
    static void Register(std::string name, std::vector<Builder> steps);
    static bool Exists(std::string_view name);
    // Runs before the first scene of the process is loaded, in the order registered. An
    // exception ends that hook and is logged; the other hooks still run.
    static void RegisterBeforeFirstSceneLoad(Function<void()> hook);
    static void LoadScene(std::string_view name);

    // LoadScene a step at a time: made, it has destroyed the scene before; each Step runs one of
    // the new scene's builders, and the one after the last finishes the build (Awake, OnEnable)
    // and tells the listeners. Nothing may step the world before Step has returned false.
    class SteppedLoad {
    public:
        explicit SteppedLoad(std::string_view name);
        ~SteppedLoad();
        SteppedLoad(const SteppedLoad&) = delete;
        SteppedLoad& operator=(const SteppedLoad&) = delete;

        // False once the scene is loaded.
        bool Step();

    private:
        struct Progress;
        std::unique_ptr<Progress> progress_;
    };
    static const Scene& activeScene();

    static int AddSceneLoadedListener(Listener listener);
    static void RemoveSceneLoadedListener(int id);

    // Forgets scenes, hooks and listeners, and lets the first-scene hooks run again (tests).
    static void Reset();
};

}  // namespace Engine
