/*
 * Keeps an ordered list of class initialisers and runs them before the first scene loads. Install
 * fills the list and hooks the pass into the scene manager; EnsureRan makes the pass skip whatever
 * first use has already initialised.
 */
#include "framework/core/AutoLoader.h"

#include "engine/core/SceneManager.h"
#include "framework/core/ApplicationManager.h"
#include "framework/core/PoolsManager.h"
#include "framework/core/ScriptableManager.h"
#include "framework/core/TweenManager.h"

namespace Tessel::Core {

namespace {

// A function-local static, so the list exists whenever the first Register call comes.
std::vector<AutoLoader::Entry>& registry() {
    static std::vector<AutoLoader::Entry> entries;
    return entries;
}

}  // namespace

void AutoLoader::Register(std::string className, ClassInitializer& initializer) {
    for (const Entry& e : registry()) {
        // Duplicates are recognised by the initialiser's address, not by name. Only the pointer is
        // stored, so the initialiser must outlive the list.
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

// The framework's auto-loadable classes, in the order start-up initialises them.
void AutoLoader::Install() {
    Register("ScriptableManager", ScriptableManager::initializer());
    Register("PoolsManager", PoolsManager::initializer());
    Register("ApplicationManagerLoader", ApplicationManagerLoader::initializer());
    Register("TweenManager", TweenManager::initializer());
    Engine::SceneManager::RegisterBeforeFirstSceneLoad(&AutoLoader::LoadAutoLoadableObjects);
}

const std::vector<AutoLoader::Entry>& AutoLoader::entries() {
    return registry();
}

void AutoLoader::RearmAll() {
    for (const Entry& e : registry()) {
        e.initializer->Rearm();
    }
}

}  // namespace Tessel::Core
