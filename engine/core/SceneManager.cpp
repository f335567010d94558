/*
 * Keeps named scenes as lists of build steps and loads them one at a time. LoadScene just drives a
 * SteppedLoad to its end: the constructor clears the old scene and opens a World::BuildScope, each
 * Step runs a builder, and the last one closes the scope and calls the listeners. The state sits
 * in one static Registry, which callbacks may change during a load, so steps and listeners are
 * copied before they run.
 */
#include "engine/core/SceneManager.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/World.h"

namespace Engine {

namespace {

struct Registry {
    std::vector<std::pair<std::string, std::vector<SceneManager::Builder>>> scenes;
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
    std::vector<Builder> steps;
    steps.push_back(std::move(builder));
    Register(std::move(name), std::move(steps));
}

// Registering a name again replaces its steps.
void SceneManager::Register(std::string name, std::vector<Builder> steps) {
    for (auto& [existing, s] : registry().scenes) {
        if (existing == name) {
            s = std::move(steps);
            return;
        }
    }
    registry().scenes.emplace_back(std::move(name), std::move(steps));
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
    SteppedLoad load(name);
    while (load.Step()) {
    }
}

struct SceneManager::SteppedLoad::Progress {
    // A copy: a step may register scenes.
    std::vector<Builder> steps;
    std::size_t next = 0;
    bool failed = false;
    // Also marks progress: empty means the load is over.
    std::optional<World::BuildScope> scope;
};

SceneManager::SteppedLoad::SteppedLoad(std::string_view name) : progress_(new Progress) {
    Registry& r = registry();
    const std::vector<Builder>* steps = nullptr;
    for (auto& [existing, s] : r.scenes) {
        if (existing == name) {
            steps = &s;
        }
    }
    // Thrown before anything is destroyed, so an unknown name leaves the current scene alone.
    if (!steps) {
        throw std::invalid_argument("no scene named \"" + std::string(name) + "\"");
    }
    // Copied before the hooks run, since a hook that registers a scene could move the list `steps`
    // points to.
    progress_->steps = *steps;
    if (!r.firstSceneLoaded) {
        // Set first, so a hook that loads a scene does not start the hooks again.
        r.firstSceneLoaded = true;
        for (auto& hook : r.beforeFirstScene) {
            detail::Guard(hook);
        }
    }
    World::Current().DestroySceneObjects();
    r.active.name = std::string(name);
    progress_->scope.emplace();
}

SceneManager::SteppedLoad::~SteppedLoad() = default;

bool SceneManager::SteppedLoad::Step() {
    Progress& p = *progress_;
    if (!p.scope) {
        return false;
    }
    // Two steps give true, true, false; if the first fails, true, false. The listeners are told
    // either way.
    if (p.next < p.steps.size() && !p.failed) {
        p.failed = !detail::Guard(p.steps[p.next++]);
        return true;
    }
    p.scope.reset();
    Registry& r = registry();
    Scene loaded = r.active;
    // A copy, so listeners may add or remove listeners; one removed meanwhile is still called this
    // time.
    auto listeners = r.listeners;
    // Not a structured binding: clang 14 (the browser build's compiler) cannot capture one.
    for (auto& entry : listeners) {
        detail::Guard([&] { entry.second(loaded); });
    }
    return false;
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
    // Ids start at 1 again, so an id from before may match a new listener.
    registry() = Registry{};
}

}  // namespace Engine
