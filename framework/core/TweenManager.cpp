/*
 * Sets up the tween library with fixed defaults and ties every tween to the application's pause
 * and resume events.
 */
#include "framework/core/TweenManager.h"

#include "engine/tween/Tweens.h"
#include "framework/core/Events.h"

namespace Tessel::Core {

ClassInitializer& TweenManager::initializer() {
    // A function-local static is built on the first call and reused afterwards, so repeated calls
    // do not hand over the subscribing lambda again and the handlers are not added twice.
    static ClassInitializer init([] {
        Subscribe();
        InitializeTweenLibrary();
    });
    return init;
}

void TweenManager::Subscribe() {
    Events::ApplicationResumed += &TweenManager::OnApplicationResumed;
    Events::ApplicationPaused += &TweenManager::OnApplicationPaused;
}

void TweenManager::InitializeTweenLibrary() {
    Engine::TweenSettings settings;
    settings.tweenCapacity = 500;
    settings.sequenceCapacity = 100;
    settings.defaultEase = Engine::Ease::Linear;
    settings.defaultUpdateType = Engine::UpdateType::Normal;
    settings.defaultTimeScaleIndependent = false;
    Engine::Tweens::Init(settings);
}

void TweenManager::OnApplicationPaused() {
    Engine::Tweens::PauseAll();
}

void TweenManager::OnApplicationResumed() {
    Engine::Tweens::PlayAll();
}

}  // namespace Tessel::Core
