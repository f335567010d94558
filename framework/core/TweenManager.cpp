/*
 * Hands the tweening library its capacities and defaults through a single initializer, built on
 * the first call to initializer() and returned again by later calls.
 */
#include "framework/core/TweenManager.h"

#include "engine/tween/Tweens.h"

namespace Tessel::Core {

ClassInitializer& TweenManager::initializer() {
    static ClassInitializer init([] { InitializeTweenLibrary(); });
    return init;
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

}  // namespace Tessel::Core
