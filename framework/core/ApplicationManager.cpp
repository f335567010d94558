#include "framework/core/ApplicationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "framework/core/Events.h"

namespace Tessel::Core {

void ApplicationManager::Awake() {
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
    SetTimeScale(hasFocus ? 1.0f : 0.0f);
    if (hasFocus) {
        Events::ApplicationResumed.Call();
    } else {
        Events::ApplicationPaused.Call();
    }
}

void ApplicationManager::OnApplicationPause(bool paused) {
    SetTimeScale(paused ? 0.0f : 1.0f);
    if (paused) {
        Events::ApplicationPaused.Call();
    } else {
        Events::ApplicationResumed.Call();
    }
}

void ApplicationManager::SetTimeScale(float scale) {
    if (isNeedToChangeTimeScale) {
        Engine::Time::SetTimeScale(scale);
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
