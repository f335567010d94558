#include "framework/core/AutoLoader.h"

#include "engine/core/SceneManager.h"

namespace Tessel::Core {

namespace {

std::vector<AutoLoader::Entry>& registry() {
    static std::vector<AutoLoader::Entry> entries;
    return entries;
}

}  // namespace

void AutoLoader::Register(std::string className, ClassInitializer& initializer) {
    for (const Entry& e : registry()) {
        if (e.initializer == &initializer) {
            return;
        }
    }
    registry().push_back({std::move(className), &initializer});
}

void AutoLoader::LoadAutoLoadableObjects() {
    for (const Entry& e : registry()) {
        e.initializer->EnsureRan();
    }
}

void AutoLoader::Install() {
    Engine::SceneManager::RegisterBeforeFirstSceneLoad(&AutoLoader::LoadAutoLoadableObjects);
}

const std::vector<AutoLoader::Entry>& AutoLoader::entries() { return registry(); }

void AutoLoader::RearmAll() {
    for (const Entry& e : registry()) {
        e.initializer->Rearm();
    }
}

}  // namespace Tessel::Core
