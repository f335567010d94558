/*
 * Holds a process-wide registry of scene builders, one-time hooks and load listeners, and uses it
 * to swap scenes. A load finds the builder first, runs the one-time hooks if no scene was loaded
 * yet, destroys the old scene's objects at once, builds the new ones and then calls the listeners.
 * LoadScene needs a live World, as World::Current throws without one.
 */
#include "engine/core/SceneManager.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

struct Registry {
    std::vector<std::pair<std::string, SceneManager::Builder>> scenes;
    std::vector<Function<void()>> beforeFirstScene;
    std::vector<std::pair<int, SceneManager::Listener>> listeners;
    int nextListenerId = 1;
    bool firstSceneLoaded = false;
    Scene active;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
    for (auto& [existing, b] : registry().scenes) {
        if (existing == name) {
            b = std::move(builder);
            return;
        }
    }
    registry().scenes.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::Exists(std::string_view name) {
    for (auto& [existing, b] : registry().scenes) {
        if (existing == name) {
            return true;
        }
    }
    return false;
}

void SceneManager::RegisterBeforeFirstSceneLoad(Function<void()> hook) {
    registry().beforeFirstScene.push_back(std::move(hook));
}

void SceneManager::LoadScene(std::string_view name) {
    Registry& r = registry();
    Builder* builder = nullptr;
    for (auto& [existing, b] : r.scenes) {
        if (existing == name) {
            builder = &b;
        }
    }
    if (!builder) {
        throw std::invalid_argument("no scene named \"" + std::string(name) + "\"");
    }
    if (!r.firstSceneLoaded) {
        // Set before the hooks run, so a hook that loads a scene itself does not run the list
        // again.
        r.firstSceneLoaded = true;
        for (auto& hook : r.beforeFirstScene) {
            detail::Guard(hook);
        }
    }
    World& world = World::Current();
    world.DestroySceneObjects();
    r.active.name = std::string(name);
    {
        // The scope's end runs Awake and OnEnable, so the listeners below find them done, unless
        // the caller holds an outer scope.
        World::BuildScope scope;
        detail::Guard(*builder);
    }
    Scene loaded = r.active;
    // Working on a copy lets a listener add or remove listeners; one removed during this pass is
    // still called.
    auto listeners = r.listeners;
    // Not a structured binding: clang 14 (the browser build's compiler) cannot capture one.
    for (auto& entry : listeners) {
        detail::Guard([&] { entry.second(loaded); });
    }
}

const Scene& SceneManager::activeScene() {
    return registry().active;
}

int SceneManager::AddSceneLoadedListener(Listener listener) {
    int id = registry().nextListenerId++;
    registry().listeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    std::erase_if(registry().listeners, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::Reset() {
    registry() = Registry{};
}

}  // namespace Engine
