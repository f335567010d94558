#include "framework/core/ApplicationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "framework/core/Events.h"
#include "framework/core/PauseState.h"

namespace Tessel::Core {

// One application object per run: the run starts unpaused.
void ApplicationManager::Awake() {
    PauseState::Reset();
    Engine::GameObject::DontDestroyOnLoad(gameObject());
    sceneLoadedListener_ = Engine::SceneManager::AddSceneLoadedListener(
        [this](const Engine::Scene&) { OnSceneLoaded(); });
}

// The application object lives for the whole run; this only matters when a test closes its
// world, so that a later world's scene loads do not reach a destroyed component.
void ApplicationManager::OnDestroy() {
    Engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedListener_);
}

void ApplicationManager::OnSceneLoaded() {
    Events::SceneLoaded.Call();
}

void ApplicationManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        PauseState::Away();
    }
}

void ApplicationManager::OnApplicationPause(bool paused) {
    if (paused) {
        PauseState::Away();
    }
}

ClassInitializer& ApplicationManagerLoader::initializer() {
    static ClassInitializer init([] {
        Engine::GameObject* object = Engine::GameObject::Create("ApplicationManager");
        object->AddComponent<ApplicationManager>();
    });
    return init;
}

}  // namespace Tessel::Core
